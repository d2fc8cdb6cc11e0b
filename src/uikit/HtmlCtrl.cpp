#include "uikit/HtmlCtrl.h"

#include <exdispid.h>
#include <shellapi.h>

#include <memory>

#include "base/SystemHelpers.h"

IMPLEMENT_DYNCREATE(CHtmlCtrl, CView)

// The container side of the embedded browser: client and in-place site, the frame it asks for,
// and the sink of its events.
class CHtmlSite : public IOleClientSite, public IOleInPlaceSite, public IOleInPlaceFrame, public IDispatch {
public:
    explicit CHtmlSite(CHtmlCtrl* owner) : m_owner(owner) {}
    void Detach() { m_owner = nullptr; }

    // IUnknown
    STDMETHODIMP QueryInterface(REFIID iid, void** out) override
    {
        if (!out)
            return E_POINTER;
        *out = nullptr;
        if (iid == IID_IUnknown || iid == IID_IOleClientSite)
            *out = static_cast<IOleClientSite*>(this);
        else if (iid == IID_IOleWindow || iid == IID_IOleInPlaceSite)
            *out = static_cast<IOleInPlaceSite*>(this);
        else if (iid == IID_IOleInPlaceFrame || iid == IID_IOleInPlaceUIWindow)
            *out = static_cast<IOleInPlaceFrame*>(this);
        else if (iid == IID_IDispatch || iid == DIID_DWebBrowserEvents2)
            *out = static_cast<IDispatch*>(this);
        else
            return E_NOINTERFACE;
        AddRef();
        return S_OK;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return static_cast<ULONG>(InterlockedIncrement(&m_refs)); }
    STDMETHODIMP_(ULONG) Release() override
    {
        const LONG refs = InterlockedDecrement(&m_refs);
        if (refs == 0)
            delete this;
        return static_cast<ULONG>(refs);
    }

    // IOleClientSite
    STDMETHODIMP SaveObject() override { return E_NOTIMPL; }
    STDMETHODIMP GetMoniker(DWORD, DWORD, IMoniker**) override { return E_NOTIMPL; }
    STDMETHODIMP GetContainer(IOleContainer** container) override
    {
        if (container)
            *container = nullptr;
        return E_NOINTERFACE;
    }
    STDMETHODIMP ShowObject() override { return S_OK; }
    STDMETHODIMP OnShowWindow(BOOL) override { return S_OK; }
    STDMETHODIMP RequestNewObjectLayout() override { return E_NOTIMPL; }

    // IOleWindow
    STDMETHODIMP GetWindow(HWND* wnd) override
    {
        if (!wnd)
            return E_POINTER;
        *wnd = m_owner ? m_owner->m_hWnd : nullptr;
        return *wnd ? S_OK : E_FAIL;
    }
    STDMETHODIMP ContextSensitiveHelp(BOOL) override { return E_NOTIMPL; }

    // IOleInPlaceSite
    STDMETHODIMP CanInPlaceActivate() override { return S_OK; }
    STDMETHODIMP OnInPlaceActivate() override { return S_OK; }
    STDMETHODIMP OnUIActivate() override { return S_OK; }
    STDMETHODIMP GetWindowContext(IOleInPlaceFrame** frame, IOleInPlaceUIWindow** doc, LPRECT pos, LPRECT clip,
                                  LPOLEINPLACEFRAMEINFO info) override
    {
        if (frame) {
            *frame = this;
            AddRef();
        }
        if (doc)
            *doc = nullptr;
        RECT rc = {};
        if (m_owner && m_owner->m_hWnd)
            ::GetClientRect(m_owner->m_hWnd, &rc);
        if (pos)
            *pos = rc;
        if (clip)
            *clip = rc;
        if (info) {
            info->fMDIApp = FALSE;
            info->hwndFrame = m_owner ? m_owner->m_hWnd : nullptr;
            info->haccel = nullptr;
            info->cAccelEntries = 0;
        }
        return S_OK;
    }
    STDMETHODIMP Scroll(SIZE) override { return E_NOTIMPL; }
    STDMETHODIMP OnUIDeactivate(BOOL) override { return S_OK; }
    STDMETHODIMP OnInPlaceDeactivate() override { return S_OK; }
    STDMETHODIMP DiscardUndoState() override { return E_NOTIMPL; }
    STDMETHODIMP DeactivateAndUndo() override { return E_NOTIMPL; }
    STDMETHODIMP OnPosRectChange(LPCRECT) override { return S_OK; }

