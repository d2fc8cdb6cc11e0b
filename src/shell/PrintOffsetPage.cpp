/*
 * Lets the user set the print offset by typing, with the spins or by dragging a cross over the
 * calibration picture. The two edits hold the result: mouse and spin write their text, and the
 * change notice of an edit runs CheckEdit, which corrects the value and moves the cross and the
 * spin after it. OnOK reads the offsets back from the edits. Offsets count tenths of a millimetre,
 * while the cross is kept in coarser marker units that do not depend on the picture's size.
 */
#include "shell/PreferencesPages.h"

#include <commctrl.h>
#include <windowsx.h>

#include <cmath>
#include <cwchar>

#include "framework/WinApp.h"
#include "shell/PreferencesIds.h"
#include "shell/QuilloryApp.h"
#include "uikit/SkinEnvironment.h"

namespace {

// Marker units at the picture's edges.
constexpr int kMarkerHalfWidth = 84;
constexpr int kMarkerHalfHeight = 108;
// The picture's design place and the part of it that takes the mouse.
constexpr int kPictureTop = 8;
// Twice the marker half sizes, so at design size one marker unit is one pixel.
constexpr int kPictureWidth = 168;
constexpr int kPictureHeight = 216;
// The area reaches 62 units to each side of the centre and 77 up and down, which gives offsets of
// 206 and 256, just past the limits of 200 and 250.
constexpr int kActiveLeft = 22;
constexpr int kActiveTop = 31;
constexpr int kActiveWidth = 125;
constexpr int kActiveHeight = 155;
constexpr COLORREF kMarkerColour = 0x0000FF;
constexpr size_t kEditChars = 260;

bool IsDigit(wchar_t c)
{
    return c >= L'0' && c <= L'9';
}

// Digits with at most one decimal point, an optional sign first; nothing else but spaces around.
bool ParseDecimal(const wchar_t* text, double* value)
{
    const wchar_t* p = text;
    while (*p == L' ' || *p == L'\t')
        ++p;
    const wchar_t* start = p;
    if (*p == L'+' || *p == L'-')
        ++p;
    int digits = 0;
    while (IsDigit(*p)) {
        ++p;
        ++digits;
    }
    if (*p == L'.') {
        ++p;
        while (IsDigit(*p)) {
            ++p;
            ++digits;
        }
    }
    // "5." and ".5" pass, while "", "-" and "." have no digit and fail.
    if (digits == 0)
        return false;
    const wchar_t* end = p;
    while (*p == L' ' || *p == L'\t')
        ++p;
    if (*p)
        return false;
    *value = wcstod(std::wstring(start, end).c_str(), nullptr);
    return true;
}

int Clamp(int value, int low, int high)
{
    return value < low ? low : (value > high ? high : value);
}

} // namespace

// Rounds down, also below zero: "1.79" gives 17 and "-0.05" gives -1. Null or unreadable text
// gives 0, which only numeric can tell from a typed zero.
int OffsetFromText(const wchar_t* text, int low, int high, BOOL* numeric)
{
    double number = 0.0;
    const bool ok = text && ParseDecimal(text, &number);
    if (numeric)
        *numeric = ok;
    if (!ok)
        return 0;
    // 1.7 x 10 must give 17, not 16: the slack covers the product's last-bit error.
    const double tenths = std::floor(number * 10.0 + 1e-9);
    // Compared as doubles before the cast, as a very large number would not fit an int.
    if (tenths < low)
        return low;
    if (tenths > high)
        return high;
    return static_cast<int>(tenths);
}

std::wstring OffsetText(int offset)
{
    wchar_t text[32];
    swprintf(text, 32, L"%.1f", offset * 0.1);
    return text;
}

