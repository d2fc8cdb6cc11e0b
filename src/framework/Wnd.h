// The window base: links an HWND to its object (from WM_NCCREATE, from a dialog's WM_INITDIALOG,
// or by subclassing an existing control), runs a virtual window procedure and walks the class's
// message table before the default processing.
#pragma once
#include "framework/CmdTarget.h"

#include <string>

// Sent by the framework at idle time so windows can update their command states.
constexpr UINT WM_IDLEUPDATECMDUI = 0x0363;

class CWnd : public CCmdTarget {
    DECLARE_DYNAMIC(CWnd)
public:
    CWnd() = default;
    CWnd(const CWnd&) = delete;
    CWnd& operator=(const CWnd&) = delete;
    // Destroys a window still attached (a subclassed control is only released).
    ~CWnd() override;

    HWND m_hWnd = nullptr;
    HWND GetSafeHwnd() const { return m_hWnd; }
    operator HWND() const { return m_hWnd; }

    // The object linked to a window, or null.
    static CWnd* FromHandlePermanent(HWND wnd);

    // Registers (once per process) a window class whose procedure is the framework's.
    static BOOL RegisterWindowClass(const wchar_t* className, UINT style = CS_DBLCLKS, HICON icon = nullptr,
                              HBRUSH background = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1),
                              HCURSOR cursor = nullptr);
    static const wchar_t* DefaultClassName();  // "QyWnd", registered on first use

    // Creates the window; PreCreateWindow may still change the parameters.
    virtual BOOL CreateEx(DWORD exStyle, const wchar_t* className, const wchar_t* title, DWORD style, int x,
                          int y, int width, int height, HWND parent, HMENU menuOrId, void* param = nullptr);
    BOOL Create(const wchar_t* className, const wchar_t* title, DWORD style, const RECT& rect, CWnd* parent,
                UINT id);
    virtual BOOL DestroyWindow();

    // Routes an existing window (a dialog control, say) through this object.
    BOOL SubclassWindow(HWND wnd);
    BOOL SubclassDlgItem(UINT id, CWnd* parent);
    HWND UnsubclassWindow();
    // Links without replacing the window procedure (a dialog links itself this way).
    BOOL Attach(HWND wnd);
    HWND Detach();

    // The window procedure: the message table first, then the default processing.
    virtual LRESULT WindowProc(UINT message, WPARAM wp, LPARAM lp);
    virtual LRESULT DefWindowProc(UINT message, WPARAM wp, LPARAM lp);
    // True when the message was handled; result holds the answer.
    virtual BOOL OnWndMsg(UINT message, WPARAM wp, LPARAM lp, LRESULT* result);
    // WM_COMMAND and WM_NOTIFY; true when handled.
    virtual BOOL OnCommand(WPARAM wp, LPARAM lp);
    virtual BOOL OnNotify(WPARAM wp, LPARAM lp, LRESULT* result);
    // Offered every queued message first, from the target window up through its parents.
    virtual BOOL PreTranslateMessage(MSG* msg);
    // Lets a modified CREATESTRUCT through; FALSE stops the creation.
    virtual BOOL PreCreateWindow(CREATESTRUCTW& cs);
    // After WM_NCDESTROY, when the window is gone: objects that own themselves delete here.
    virtual void PostNcDestroy() {}

    // Small conveniences over the window calls.
    LRESULT SendMessage(UINT message, WPARAM wp = 0, LPARAM lp = 0) const
    {
        return ::SendMessageW(m_hWnd, message, wp, lp);
    }
    BOOL PostMessage(UINT message, WPARAM wp = 0, LPARAM lp = 0) const
    {
        return ::PostMessageW(m_hWnd, message, wp, lp);
    }
    void SendMessageToDescendants(UINT message, WPARAM wp = 0, LPARAM lp = 0, BOOL deep = TRUE) const;
    BOOL ShowWindow(int cmd) const { return ::ShowWindow(m_hWnd, cmd); }
    BOOL IsWindow() const { return m_hWnd && ::IsWindow(m_hWnd); }
    BOOL IsWindowVisible() const { return ::IsWindowVisible(m_hWnd); }
    BOOL EnableWindow(BOOL enable = TRUE) const { return ::EnableWindow(m_hWnd, enable); }
    void SetWindowText(const wchar_t* text) const { ::SetWindowTextW(m_hWnd, text); }
    std::wstring GetWindowText() const;
    HWND GetDlgItem(int id) const { return ::GetDlgItem(m_hWnd, id); }
    HWND GetParent() const { return ::GetParent(m_hWnd); }
    void GetClientRect(RECT* rect) const { ::GetClientRect(m_hWnd, rect); }
    void GetWindowRect(RECT* rect) const { ::GetWindowRect(m_hWnd, rect); }
    BOOL MoveWindow(int x, int y, int w, int h, BOOL repaint = TRUE) const
    {
        return ::MoveWindow(m_hWnd, x, y, w, h, repaint);
    }
    BOOL SetWindowPos(HWND after, int x, int y, int w, int h, UINT flags) const
    {
        return ::SetWindowPos(m_hWnd, after, x, y, w, h, flags);
    }
    void Invalidate(BOOL erase = TRUE) const { ::InvalidateRect(m_hWnd, nullptr, erase); }
    void UpdateWindow() const { ::UpdateWindow(m_hWnd); }
    DWORD GetStyle() const { return static_cast<DWORD>(::GetWindowLongPtrW(m_hWnd, GWL_STYLE)); }
    DWORD GetExStyle() const { return static_cast<DWORD>(::GetWindowLongPtrW(m_hWnd, GWL_EXSTYLE)); }
    BOOL ModifyStyle(DWORD remove, DWORD add, UINT swpFlags = 0) const;
    BOOL ModifyStyleEx(DWORD remove, DWORD add, UINT swpFlags = 0) const;
    void CenterWindow(HWND alternateOwner = nullptr) const;
    HFONT GetFont() const { return reinterpret_cast<HFONT>(SendMessage(WM_GETFONT)); }
    void SetFont(HFONT font, BOOL redraw = TRUE) const
    {
        SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(font), redraw);
    }

protected:
    static LRESULT CALLBACK StaticWndProc(HWND wnd, UINT message, WPARAM wp, LPARAM lp);
    // Runs one message through the object; keeps the object alive over WM_NCDESTROY.
    static LRESULT Dispatch(CWnd* self, HWND wnd, UINT message, WPARAM wp, LPARAM lp);

    WNDPROC m_pfnSuper = nullptr;  // the procedure replaced by subclassing, or null
    BOOL m_bOwnsWindow = FALSE;    // made by CreateEx: destroyed with the object

    DECLARE_MESSAGE_MAP()
};

// The object linked to a window handle through the window's property list.
void LinkWindowObject(HWND wnd, CWnd* object);
