#include "views/RotateTracker.h"

#include "base/Scoped.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

int Trunc(double value)
{
    return static_cast<int>(value);
}

void SortRect(RECT* rect)
{
    if (rect->left > rect->right)
        std::swap(rect->left, rect->right);
    if (rect->top > rect->bottom)
        std::swap(rect->top, rect->bottom);
}

} // namespace

CRotateTracker::CRotateTracker()
{
    UpdateHandles();
}

void CRotateTracker::UpdateHandles()
{
    const RECT& f = m_frame;
    const int midX = (f.left + f.right) / 2;
    const int midY = (f.top + f.bottom) / 2;
    m_handles[0] = {f.left, f.top};
    m_handles[1] = {f.right, f.top};
    m_handles[2] = {f.right, f.bottom};
    m_handles[3] = {f.left, f.bottom};
    m_handles[4] = {midX, f.top};
    m_handles[5] = {f.right, midY};
    m_handles[6] = {midX, f.bottom};
    m_handles[7] = {f.left, midY};
    const int r = (f.bottom - f.top) * 3 / 8;
    m_rotationPoint = {Trunc(std::cos(m_angle) * r + midX), Trunc(std::sin(m_angle) * r + midY)};
}

BOOL CRotateTracker::SetBounds(int pageWidth, int pageHeight, double aspectRatio)
{
    if (pageWidth < 0 || pageHeight < 0)
        return FALSE;
    m_aspectRatio = aspectRatio;
    m_pageWidth = pageWidth;
    m_pageHeight = pageHeight;
    if (pageWidth == 0 || pageHeight == 0)
        return FALSE;
    if (aspectRatio == 0.0)
        m_aspectRatio = static_cast<double>(pageHeight) / pageWidth;
    const int s = pageWidth / 2 + pageHeight / 2;
    const int w = s / 2;
    const int h = Trunc(std::fabs(m_aspectRatio) * s) / 2;
    if (w < 0 || h < 0)
        return FALSE;
    m_frame.left = pageWidth / 2 - w / 2;
    m_frame.top = pageHeight / 2 - h / 2;
    m_frame.right = m_frame.left + w - 1;
    m_frame.bottom = m_frame.top + h - 1;
    m_circle = FALSE;
    m_centreCross = FALSE;
    m_handleSize = 5;
    m_lineWidth = 2;
    MoveHandle(4, 0);
    const RECT& f = m_frame;
    m_rotationPoint = {(f.left + f.right) / 2, (f.top + f.bottom) / 2 + (f.top - f.bottom) * 3 / 8};
    return TRUE;
}

BOOL CRotateTracker::SetAspectRatio(double ratio)
{
    m_aspectRatio = ratio;
    if (ratio > 0.0) {
        if (m_pageWidth < 0 || m_pageHeight < 0)
            return FALSE;
        const int w = m_pageWidth / 2;
        const int h = Trunc(w * ratio);
        m_frame.left = m_pageWidth / 2 - w / 2;
        m_frame.top = m_pageHeight / 2 - h / 2;
        m_frame.right = m_frame.left + w - 1;
        m_frame.bottom = m_frame.top + h - 1;
        MoveHandle(6, 0);
    } else if (ratio == 0.0) {
        // A page not yet given keeps the ratio unknown rather than dividing by zero.
        if (m_pageWidth <= 0)
            return TRUE;
        m_aspectRatio = static_cast<double>(m_pageHeight) / m_pageWidth;
        const int w = m_pageWidth / 4;
        const int h = Trunc(w * m_aspectRatio);
        m_frame.left = m_pageWidth / 2 - w / 2;
        m_frame.top = m_pageHeight / 2 - h / 2;
        m_frame.right = m_frame.left + w - 1;
        m_frame.bottom = m_frame.top + h - 1;
        UpdateHandles();
    }
    return TRUE;
}

void CRotateTracker::SetCircle(BOOL on)
{
    m_circle = on;
    if (on)
        SetAspectRatio(1.0);
}

void CRotateTracker::SetRotationHandle(BOOL on)
{
    m_rotationHandle = on;
    if (on)
        SetAspectRatio(1.0);
}

BOOL CRotateTracker::SetHandleSize(int size)
{
    if (size < 1)
        return FALSE;
    m_handleSize = size;
    return TRUE;
}

BOOL CRotateTracker::SetEdgeGrip(int width)
{
    if (width < 0 || width > 2 * m_handleSize)
        return FALSE;
    m_lineWidth = width;
    return TRUE;
}

BOOL CRotateTracker::SetRect(int x1, int y1, int x2, int y2)
{
    if (m_handleCount < 1)
        return FALSE;
    m_frame = {std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2)};
    UpdateHandles();
    return TRUE;
}

