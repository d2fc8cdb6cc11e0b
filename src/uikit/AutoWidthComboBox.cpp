/*
 * Measures a combo box's entries in the control's own font and widens the dropped list to fit the
 * longest. FitDropWidth applies the width MeasureDropWidth finds; nothing here repeats it when
 * entries or font change. Alignment is separate: SetProperty stores the flag, and WindowProc moves
 * the list when it asks for its colours.
 */
#include "uikit/AutoWidthComboBox.h"

#include <string>

#include "framework/Scoped.h"

IMPLEMENT_DYNAMIC(CAutoWidthComboBox, CKitControl)

CAutoWidthComboBox::~CAutoWidthComboBox() = default;

void CAutoWidthComboBox::SetProperty(const wchar_t* key, const wchar_t* value)
{
    if (!key || !value || _wcsicmp(key, L"Align") != 0)
        return;
    if (_wcsicmp(value, L"Right") == 0)
        m_bRightAligned = TRUE;
    else if (_wcsicmp(value, L"Left") == 0)
        m_bRightAligned = FALSE;
}

int CAutoWidthComboBox::MeasureDropWidth() const
{
    if (!m_hWnd)
        return 0;
    RECT window;
    GetWindowRect(&window);
    int widest = window.right - window.left;
    HDC dc = ::GetDC(m_hWnd);
    if (!dc)
        return widest;
    {
        // A fresh DC would measure in the system font. The inner block ends the selection before
        // the DC is released.
        CScopedSelect font(dc, GetFont());
        const int count = static_cast<int>(SendMessage(CB_GETCOUNT));
        for (int i = 0; i < count; ++i) {
            const LRESULT length = SendMessage(CB_GETLBTEXTLEN, i);
            // CB_ERR is negative, so failed and empty entries are both skipped.
            if (length <= 0)
                continue;
            // The reported length leaves out the terminating null that CB_GETLBTEXT writes.
            std::wstring text(static_cast<size_t>(length) + 1, L'\0');
            SendMessage(CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(&text[0]));
            SIZE size = {};
            GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(length), &size);
            // Room for the list's frame, the item margins and a scroll bar.
            const int needed = size.cx + 8 + GetSystemMetrics(SM_CXVSCROLL);
            // With a 17-pixel scroll bar, a 180-pixel text needs 205 and so widens a 150-pixel
            // control.
            if (needed > widest)
                widest = needed;
        }
    }
    ::ReleaseDC(m_hWnd, dc);
    return widest;
}

void CAutoWidthComboBox::FitDropWidth()
{
    if (m_hWnd)
        SendMessage(CB_SETDROPPEDWIDTH, MeasureDropWidth());
}

LRESULT CAutoWidthComboBox::WindowProc(UINT message, WPARAM wp, LPARAM lp)
{
    // The dropped list asks its combo box for colours as it paints, after the box has placed it.
    if (message == WM_CTLCOLORLISTBOX && m_bRightAligned) {
        HWND list = reinterpret_cast<HWND>(lp);
        COMBOBOXINFO info = {sizeof(info)};
        if (::GetComboBoxInfo(m_hWnd, &info) && info.hwndList == list) {
            RECT combo, dropped;
            GetWindowRect(&combo);
            ::GetWindowRect(list, &dropped);
            // Only the left edge changes: with the combo's right edge at 500, a 300-pixel list
            // moves to 200. Once aligned, later colour requests leave it alone.
            if (dropped.right != combo.right)
                ::SetWindowPos(list, nullptr, combo.right - (dropped.right - dropped.left), dropped.top, 0, 0,
                               SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        }
    }
    return CKitControl::WindowProc(message, wp, lp);
}
