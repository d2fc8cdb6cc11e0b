// The report list's header: owner-drawn items on the list skin picture, white separators, tool
// tips for the columns 1 to 4, and no cursor change (its columns cannot be resized).
#pragma once
#include <windows.h>

#include <commctrl.h>

#include <string>

#include "base/Scoped.h"
#include "framework/Wnd.h"
#include "imaging/Picture.h"

class CReportHeaderCtrl : public CWnd {
    DECLARE_DYNAMIC(CReportHeaderCtrl)
public:
    CReportHeaderCtrl() = default;
    ~CReportHeaderCtrl() override;

    // Links the list's header window and makes the tool tip; loads the skin picture.
    BOOL Attach(HWND header);
    void Release();

    virtual void DrawItem(const DRAWITEMSTRUCT* dis);
    virtual void DrawSeparators(HDC dc);
    // The item under a client point, by item rectangles; -1 for none.
    virtual int HitTestColumn(POINT pt) const;

    int GetItemCount() const;
    void SetTipText(int column, const wchar_t* text); // columns 1 to 4
    const std::wstring& GetTipText(int column) const;
    void SetHeaderFont(HFONT font);
    HFONT GetHeaderFont() const { return m_font ? m_font.Get() : GetFont(); }
    void SetFontHandle(HFONT font) { m_font.Reset(font); }
    // Every message of the list goes to the tool tip too.
    void RelayToTip(MSG* msg) const;
    HWND GetTipWindow() const { return m_tip; }
    int GetCurrentTip() const { return m_nTipColumn; }
    // A sorting list draws pressed items shifted.
    void SetSorting(BOOL on) { m_bSorting = on; }

    LRESULT WindowProc(UINT message, WPARAM wp, LPARAM lp) override;

protected:
    void OnMouseMoveTip(POINT pt);
    // The header's part right of the last column, in the items' picture.
    void DrawFiller(HDC dc);

    HWND m_tip = nullptr;
    CScopedFont m_font;
    CPicture m_skin;
    std::wstring m_tips[4];
    int m_nTipColumn = -1;
    BOOL m_bSorting = FALSE;
};