BOOL CRotateTracker::SetRotationPoint(int x, int y)
{
    if (!m_rotationHandle)
        return FALSE;
    m_rotationPoint = {x, y};
    return TRUE;
}

int CRotateTracker::HitTest(int x, int y) const
{
    const double zoom = m_zoomFactor > 0.0 ? m_zoomFactor : 1.0;
    const int t = std::max(1, Trunc(m_handleSize / zoom));
    for (int i = 0; i < m_handleCount; ++i) {
        const POINT& h = m_handles[i];
        if (h.x - t < x && x < h.x + t && h.y - t < y && y < h.y + t)
            return i;
    }
    const RECT& f = m_frame;
    if (m_lineWidth > 0) {
        const bool acrossX = f.left - t < x && x < f.right + t;
        const bool acrossY = f.top - t < y && y < f.bottom + t;
        if (acrossX && f.top - t < y && y < f.top + t)
            return 4;
        if (acrossX && f.bottom - t < y && y < f.bottom + t)
            return 6;
        if (acrossY && f.left - t < x && x < f.left + t)
            return 7;
        if (acrossY && f.right - t < x && x < f.right + t)
            return 5;
    }
    if (!(f.left < x && x < f.right && f.top < y && y < f.bottom))
        return kTrackerNoHit;
    if (m_rotationHandle && std::abs(x - m_rotationPoint.x) < t && std::abs(y - m_rotationPoint.y) < t)
        return kTrackerRotationHit;
    return kTrackerInsideHit;
}

BOOL CRotateTracker::DragHandle(double dx, double dy, int handle)
{
    if (handle < 0 || handle > 7)
        return FALSE;
    const RECT before = m_frame;
    const int ix = Trunc(dx);
    const int iy = Trunc(dy);
    RECT& f = m_frame;
    if (!FixedRatio()) {
        switch (handle) {
        case 0: f.left -= ix; f.top -= iy; break;
        case 1: f.right -= ix; f.top -= iy; break;
        case 2: f.right -= ix; f.bottom -= iy; break;
        case 3: f.left -= ix; f.bottom -= iy; break;
        case 4: f.top -= iy; break;
        case 5: f.right -= ix; break;
        case 6: f.bottom -= iy; break;
        case 7: f.left -= ix; break;
        }
    } else {
        if (m_aspectRatio == 0.0 && m_pageWidth > 0)
            m_aspectRatio = static_cast<double>(m_pageHeight) / m_pageWidth;
        const double a = m_aspectRatio;
        switch (handle) {
        case 0: f.left -= ix; f.top = f.bottom - Trunc((f.right - f.left) * a); break;
        case 1: f.right -= ix; f.top = f.bottom - Trunc((f.right - f.left) * a); break;
        case 2: f.right -= ix; f.bottom = f.top + Trunc((f.right - f.left) * a); break;
        case 3: f.left -= ix; f.bottom = f.top + Trunc((f.right - f.left) * a); break;
        case 4:
        case 6: {
            (handle == 4 ? f.top : f.bottom) -= iy;
            const int h = f.bottom - f.top + 1;
            const int nw = a > 0.0 ? Trunc(h / a) : 0;
            const int d = ((f.right - f.left + 1) - nw) / 2;
            f.left += d;
            f.right -= d;
            break;
        }
        default: {
            (handle == 5 ? f.right : f.left) -= ix;
            const int w = f.right - f.left + 1;
            const int nh = Trunc(w * a);
            const int d = ((f.bottom - f.top + 1) - nh) / 2;
            f.top += d;
            f.bottom -= d;
            break;
        }
        }
    }
    if (m_resizeAboutCentre) {
        const int cx = (before.left + before.right) / 2;
        const int cy = (before.top + before.bottom) / 2;
        const int w = f.right - f.left;
        const int h = f.bottom - f.top;
        const bool fixed = FixedRatio();
        const bool horizontal = fixed || handle <= 3 || handle == 5 || handle == 7;
        const bool vertical = fixed || handle <= 4 || handle == 6;
        if (horizontal) {
            f.left = cx - (w + 1) / 2;
            f.right = f.left + w + 1;
        }
        if (vertical) {
            f.top = cy - (h + 1) / 2;
            f.bottom = f.top + h + 1;
        }
    }
    UpdateHandles();
    return TRUE;
}