// Multiplies before dividing, so that small distances survive the whole-number arithmetic. In a
// picture 336 wide and starting at 0, x = 292 lies 124 right of the centre 168, and 124 * 84 / 168
// is 62.
POINT MarkerFromPoint(POINT point, const RECT& picture)
{
    const int halfWidth = (picture.right - picture.left) / 2;
    const int halfHeight = (picture.bottom - picture.top) / 2;
    const int centreX = picture.left + halfWidth;
    const int centreY = picture.top + halfHeight;
    POINT marker = {0, 0};
    // A picture without width or height leaves the marker at the centre and avoids a division by
    // zero.
    if (halfWidth > 0)
        marker.x = (point.x - centreX) * kMarkerHalfWidth / halfWidth;
    if (halfHeight > 0)
        marker.y = (point.y - centreY) * kMarkerHalfHeight / halfHeight;
    marker.x = Clamp(marker.x, -kMarkerHalfWidth, kMarkerHalfWidth);
    marker.y = Clamp(marker.y, -kMarkerHalfHeight, kMarkerHalfHeight);
    return marker;
}

// At design size with the picture at 0, marker 84 gives 84 + 84 = 168, and one less is pixel 167,
// the last column; marker -84 gives 0.
POINT PointFromMarker(POINT marker, const RECT& picture)
{
    const int halfWidth = (picture.right - picture.left) / 2;
    const int halfHeight = (picture.bottom - picture.top) / 2;
    POINT point = {picture.left + halfWidth + halfWidth * marker.x / kMarkerHalfWidth,
                   picture.top + halfHeight + halfHeight * marker.y / kMarkerHalfHeight};
    // The last pixel of the picture is one less than its right and bottom edges.
    if (marker.x > 0)
        --point.x;
    if (marker.y > 0)
        --point.y;
    return point;
}

// Integer forms of "units / 0.3" and "offset x 0.3", both truncated: 60 units are exactly 200.
int OffsetFromMarker(int units)
{
    return units * 10 / 3;
}

int MarkerFromOffset(int offset)
{
    // Loses precision: offset 17 gives 5 units, and 5 units give back 16.
    return offset * 3 / 10;
}

IMPLEMENT_DYNAMIC(CPrintOffsetPage, CPreferencePage)

BEGIN_MESSAGE_MAP(CPrintOffsetPage, CPreferencePage)
    ON_CONTROL(EN_CHANGE, IDC_PREF_EDIT_X, &CPrintOffsetPage::OnEditXChange)
    ON_CONTROL(EN_CHANGE, IDC_PREF_EDIT_Y, &CPrintOffsetPage::OnEditYChange)
    ON_CONTROL(EN_KILLFOCUS, IDC_PREF_EDIT_X, &CPrintOffsetPage::OnEditXKillFocus)
    ON_CONTROL(EN_KILLFOCUS, IDC_PREF_EDIT_Y, &CPrintOffsetPage::OnEditYKillFocus)
    ON_MESSAGE(WM_VSCROLL, &CPrintOffsetPage::OnVScroll)
    ON_MESSAGE(WM_LBUTTONDOWN, &CPrintOffsetPage::OnLButtonDown)
    ON_MESSAGE(WM_MOUSEMOVE, &CPrintOffsetPage::OnMouseMove)
    ON_MESSAGE(WM_LBUTTONUP, &CPrintOffsetPage::OnLButtonUp)
    ON_MESSAGE(WM_CAPTURECHANGED, &CPrintOffsetPage::OnCaptureChanged)
    ON_MESSAGE(WM_DRAWITEM, &CPrintOffsetPage::OnDrawItem)
END_MESSAGE_MAP()

CPrintOffsetPage::CPrintOffsetPage(PreferenceValues& values) : CPreferencePage(IDD_PREF_PRINT_OFFSET, values) {}

// The picture is already placed at its final size in OnInitDialog; a second scaling would part it
// from m_rcPicture, which the mouse is tested against.
BOOL CPrintOffsetPage::KeepsOwnPlace(int id) const
{
    return id == IDC_PREF_PICTURE;
}

