#include "framework/Wnd.h"

#include <algorithm>
#include <unordered_map>
#include <vector>

IMPLEMENT_DYNAMIC(CWnd, CCmdTarget)

BEGIN_MESSAGE_MAP(CWnd, CCmdTarget)
END_MESSAGE_MAP()

namespace {

const wchar_t kObjectProp[] = L"QyFrameworkWnd";

// The object whose window CreateWindowEx is making on this thread: it is linked at the first
// message the new window receives (WM_GETMINMAXINFO comes even before WM_NCCREATE).
thread_local CWnd* t_creating = nullptr;

// The objects of this process's windows by handle, beside the windows' own property: Wine answers
// GetProp through its server, and every message to one of our windows looks its object up.
class CWindowObjects {
public:
    CWindowObjects() { InitializeCriticalSection(&m_lock); }
    void Set(HWND wnd, CWnd* object)
    {
        EnterCriticalSection(&m_lock);
        if (object)
            m_objects[wnd] = object;
        else
            m_objects.erase(wnd);
        LeaveCriticalSection(&m_lock);
    }
    // Forgets the window's entry only when it names this object.
    void Forget(HWND wnd, const CWnd* object)
    {
        EnterCriticalSection(&m_lock);
        const auto found = m_objects.find(wnd);
        if (found != m_objects.end() && found->second == object)
            m_objects.erase(found);
        LeaveCriticalSection(&m_lock);
    }
    CWnd* Get(HWND wnd)
    {
        EnterCriticalSection(&m_lock);
        const auto found = m_objects.find(wnd);
        CWnd* object = found == m_objects.end() ? nullptr : found->second;
        LeaveCriticalSection(&m_lock);
        return object;
    }

private:
    CRITICAL_SECTION m_lock;
    std::unordered_map<HWND, CWnd*> m_objects;
};

// Never freed: windows may still go while the process ends.
CWindowObjects& WindowObjects()
{
    static CWindowObjects* objects = new CWindowObjects();
    return *objects;
}

} // namespace

void LinkWindowObject(HWND wnd, CWnd* object)
{
    if (object)
        SetPropW(wnd, kObjectProp, object);
    else
        RemovePropW(wnd, kObjectProp);
    WindowObjects().Set(wnd, object);
}

CWnd* CWnd::FromHandlePermanent(HWND wnd)
{
    CWnd* object = wnd ? WindowObjects().Get(wnd) : nullptr;
    // An entry whose window went past our procedure no longer names that window.
    return object && object->m_hWnd == wnd ? object : nullptr;
}

CWnd::~CWnd()
{
    if (!m_hWnd)
        return;
    if (!::IsWindow(m_hWnd)) {
        WindowObjects().Forget(m_hWnd, this);
        m_hWnd = nullptr;
        return;
    }
    // The derived parts are gone: the window is released, or dies, without reaching them.
    const BOOL owns = m_bOwnsWindow;
    HWND wnd = m_pfnSuper ? UnsubclassWindow() : Detach();
    if (owns)
        ::DestroyWindow(wnd);
}

BOOL CWnd::RegisterWindowClass(const wchar_t* className, UINT style, HICON icon, HBRUSH background,
                               HCURSOR cursor)
{
    HINSTANCE instance = GetModuleHandleW(nullptr);
    WNDCLASSEXW existing = {};
    existing.cbSize = sizeof(existing);
    if (GetClassInfoExW(instance, className, &existing))
        return TRUE;
    WNDCLASSEXW wc = {};
    wc.cbSize = sizeof(wc);
    wc.style = style;
    wc.lpfnWndProc = StaticWndProc;
    wc.hInstance = instance;
    wc.hIcon = icon;
    wc.hCursor = cursor ? cursor : LoadCursorW(nullptr, IDC_ARROW);
    wc.hbrBackground = background;
    wc.lpszClassName = className;
    return RegisterClassExW(&wc) != 0;
}

const wchar_t* CWnd::DefaultClassName()
{
    static const wchar_t name[] = L"QyWnd";
    RegisterWindowClass(name);
    return name;
}

BOOL CWnd::PreCreateWindow(CREATESTRUCTW&)
{
    return TRUE;
}