BOOL CRotateTracker::Offset(double dx, double dy)
{
    const int ix = Trunc(dx);
    const int iy = Trunc(dy);
    RECT& f = m_frame;
    const int w = f.right - f.left + 1;
    const int h = f.bottom - f.top + 1;
    OffsetRect(&f, -ix, -iy);
    if (f.left < 0) {
        f.left = 0;
        f.right = w - 1;
    } else if (f.right >= m_pageWidth) {
        f.right = m_pageWidth - 1;
        f.left = m_pageWidth - w;
    }
    if (f.top < 0) {
        f.top = 0;
        f.bottom = h - 1;
    } else if (f.bottom > m_pageHeight) {
        f.bottom = m_pageHeight - 1;
        f.top = m_pageHeight - h;
    }
    UpdateHandles();
    return TRUE;
}

BOOL CRotateTracker::RotateTo(double dx, double dy)
{
    if (!m_rotationHandle)
        return FALSE;
    const int targetX = m_rotationPoint.x - Trunc(dx);
    const int targetY = m_rotationPoint.y - Trunc(dy);
    const RECT& f = m_frame;
    const int cx = (f.left + f.right) / 2;
    const int cy = (f.top + f.bottom) / 2;
    m_angle = std::atan2(static_cast<double>(targetY - cy), static_cast<double>(targetX - cx));
    const int r = (f.bottom - f.top) * 3 / 8;
    m_rotationPoint = {Trunc(std::cos(m_angle) * r + cx), Trunc(std::sin(m_angle) * r + cy)};
    return TRUE;
}

void CRotateTracker::ClampIntoPage(RECT* rect) const
{
    rect->left = std::max<LONG>(rect->left, 0);
    rect->top = std::max<LONG>(rect->top, 0);
    if (rect->right > m_pageWidth)
        rect->right = m_pageWidth - 1;
    if (rect->bottom > m_pageHeight)
        rect->bottom = m_pageHeight - 1;
}

void CRotateTracker::SetCentredAxes(double cx, double cy, int hw, int hh, bool horizontal, bool vertical)
{
    if (horizontal) {
        m_frame.left = Trunc(cx - hw);
        m_frame.right = Trunc(cx + hw + 0.5);
    }
    if (vertical) {
        m_frame.top = Trunc(cy - hh);
        m_frame.bottom = Trunc(cy + hh + 0.5);
    }
}

BOOL CRotateTracker::MoveHandle(int handle, int)
{
    const RECT passed = m_frame;
    SortRect(&m_frame);
    RECT& f = m_frame;
    const double cx = (f.left + f.right) * 0.5;
    const double cy = (f.top + f.bottom) * 0.5;
    // Half sizes of the frame as passed in, clamped into the page, about the centre.
    auto halfSizes = [&](int* hw, int* hh) {
        RECT c = passed;
        ClampIntoPage(&c);
        *hw = Trunc(std::min(c.right - cx, cx - c.left));
        *hh = Trunc(std::min(c.bottom - cy, cy - c.top));
    };
    if (!FixedRatio()) {
        if (!m_resizeAboutCentre) {
            ClampIntoPage(&f);
        } else {
            int hw, hh;
            halfSizes(&hw, &hh);
            const bool corner = handle >= 0 && handle <= 3;
            SetCentredAxes(cx, cy, hw, hh, corner || handle == 5 || handle == 7, corner || handle == 4 || handle == 6);
        }
    } else if (f.left < 0 || f.top < 0 || f.right > m_pageWidth || f.bottom > m_pageHeight) {
        if (m_aspectRatio == 0.0 && m_pageWidth > 0)
            m_aspectRatio = static_cast<double>(m_pageHeight) / m_pageWidth;
        const double ratio = m_aspectRatio;
        if (m_resizeAboutCentre) {
            int hw, hh;
            halfSizes(&hw, &hh);
            const double actual = static_cast<double>(hh) / hw;
            if (std::fabs(actual - ratio) > 0.01) {
                if (actual < ratio)
                    hw = ratio > 0.0 ? Trunc(hh / ratio) : hw;
                else
                    hh = Trunc(hw * ratio);
            }
            SetCentredAxes(cx, cy, hw, hh, true, true);
        } else {
            RECT c = f;
            ClampIntoPage(&c);
            const int h = c.bottom - c.top + 1;
            const int w = c.right - c.left + 1;
            const double actual = static_cast<double>(h) / w;
            if (std::fabs(actual - ratio) <= 0.01) {
                f = c;
            } else if (actual < ratio) {
                // Too wide: the clamped height stays and the width follows it.
                f.top = c.top;
                f.bottom = c.bottom;
                const int nw = ratio > 0.0 ? Trunc(h / ratio) : w;
                const int w0 = f.right - f.left + 1;
                if (handle == 0 || handle == 3 || handle == 7) {
                    f.left = f.right - nw + 1;
                } else if (handle == 1 || handle == 2 || handle == 5) {
                    f.right = f.left + nw - 1;
                } else if (handle == 4 || handle == 6) {
                    f.left += (w0 - nw) / 2;
                    f.right -= (w0 - nw) / 2;
                }
                const int width = f.right - f.left;
                if (f.left < 0) {
                    f.left = 0;
                    f.right = width;
                } else if (f.right > m_pageWidth) {
                    f.right = m_pageWidth - 1;
                    f.left = f.right - width;
                }
            } else {
                f.left = c.left;
                f.right = c.right;
                const int nh = Trunc(w * ratio);
                const int h0 = f.bottom - f.top + 1;
                if (handle == 0 || handle == 1 || handle == 4) {
                    f.top = f.bottom - nh + 1;
                } else if (handle == 2 || handle == 3 || handle == 6) {
                    f.bottom = f.top + nh - 1;
                } else if (handle == 5 || handle == 7) {
                    f.top += (h0 - nh) / 2;
                    f.bottom -= (h0 - nh) / 2;
                }
                const int height = f.bottom - f.top;
                if (f.top < 0) {
                    f.top = 0;
                    f.bottom = height;
                } else if (f.bottom > m_pageHeight) {
                    f.bottom = m_pageHeight - 1;
                    f.top = f.bottom - height;
                }
            }
        }
    }
    SortRect(&m_frame);
    UpdateHandles();
    return TRUE;
}