    // IOleInPlaceUIWindow / IOleInPlaceFrame: no menus, no tool space.
    STDMETHODIMP GetBorder(LPRECT) override { return INPLACE_E_NOTOOLSPACE; }
    STDMETHODIMP RequestBorderSpace(LPCBORDERWIDTHS) override { return INPLACE_E_NOTOOLSPACE; }
    STDMETHODIMP SetBorderSpace(LPCBORDERWIDTHS) override { return S_OK; }
    STDMETHODIMP SetActiveObject(IOleInPlaceActiveObject* active, LPCOLESTR) override
    {
        m_active = active;
        return S_OK;
    }
    STDMETHODIMP InsertMenus(HMENU, LPOLEMENUGROUPWIDTHS) override { return E_NOTIMPL; }
    STDMETHODIMP SetMenu(HMENU, HOLEMENU, HWND) override { return S_OK; }
    STDMETHODIMP RemoveMenus(HMENU) override { return E_NOTIMPL; }
    STDMETHODIMP SetStatusText(LPCOLESTR) override { return S_OK; }
    STDMETHODIMP EnableModeless(BOOL) override { return S_OK; }
    STDMETHODIMP TranslateAccelerator(LPMSG, WORD) override { return S_FALSE; }

    // IDispatch: the browser's events.
    STDMETHODIMP GetTypeInfoCount(UINT* count) override
    {
        if (count)
            *count = 0;
        return S_OK;
    }
    STDMETHODIMP GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    STDMETHODIMP GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
    STDMETHODIMP Invoke(DISPID id, REFIID, LCID, WORD, DISPPARAMS* params, VARIANT*, EXCEPINFO*, UINT*) override
    {
        if (id != DISPID_NEWWINDOW3 || !params || params->cArgs < 5)
            return S_OK;
        // Arguments come in reverse: URL, context URL, flags, cancel, new window.
        VARIANTARG& url = params->rgvarg[0];
        VARIANTARG& cancel = params->rgvarg[3];
        VARIANT_BOOL* cancelFlag = (cancel.vt == (VT_BYREF | VT_BOOL)) ? cancel.pboolVal : nullptr;
        VARIANT_BOOL ignored = VARIANT_FALSE;
        const wchar_t* text = url.vt == VT_BSTR ? url.bstrVal : nullptr;
        if (m_owner)
            m_owner->OnNewWindow3(text, cancelFlag ? cancelFlag : &ignored);
        else if (cancelFlag)
            *cancelFlag = VARIANT_TRUE;
        return S_OK;
    }

    IOleInPlaceActiveObject* GetActiveObject() const { return m_active; }

private:
    virtual ~CHtmlSite() = default;
    LONG m_refs = 1;
    CHtmlCtrl* m_owner;
    CComPtr<IOleInPlaceActiveObject> m_active;
};

CHtmlCtrl::CHtmlCtrl() = default;

CHtmlCtrl::~CHtmlCtrl()
{
    ReleaseBrowser();
}

BOOL CHtmlCtrl::CreateFromStatic(const RECT& rect, CWnd* parent)
{
    return CreateFromStatic(rect, parent ? parent->m_hWnd : nullptr);
}

BOOL CHtmlCtrl::CreateFromStatic(const RECT& rect, HWND parent)
{
    if (!parent || m_hWnd)
        return FALSE;
    static const wchar_t kClass[] = L"QyHtmlCtrl";
    RegisterWindowClass(kClass, CS_DBLCLKS, nullptr, reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1));
    if (!CreateEx(0, kClass, L"", WS_CHILD | WS_CLIPCHILDREN, rect.left, rect.top, rect.right - rect.left,
                  rect.bottom - rect.top, parent, reinterpret_cast<HMENU>(static_cast<UINT_PTR>(kHtmlCtrlId))))
        return FALSE;

    m_site = new CHtmlSite(this);
    HRESULT hr = m_oleObject.CoCreateInstance(CLSID_WebBrowser, IID_IOleObject);
    if (SUCCEEDED(hr))
        hr = m_oleObject->SetClientSite(static_cast<IOleClientSite*>(m_site));
    RECT client;
    GetClientRect(&client);
    if (SUCCEEDED(hr))
        hr = m_oleObject->DoVerb(OLEIVERB_INPLACEACTIVATE, nullptr, static_cast<IOleClientSite*>(m_site), 0, m_hWnd,
                                 &client);
    if (SUCCEEDED(hr))
        hr = m_oleObject.QueryInterface(IID_IWebBrowser2, m_browser);
    if (FAILED(hr) || !m_browser) {
        ReleaseBrowser();
        DestroyWindow();
        return FALSE;
    }
    CComPtr<IConnectionPointContainer> container;
    CComPtr<IConnectionPoint> point;
    if (SUCCEEDED(m_browser.QueryInterface(IID_IConnectionPointContainer, container)) &&
        SUCCEEDED(container->FindConnectionPoint(DIID_DWebBrowserEvents2, point.Receive())))
        point->Advise(static_cast<IDispatch*>(m_site), &m_cookie);
    PlaceBrowser();
    m_browser->put_RegisterAsDropTarget(VARIANT_FALSE);
    SetWindowPos(HWND_TOP, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE);
    return TRUE;
}