BOOL CWnd::CreateEx(DWORD exStyle, const wchar_t* className, const wchar_t* title, DWORD style, int x, int y,
                    int width, int height, HWND parent, HMENU menuOrId, void* param)
{
    if (m_hWnd)
        return FALSE;
    CREATESTRUCTW cs = {};
    cs.dwExStyle = exStyle;
    cs.lpszClass = className ? className : DefaultClassName();
    cs.lpszName = title;
    cs.style = style;
    cs.x = x;
    cs.y = y;
    cs.cx = width;
    cs.cy = height;
    cs.hwndParent = parent;
    cs.hMenu = menuOrId;
    cs.hInstance = GetModuleHandleW(nullptr);
    cs.lpCreateParams = param;
    if (!PreCreateWindow(cs))
        return FALSE;
    CWnd* outer = t_creating;
    t_creating = this;
    HWND wnd = CreateWindowExW(cs.dwExStyle, cs.lpszClass, cs.lpszName, cs.style, cs.x, cs.y, cs.cx, cs.cy,
                               cs.hwndParent, cs.hMenu, cs.hInstance, cs.lpCreateParams);
    t_creating = outer;
    if (!wnd) {
        m_hWnd = nullptr;
        return FALSE;
    }
    // A class of the system (a control): route it through us by subclassing.
    if (FromHandlePermanent(wnd) != this && !SubclassWindow(wnd)) {
        ::DestroyWindow(wnd);
        return FALSE;
    }
    m_bOwnsWindow = TRUE;
    return TRUE;
}

BOOL CWnd::Create(const wchar_t* className, const wchar_t* title, DWORD style, const RECT& rect, CWnd* parent,
                  UINT id)
{
    return CreateEx(0, className, title, style | WS_CHILD, rect.left, rect.top, rect.right - rect.left,
                    rect.bottom - rect.top, parent ? parent->m_hWnd : nullptr,
                    reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)));
}

BOOL CWnd::DestroyWindow()
{
    if (!m_hWnd)
        return FALSE;
    return ::DestroyWindow(m_hWnd);
}

BOOL CWnd::Attach(HWND wnd)
{
    if (!wnd || m_hWnd || FromHandlePermanent(wnd))
        return FALSE;
    m_hWnd = wnd;
    LinkWindowObject(wnd, this);
    return TRUE;
}

HWND CWnd::Detach()
{
    m_bOwnsWindow = FALSE;
    HWND wnd = m_hWnd;
    if (wnd)
        LinkWindowObject(wnd, nullptr);
    m_hWnd = nullptr;
    return wnd;
}

BOOL CWnd::SubclassWindow(HWND wnd)
{
    if (!Attach(wnd))
        return FALSE;
    WNDPROC old = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(wnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&CWnd::StaticWndProc)));
    // A window of our own class already runs through us: nothing to chain to.
    m_pfnSuper = old == &CWnd::StaticWndProc ? nullptr : old;
    return TRUE;
}

BOOL CWnd::SubclassDlgItem(UINT id, CWnd* parent)
{
    HWND item = parent ? ::GetDlgItem(parent->m_hWnd, static_cast<int>(id)) : nullptr;
    return item ? SubclassWindow(item) : FALSE;
}

HWND CWnd::UnsubclassWindow()
{
    if (!m_hWnd)
        return nullptr;
    if (m_pfnSuper) {
        SetWindowLongPtrW(m_hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_pfnSuper));
        m_pfnSuper = nullptr;
    }
    return Detach();
}

LRESULT CALLBACK CWnd::StaticWndProc(HWND wnd, UINT message, WPARAM wp, LPARAM lp)
{
    CWnd* self = FromHandlePermanent(wnd);
    if (!self && t_creating && !t_creating->m_hWnd) {
        self = t_creating;
        t_creating = nullptr;
        self->m_hWnd = wnd;
        LinkWindowObject(wnd, self);
    }
    if (!self)
        return ::DefWindowProcW(wnd, message, wp, lp);
    return Dispatch(self, wnd, message, wp, lp);
}

LRESULT CWnd::Dispatch(CWnd* self, HWND wnd, UINT message, WPARAM wp, LPARAM lp)
{
    LRESULT result = self->WindowProc(message, wp, lp);
    if (message == WM_NCDESTROY) {
        LinkWindowObject(wnd, nullptr);
        if (self->m_pfnSuper) {
            SetWindowLongPtrW(wnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(self->m_pfnSuper));
            self->m_pfnSuper = nullptr;
        }
        self->m_hWnd = nullptr;
        self->m_bOwnsWindow = FALSE;
        self->PostNcDestroy();  // may delete the object
    }
    return result;
}

LRESULT CWnd::WindowProc(UINT message, WPARAM wp, LPARAM lp)
{
    LRESULT result = 0;
    if (!OnWndMsg(message, wp, lp, &result))
        result = DefWindowProc(message, wp, lp);
    return result;
}

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wp, LPARAM lp)
{
    if (m_pfnSuper)
        return CallWindowProcW(m_pfnSuper, m_hWnd, message, wp, lp);
    return ::DefWindowProcW(m_hWnd, message, wp, lp);
}

BOOL CWnd::OnWndMsg(UINT message, WPARAM wp, LPARAM lp, LRESULT* result)
{
    LRESULT r = 0;
    if (DispatchMessageEntry(message, wp, lp, r)) {
        *result = r;
        return TRUE;
    }
    if (message == WM_COMMAND) {
        if (OnCommand(wp, lp)) {
            *result = 0;
            return TRUE;
        }
    } else if (message == WM_NOTIFY) {
        if (OnNotify(wp, lp, result))
            return TRUE;
    }
    return FALSE;
}

