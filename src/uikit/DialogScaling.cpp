#include "uikit/DialogScaling.h"

#include <algorithm>
#include <cmath>

namespace {

// Products like 1750 x (1500 / 1750) must floor to 1500, not 1499.
constexpr double kFloorSlack = 1e-9;

} // namespace

void ScaleFactorsFromDialogPixels(int width, int height, double interfaceScale, double* xFactor, double* yFactor)
{
    const double fx = width > 0 ? interfaceScale / (width / 1500.0) : interfaceScale;
    const double fy = height > 0 ? interfaceScale / (height / 1625.0) : interfaceScale;
    if (xFactor)
        *xFactor = fx;
    if (yFactor)
        *yFactor = fy;
}

LONG ScaledFontHeight(LONG height, double displayRatio, double interfaceScale)
{
    if (displayRatio <= 0.0)
        displayRatio = 1.0;
    return static_cast<LONG>(std::floor(height / displayRatio * interfaceScale + kFloorSlack));
}

LONG ScaleCoordinate(LONG value, double factor)
{
    return static_cast<LONG>(std::floor(value * factor + kFloorSlack));
}

void ScaleRect(RECT& rect, double xFactor, double yFactor)
{
    rect.left = ScaleCoordinate(rect.left, xFactor);
    rect.right = ScaleCoordinate(rect.right, xFactor);
    rect.top = ScaleCoordinate(rect.top, yFactor);
    rect.bottom = ScaleCoordinate(rect.bottom, yFactor);
}

void CDialogScaling::ComputeFactors(HWND dialog, double interfaceScale)
{
    // A dialog being initialised is a new window: its first show gets a pass of its own.
    m_hScaledWindow = nullptr;
    RECT units = {0, 0, 1000, 1000};
    if (!dialog || !MapDialogRect(dialog, &units)) {
        m_fx = m_fy = interfaceScale;
        return;
    }
    ScaleFactorsFromDialogPixels(units.right - units.left, units.bottom - units.top, interfaceScale, &m_fx, &m_fy);
}

void CDialogScaling::SetFactors(double xFactor, double yFactor)
{
    m_fx = xFactor;
    m_fy = yFactor;
}

void CDialogScaling::GetScaleFactors(double* xFactor, double* yFactor) const
{
    if (xFactor)
        *xFactor = m_fx;
    if (yFactor)
        *yFactor = m_fy;
}

void CDialogScaling::ScaleWindow(HWND window, double displayRatio, double interfaceScale,
                                 const std::vector<HWND>* skip)
{
    if (!window || !IsWindow(window))
        return;
    if (skip && std::find(skip->begin(), skip->end(), window) != skip->end())
        return;
    // The children as they are now, top of the z-order first; moving them does not reorder them.
    std::vector<HWND> children;
    for (HWND child = GetWindow(window, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        children.push_back(child);
    for (HWND child : children)
        ScaleWindow(child, displayRatio, interfaceScale, skip);
    ScaleOne(window, displayRatio, interfaceScale);
}

void CDialogScaling::ScaleOne(HWND window, double displayRatio, double interfaceScale)
{
    if (HFONT font = reinterpret_cast<HFONT>(SendMessageW(window, WM_GETFONT, 0, 0))) {
        LOGFONTW lf = {};
        if (GetObjectW(font, sizeof(lf), &lf) == sizeof(lf)) {
            lf.lfHeight = ScaledFontHeight(lf.lfHeight, displayRatio, interfaceScale);
            CScopedFont scaled(CreateFontIndirectW(&lf));
            if (scaled) {
                SendMessageW(window, WM_SETFONT, reinterpret_cast<WPARAM>(scaled.Get()), TRUE);
                m_fonts.push_back(std::move(scaled));
            }
        }
    }

    RECT rc;
    if (!GetWindowRect(window, &rc))
        return;
    const LONG style = static_cast<LONG>(GetWindowLongPtrW(window, GWL_STYLE));
    // The top-level dialog keeps its non-client height also when its skin took WS_BORDER away
    // (WS_CAPTION is then only half set): scaling it as a child cuts off its bottom controls.
    if ((style & WS_CAPTION) == WS_CAPTION || !(style & WS_CHILD)) {
        RECT client;
        GetClientRect(window, &client);
        // Caption and frame keep their size: the client area alone is scaled, in both directions
        // (without the frame's width the right-hand controls would be cut off).
        const LONG nonClientWidth = (rc.right - rc.left) - client.right;
        const LONG nonClientHeight = (rc.bottom - rc.top) - client.bottom;
        MoveWindow(window, ScaleCoordinate(rc.left, m_fx), ScaleCoordinate(rc.top, m_fy),
                   ScaleCoordinate(client.right, m_fx) + nonClientWidth,
                   ScaleCoordinate(client.bottom, m_fy) + nonClientHeight, TRUE);
        return;
    }
    HWND parent = (style & WS_CHILD) ? GetParent(window) : nullptr;
    MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&rc), 2);
    const LONG left = ScaleCoordinate(rc.left, m_fx);
    const LONG top = ScaleCoordinate(rc.top, m_fy);
    const LONG right = ScaleCoordinate(rc.right, m_fx);
    const LONG bottom = ScaleCoordinate(rc.bottom, m_fy);
    MoveWindow(window, left, top, right - left, bottom - top, TRUE);
}

BOOL CDialogScaling::OnShowWindow(HWND dialog, BOOL show, double displayRatio, double interfaceScale,
                                  const std::vector<HWND>* skip)
{
    if (!show || !dialog || dialog == m_hScaledWindow)
        return FALSE;
    // Fonts of an earlier window of this object are free once that window is gone.
    if (!m_hScaledWindow || !IsWindow(m_hScaledWindow))
        ReleaseFonts();
    m_hScaledWindow = dialog;
    ScaleWindow(dialog, displayRatio, interfaceScale, skip);
    return TRUE;
}