BOOL CPrintOffsetPage::OnInitDialog()
{
    CPreferencePage::OnInitDialog();
    AddTabStop(IDC_PREF_EDIT_X);
    AddTabStop(IDC_PREF_EDIT_Y);
    ::SendMessageW(GetDlgItem(IDC_PREF_SPIN_X), UDM_SETRANGE32, static_cast<WPARAM>(kMinPrefOffsetX),
                   kMaxPrefOffsetX);
    ::SendMessageW(GetDlgItem(IDC_PREF_SPIN_Y), UDM_SETRANGE32, static_cast<WPARAM>(kMinPrefOffsetY),
                   kMaxPrefOffsetY);
    m_marker = {MarkerFromOffset(m_values.nOffsetX), MarkerFromOffset(m_values.nOffsetY)};

    m_bmpPicture.Reset(LoadPreferenceBitmap(IDB_PREF_CALIBRATION, IDB_PREF_CALIBRATION_LARGE));
    RECT client;
    GetClientRect(&client);
    const double xFactor = m_scaling.GetXFactor();
    // The page's half width, corrected by the ratio of the two scales: a width of 500, an
    // interface scale of 1 and a factor of 1.25 give 250 * 0.8 = 200. A factor of 0 is kept out of
    // the division.
    int left = static_cast<int>(client.right / 2.0 * (xFactor > 0.0 ? GetUiInterfaceScale() / xFactor : 1.0));
    // On a screen of many dots per inch the formula alone would push the picture off the page.
    if (left + ScaleByDpi(kPictureWidth) > client.right && client.right >= ScaleByDpi(kPictureWidth))
        left = client.right - ScaleByDpi(kPictureWidth);
    m_rcPicture = {left, ScaleByDpi(kPictureTop), left + ScaleByDpi(kPictureWidth),
                   ScaleByDpi(kPictureTop) + ScaleByDpi(kPictureHeight)};
    ::MoveWindow(GetDlgItem(IDC_PREF_PICTURE), m_rcPicture.left, m_rcPicture.top,
                 m_rcPicture.right - m_rcPicture.left, m_rcPicture.bottom - m_rcPicture.top, FALSE);

    m_bmpButtonX.Reset(LoadPreferenceBitmap(IDB_PREF_OFFSET_X, IDB_PREF_OFFSET_X_LARGE));
    m_bmpButtonY.Reset(LoadPreferenceBitmap(IDB_PREF_OFFSET_Y, IDB_PREF_OFFSET_Y_LARGE));
    ::SendMessageW(GetDlgItem(IDC_PREF_PICTURE_X), BM_SETIMAGE, IMAGE_BITMAP,
                   reinterpret_cast<LPARAM>(m_bmpButtonX.Get()));
    ::SendMessageW(GetDlgItem(IDC_PREF_PICTURE_Y), BM_SETIMAGE, IMAGE_BITMAP,
                   reinterpret_cast<LPARAM>(m_bmpButtonY.Get()));

    // Filled last, because each text raises a change notice and CheckEdit then sets the spin,
    // which needs its range by then.
    SetItemText(IDC_PREF_EDIT_X, OffsetText(m_values.nOffsetX).c_str());
    SetItemText(IDC_PREF_EDIT_Y, OffsetText(m_values.nOffsetY).c_str());
    return TRUE;
}

void CPrintOffsetPage::OnOK()
{
    // Taken from the text, not from the marker, which would turn an offset of 17 into 16.
    m_values.nOffsetX = OffsetFromText(GetItemText(IDC_PREF_EDIT_X).c_str(), kMinPrefOffsetX, kMaxPrefOffsetX);
    m_values.nOffsetY = OffsetFromText(GetItemText(IDC_PREF_EDIT_Y).c_str(), kMinPrefOffsetY, kMaxPrefOffsetY);
}

RECT CPrintOffsetPage::GetActiveArea() const
{
    const int left = m_rcPicture.left + ScaleByDpi(kActiveLeft);
    const int top = m_rcPicture.top + ScaleByDpi(kActiveTop);
    return RECT{left, top, left + ScaleByDpi(kActiveWidth), top + ScaleByDpi(kActiveHeight)};
}