BOOL CWnd::OnCommand(WPARAM wp, LPARAM lp)
{
    const UINT id = LOWORD(wp);
    // Menus and accelerators are plain commands; controls bring their notification code.
    const int code = lp ? static_cast<int>(HIWORD(wp)) : CN_COMMAND;
    return OnCmdMsg(id, code, nullptr);
}

BOOL CWnd::OnNotify(WPARAM, LPARAM lp, LRESULT* result)
{
    auto* hdr = reinterpret_cast<NMHDR*>(lp);
    if (!hdr)
        return FALSE;
    LRESULT r = 0;
    if (!DispatchNotify(hdr, r))
        return FALSE;
    *result = r;
    return TRUE;
}

BOOL CWnd::PreTranslateMessage(MSG*)
{
    return FALSE;
}

std::wstring CWnd::GetWindowText() const
{
    const int length = ::GetWindowTextLengthW(m_hWnd);
    std::wstring text(static_cast<size_t>(length > 0 ? length : 0) + 1, L'\0');
    const int got = ::GetWindowTextW(m_hWnd, &text[0], static_cast<int>(text.size()));
    text.resize(got > 0 ? static_cast<size_t>(got) : 0);
    return text;
}

namespace {

void SendToDescendants(HWND parent, UINT message, WPARAM wp, LPARAM lp, BOOL deep)
{
    std::vector<HWND> children;
    for (HWND child = ::GetWindow(parent, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT))
        children.push_back(child);
    for (HWND child : children) {
        if (!::IsWindow(child))
            continue;
        ::SendMessageW(child, message, wp, lp);
        if (deep)
            SendToDescendants(child, message, wp, lp, TRUE);
    }
}

} // namespace

void CWnd::SendMessageToDescendants(UINT message, WPARAM wp, LPARAM lp, BOOL deep) const
{
    SendToDescendants(m_hWnd, message, wp, lp, deep);
}

BOOL CWnd::ModifyStyle(DWORD remove, DWORD add, UINT swpFlags) const
{
    const DWORD style = GetStyle();
    const DWORD changed = (style & ~remove) | add;
    if (changed == style)
        return FALSE;
    ::SetWindowLongPtrW(m_hWnd, GWL_STYLE, static_cast<LONG_PTR>(changed));
    if (swpFlags)
        ::SetWindowPos(m_hWnd, nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | swpFlags);
    return TRUE;
}

BOOL CWnd::ModifyStyleEx(DWORD remove, DWORD add, UINT swpFlags) const
{
    const DWORD style = GetExStyle();
    const DWORD changed = (style & ~remove) | add;
    if (changed == style)
        return FALSE;
    ::SetWindowLongPtrW(m_hWnd, GWL_EXSTYLE, static_cast<LONG_PTR>(changed));
    if (swpFlags)
        ::SetWindowPos(m_hWnd, nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | swpFlags);
    return TRUE;
}

void CWnd::CenterWindow(HWND alternateOwner) const
{
    RECT rc;
    ::GetWindowRect(m_hWnd, &rc);
    RECT area;
    HWND over = alternateOwner;
    if (!over)
        over = (GetStyle() & WS_CHILD) ? ::GetParent(m_hWnd) : ::GetWindow(m_hWnd, GW_OWNER);
    if (over && ::IsWindowVisible(over) && !::IsIconic(over)) {
        ::GetWindowRect(over, &area);
    } else {
        MONITORINFO mi = {};
        mi.cbSize = sizeof(mi);
        GetMonitorInfoW(MonitorFromWindow(m_hWnd, MONITOR_DEFAULTTOPRIMARY), &mi);
        area = mi.rcWork;
    }
    const int w = rc.right - rc.left;
    const int h = rc.bottom - rc.top;
    POINT pt = {area.left + (area.right - area.left - w) / 2, area.top + (area.bottom - area.top - h) / 2};
    if (GetStyle() & WS_CHILD) {
        ::ScreenToClient(::GetParent(m_hWnd), &pt);
    } else {
        // Centred over a smaller owner near the screen's edge, a window stays on the screen.
        MONITORINFO mi = {};
        mi.cbSize = sizeof(mi);
        if (GetMonitorInfoW(MonitorFromWindow(over ? over : m_hWnd, MONITOR_DEFAULTTOPRIMARY), &mi)) {
            pt.x = std::max(mi.rcWork.left, std::min(pt.x, mi.rcWork.right - w));
            pt.y = std::max(mi.rcWork.top, std::min(pt.y, mi.rcWork.bottom - h));
        }
    }
    ::SetWindowPos(m_hWnd, nullptr, pt.x, pt.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}