void CHtmlCtrl::PlaceBrowser()
{
    if (!m_oleObject || !m_hWnd)
        return;
    RECT client;
    GetClientRect(&client);
    // The browser's own border falls outside the view.
    RECT outer = {client.left - 2, client.top - 2, client.right + 2, client.bottom + 2};
    CComPtr<IOleInPlaceObject> inPlace;
    if (SUCCEEDED(m_oleObject.QueryInterface(IID_IOleInPlaceObject, inPlace)))
        inPlace->SetObjectRects(&outer, &outer);
    if (m_browser) {
        m_browser->put_Left(outer.left);
        m_browser->put_Top(outer.top);
        m_browser->put_Width(outer.right - outer.left);
        m_browser->put_Height(outer.bottom - outer.top);
    }
}

void CHtmlCtrl::ReleaseBrowser()
{
    if (m_browser && m_cookie) {
        CComPtr<IConnectionPointContainer> container;
        CComPtr<IConnectionPoint> point;
        if (SUCCEEDED(m_browser.QueryInterface(IID_IConnectionPointContainer, container)) &&
            SUCCEEDED(container->FindConnectionPoint(DIID_DWebBrowserEvents2, point.Receive())))
            point->Unadvise(m_cookie);
    }
    m_cookie = 0;
    m_browser.Release();
    if (m_oleObject) {
        m_oleObject->Close(OLECLOSE_NOSAVE);
        m_oleObject->SetClientSite(nullptr);
        m_oleObject.Release();
    }
    if (m_site) {
        m_site->Detach();
        m_site->Release();
        m_site = nullptr;
    }
}

HWND CHtmlCtrl::GetBrowserWindow() const
{
    if (!m_oleObject)
        return nullptr;
    CComPtr<IOleWindow> window;
    HWND wnd = nullptr;
    if (SUCCEEDED(m_oleObject.QueryInterface(IID_IOleWindow, window)) && SUCCEEDED(window->GetWindow(&wnd)))
        return wnd;
    return nullptr;
}

BOOL CHtmlCtrl::Navigate2(const wchar_t* url)
{
    if (!m_browser || !url)
        return FALSE;
    VARIANT target;
    VariantInit(&target);
    target.vt = VT_BSTR;
    target.bstrVal = SysAllocString(url);
    VARIANT empty;
    VariantInit(&empty);
    const HRESULT hr = m_browser->Navigate2(&target, &empty, &empty, &empty, &empty);
    VariantClear(&target);
    return SUCCEEDED(hr);
}

BOOL CHtmlCtrl::BrowserPathFromCommand(const wchar_t* command, std::wstring& path)
{
    path.clear();
    if (!command)
        return FALSE;
    const wchar_t* first = wcschr(command, L'"');
    if (!first)
        return FALSE;
    const wchar_t* second = wcschr(first + 1, L'"');
    if (!second)
        return FALSE;
    path.assign(first + 1, second);
    return TRUE;
}

BOOL CHtmlCtrl::IsDefaultBrowserPresent()
{
    // Made once per process; the value itself is read on every test.
    static std::unique_ptr<CRegistryValue> value(
        new CRegistryValue(HKEY_CLASSES_ROOT, L"http\\shell\\open\\command", L""));
    if (!value->Read())
        return FALSE;
    std::wstring path;
    if (!BrowserPathFromCommand(value->GetData(), path) || path.empty())
        return FALSE;
    const DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

BOOL CHtmlCtrl::OnNewWindow3(const wchar_t* url, VARIANT_BOOL* cancel)
{
    if (cancel)
        *cancel = VARIANT_TRUE; // the embedded browser never opens a window of its own
    // A page could name a local program; only web addresses go to the browser.
    if (!url || !IsWebAddress(url) || !IsDefaultBrowserPresent())
        return FALSE;
    const HINSTANCE result = ShellExecuteW(nullptr, L"open", url, nullptr, nullptr, SW_SHOWNORMAL);
    return reinterpret_cast<INT_PTR>(result) > 32;
}

BOOL CHtmlCtrl::PreTranslateMessage(MSG* msg)
{
    switch (msg->message) {
    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_CHAR:
    case WM_GETDLGCODE:
    case WM_CONTEXTMENU:
    case WM_ENTERMENULOOP:
    case WM_SETCURSOR:
    case WM_INITMENU:
    case WM_INITMENUPOPUP:
        return FALSE; // never to the browser's accelerators
    default:
        break;
    }
    if (m_site)
        if (IOleInPlaceActiveObject* active = m_site->GetActiveObject())
            return active->TranslateAccelerator(msg) == S_OK;
    return FALSE;
}

LRESULT CHtmlCtrl::WindowProc(UINT message, WPARAM wp, LPARAM lp)
{
    switch (message) {
    case WM_MOUSEACTIVATE:
        if (HIWORD(lp) == WM_RBUTTONDOWN)
            return MA_NOACTIVATEANDEAT; // no context menu
        break;
    case WM_SIZE: {
        const LRESULT r = CView::WindowProc(message, wp, lp);
        PlaceBrowser();
        return r;
    }
    case WM_ERASEBKGND:
        if (m_browser)
            return TRUE;
        break;
    case WM_DESTROY:
        ReleaseBrowser();
        break;
    default:
        break;
    }
    return CView::WindowProc(message, wp, lp);
}