// With rewrite FALSE, "1.7" is left as typed, the cross goes to 5 units and the spin to 17; "25"
// in the X edit becomes "20.0". With rewrite TRUE, "abc" becomes "0.0".
void CPrintOffsetPage::CheckEdit(int editId, BOOL rewrite)
{
    // Rewriting the edit raises another change: that one finds the text in order.
    if (m_bChecking)
        return;
    m_bChecking = TRUE;
    const bool isX = editId == IDC_PREF_EDIT_X;
    const int low = isX ? kMinPrefOffsetX : kMinPrefOffsetY;
    const int high = isX ? kMaxPrefOffsetX : kMaxPrefOffsetY;
    const std::wstring text = GetItemText(editId);
    BOOL numeric = FALSE;
    const int value = OffsetFromText(text.c_str(), low, high, &numeric);
    // While typing, a text that is not yet a number ("-", "") stays as it is; a number out of
    // range is corrected at once.
    if (numeric || rewrite) {
        const std::wstring formatted = OffsetText(value);
        BOOL inRange = FALSE;
        if (numeric) {
            double number = 0.0;
            ParseDecimal(text.c_str(), &number);
            // The value above is already clamped, so the range is tested again on the number as
            // typed, with the same slack.
            const double tenths = std::floor(number * 10.0 + 1e-9);
            inRange = tenths >= low && tenths <= high;
        }
        if ((rewrite || !inRange) && text != formatted) {
            HWND edit = GetDlgItem(editId);
            ::SetWindowTextW(edit, formatted.c_str());
            ::SendMessageW(edit, EM_SETSEL, formatted.size(), formatted.size());
        }
        (isX ? m_marker.x : m_marker.y) = MarkerFromOffset(value);
        ::SendMessageW(GetDlgItem(isX ? IDC_PREF_SPIN_X : IDC_PREF_SPIN_Y), UDM_SETPOS32, 0, value);
        InvalidatePicture();
    }
    m_bChecking = FALSE;
}

void CPrintOffsetPage::OnEditXChange()
{
    CheckEdit(IDC_PREF_EDIT_X, FALSE);
}

void CPrintOffsetPage::OnEditYChange()
{
    CheckEdit(IDC_PREF_EDIT_Y, FALSE);
}

void CPrintOffsetPage::OnEditXKillFocus()
{
    CheckEdit(IDC_PREF_EDIT_X, TRUE);
}

void CPrintOffsetPage::OnEditYKillFocus()
{
    CheckEdit(IDC_PREF_EDIT_Y, TRUE);
}

bool CPrintOffsetPage::OnVScroll(WPARAM wp, LPARAM lp, LRESULT& result)
{
    HWND spin = reinterpret_cast<HWND>(lp);
    // The null test keeps a missing spin from matching a message without a control.
    const bool isX = spin && spin == GetDlgItem(IDC_PREF_SPIN_X);
    const bool isY = spin && spin == GetDlgItem(IDC_PREF_SPIN_Y);
    if ((!isX && !isY) || LOWORD(wp) != SB_THUMBPOSITION)
        return false;
    // Asked from the spin, because the message carries only 16 bits of the position.
    const int position = static_cast<int>(::SendMessageW(spin, UDM_GETPOS32, 0, 0));
    SetItemText(isX ? IDC_PREF_EDIT_X : IDC_PREF_EDIT_Y, OffsetText(position).c_str());
    CheckEdit(isX ? IDC_PREF_EDIT_X : IDC_PREF_EDIT_Y, TRUE);
    result = 0;
    return true;
}

void CPrintOffsetPage::MoveMarkerTo(POINT point)
{
    m_marker = MarkerFromPoint(point, m_rcPicture);
    // A copy, because setting the edits raises their change notices at once and CheckEdit then
    // overwrites m_marker. Dragging to 62 units across writes "20.6", which is corrected to
    // "20.0", and the cross ends at 60.
    const POINT marker = m_marker;
    // The edits take the offsets and correct them to their ranges; the marker follows them.
    SetItemText(IDC_PREF_EDIT_X, OffsetText(OffsetFromMarker(marker.x)).c_str());
    SetItemText(IDC_PREF_EDIT_Y, OffsetText(OffsetFromMarker(marker.y)).c_str());
    InvalidatePicture();
}