void CRotateTracker::Draw(HDC dc, int originX, int originY, int zoom, int clipLeft, int clipTop, int clipRight,
                          int clipBottom)
{
    auto toView = [&](POINT p) {
        return POINT{(p.x - originX) * zoom / 100, (p.y - originY) * zoom / 100};
    };
    CScopedSaveDC saved(dc);
    IntersectClipRect(dc, clipLeft, clipTop, clipRight, clipBottom);
    SetBkMode(dc, TRANSPARENT);
    const POINT topLeft = toView({m_frame.left, m_frame.top});
    const POINT bottomRight = toView({m_frame.right, m_frame.bottom});
    const POINT centre = toView({(m_frame.left + m_frame.right) / 2, (m_frame.top + m_frame.bottom) / 2});
    const int hs = m_handleSize;
    if (m_lineWidth > 0) {
        CScopedPen pen(CreatePen(m_frameStyle, m_lineWidth, m_frameColour));
        CScopedSelect selectPen(dc, pen);
        const POINT outline[5] = {topLeft, {bottomRight.x, topLeft.y}, bottomRight, {topLeft.x, bottomRight.y}, topLeft};
        Polyline(dc, outline, 5);
    }
    {
        CScopedPen pen(CreatePen(m_handleStyle, m_lineWidth, m_handleColour));
        CScopedSelect selectPen(dc, pen);
        for (int i = 0; i < m_handleCount; ++i) {
            const POINT h = toView(m_handles[i]);
            Rectangle(dc, h.x - hs, h.y - hs, h.x + hs, h.y + hs);
        }
    }
    CScopedSelect hollow(dc, GetStockObject(NULL_BRUSH));
    if (m_circle && m_aspectRatio == 1.0) {
        CScopedPen pen(CreatePen(PS_DOT, 1, m_frameColour));
        CScopedSelect selectPen(dc, pen);
        Ellipse(dc, topLeft.x + m_circleInset, topLeft.y + m_circleInset, bottomRight.x - m_circleInset,
                bottomRight.y - m_circleInset);
    }
    if (m_centreCross) {
        CScopedPen pen(CreatePen(PS_SOLID, 1, m_frameColour));
        CScopedSelect selectPen(dc, pen);
        Ellipse(dc, centre.x - hs, centre.y - hs, centre.x + hs, centre.y + hs);
        const int arm = hs + 2;
        MoveToEx(dc, centre.x - arm, centre.y, nullptr);
        LineTo(dc, centre.x + arm, centre.y);
        MoveToEx(dc, centre.x, centre.y - arm, nullptr);
        LineTo(dc, centre.x, centre.y + arm);
    }
    if (m_rotationHandle) {
        CScopedPen pen(CreatePen(PS_SOLID, 1, m_frameColour));
        CScopedBrush brush(CreateSolidBrush(m_frameColour));
        CScopedSelect selectPen(dc, pen);
        CScopedSelect selectBrush(dc, brush);
        const POINT r = toView(m_rotationPoint);
        Rectangle(dc, r.x - hs, r.y - hs, r.x + hs, r.y + hs);
        MoveToEx(dc, r.x, r.y, nullptr);
        LineTo(dc, centre.x, centre.y);
    }
    m_zoomFactor = zoom * 0.01;
}