bool CPrintOffsetPage::OnLButtonDown(WPARAM, LPARAM lp, LRESULT& result)
{
    const POINT point = {GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
    const RECT active = GetActiveArea();
    if (PtInRect(&active, point)) {
        // With the capture, the button's release reaches this page even outside its window.
        SetCapture(m_hWnd);
        m_bTracking = TRUE;
        MoveMarkerTo(point);
    }
    result = 0;
    return true;
}

bool CPrintOffsetPage::OnMouseMove(WPARAM wp, LPARAM lp, LRESULT& result)
{
    // Signed coordinates: under capture the mouse can be left of or above the page.
    const POINT point = {GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
    const RECT active = GetActiveArea();
    // Outside the active area the cross waits at its last place, and the drag goes on once the
    // mouse is back.
    if (m_bTracking && (wp & MK_LBUTTON) && PtInRect(&active, point))
        MoveMarkerTo(point);
    result = 0;
    return true;
}

bool CPrintOffsetPage::OnLButtonUp(WPARAM, LPARAM, LRESULT& result)
{
    if (m_bTracking) {
        m_bTracking = FALSE;
        if (GetCapture() == m_hWnd)
            ReleaseCapture();
    }
    result = 0;
    return true;
}

// Also ends the drag when another window takes the capture and no button release will come.
bool CPrintOffsetPage::OnCaptureChanged(WPARAM, LPARAM, LRESULT& result)
{
    m_bTracking = FALSE;
    result = 0;
    return true;
}

// No erase is needed, as OnDrawItem covers the whole rectangle.
void CPrintOffsetPage::InvalidatePicture() const
{
    if (HWND picture = GetDlgItem(IDC_PREF_PICTURE))
        ::InvalidateRect(picture, nullptr, FALSE);
}

bool CPrintOffsetPage::OnDrawItem(WPARAM wp, LPARAM lp, LRESULT& result)
{
    const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lp);
    if (wp != IDC_PREF_PICTURE || !item)
        return false;
    const RECT& rc = item->rcItem;
    const int width = rc.right - rc.left;
    const int height = rc.bottom - rc.top;
    if (width <= 0 || height <= 0) {
        result = TRUE;
        return true;
    }
    // Drawn off screen, so the cross never flickers over the picture.
    CScopedMemDC memory(CreateCompatibleDC(item->hDC));
    // Made from the item's DC: a fresh memory DC holds a monochrome bitmap and would give a canvas
    // without colours.
    CScopedBitmap canvas(CreateCompatibleBitmap(item->hDC, width, height));
    {
        // The inner block ends the selection before the canvas is destroyed, as a bitmap still
        // selected into a DC can't be deleted.
        CScopedSelect selectCanvas(memory.Get(), canvas.Get());
        RECT all = {0, 0, width, height};
        FillRect(memory.Get(), &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
        if (m_bmpPicture) {
            CScopedMemDC source(CreateCompatibleDC(item->hDC));
            CScopedSelect selectPicture(source.Get(), m_bmpPicture.Get());
            // Copied one to one, not stretched; where the bitmap is smaller, the white stays.
            BitBlt(memory.Get(), 0, 0, width, height, source.Get(), 0, 0, SRCCOPY);
        }
        const RECT local = {0, 0, width, height};
        const POINT centre = PointFromMarker(m_marker, local);
        const int thin = ScaleByDpi(2);
        const int thick = ScaleByDpi(8);
        CScopedBrush red(CreateSolidBrush(kMarkerColour));
        const RECT vertical = {centre.x - thin, centre.y - thick, centre.x + thin, centre.y + thick};
        const RECT horizontal = {centre.x - thick, centre.y - thin, centre.x + thick, centre.y + thin};
        FillRect(memory.Get(), &vertical, red.Get());
        FillRect(memory.Get(), &horizontal, red.Get());
        BitBlt(item->hDC, rc.left, rc.top, width, height, memory.Get(), 0, 0, SRCCOPY);
    }
    result = TRUE;
    return true;
}
