// Owners for what the system hands out: each releases its object in its destructor.
#pragma once
#include <windows.h>
#include <unknwn.h>

#include <utility>

// A handle with a release function; Invalid is the value that means "none".
template <typename T, typename Traits>
class CScopedResource {
public:
    CScopedResource() = default;
    explicit CScopedResource(T value) : m_value(value) {}
    CScopedResource(const CScopedResource&) = delete;
    CScopedResource& operator=(const CScopedResource&) = delete;
    // Detach leaves the source at Invalid, so only the new owner releases the value.
    CScopedResource(CScopedResource&& other) noexcept : m_value(other.Detach()) {}
    CScopedResource& operator=(CScopedResource&& other) noexcept
    {
        if (this != &other)
            Reset(other.Detach());
        return *this;
    }
    ~CScopedResource() { Reset(); }

    T Get() const { return m_value; }
    // Lends the value to system calls without giving up ownership; the receiver must not release
    // it.
    operator T() const { return m_value; }
    bool IsValid() const { return m_value != Traits::Invalid(); }
    explicit operator bool() const { return IsValid(); }
    // For out parameters: releases the old value first.
    T* Receive()
    {
        Reset();
        return &m_value;
    }
    void Reset(T value = Traits::Invalid())
    {
        // The old value is released before the new one is stored, so the value already held must
        // not be passed in again.
        if (m_value != Traits::Invalid())
            Traits::Release(m_value);
        m_value = value;
    }
    // Ownership passes to the caller, who has to release the value from here on.
    T Detach() { return std::exchange(m_value, Traits::Invalid()); }

private:
    T m_value = Traits::Invalid();
};

// For handles whose creating call reports failure with null, such as events, mutexes and file
// mappings.
struct HandleTraits {
    static HANDLE Invalid() { return nullptr; }
    static void Release(HANDLE h) { CloseHandle(h); }
};
// CreateFileW reports failure with INVALID_HANDLE_VALUE rather than null, so files need their own
// "none" value; with HandleTraits a failed open would look valid.
struct FileHandleTraits {
    static HANDLE Invalid() { return INVALID_HANDLE_VALUE; }
    static void Release(HANDLE h) { CloseHandle(h); }
};
struct KeyTraits {
    static HKEY Invalid() { return nullptr; }
    static void Release(HKEY h) { RegCloseKey(h); }
};
struct ModuleTraits {
    static HMODULE Invalid() { return nullptr; }
    static void Release(HMODULE h) { FreeLibrary(h); }
};
struct IconTraits {
    static HICON Invalid() { return nullptr; }
    static void Release(HICON h) { DestroyIcon(h); }
};
struct MenuTraits {
    static HMENU Invalid() { return nullptr; }
    static void Release(HMENU h) { DestroyMenu(h); }
};
// For DCs made with CreateCompatibleDC or CreateDC. One from GetDC must go back through ReleaseDC,
// which CScopedWindowDC does.
struct MemDCTraits {
    static HDC Invalid() { return nullptr; }
    static void Release(HDC h) { DeleteDC(h); }
};
struct ViewTraits {
    static void* Invalid() { return nullptr; }
    static void Release(void* p) { UnmapViewOfFile(p); }
};
// DeleteObject fails while the object is still selected into a DC. Declare a CScopedSelect after
// the object's owner, so that it is destroyed first and deselects the object in time.
template <typename T>
struct GdiTraits {
    static T Invalid() { return nullptr; }
    static void Release(T h) { DeleteObject(h); }
};

using CScopedHandle = CScopedResource<HANDLE, HandleTraits>;
using CScopedFile = CScopedResource<HANDLE, FileHandleTraits>;
using CScopedKey = CScopedResource<HKEY, KeyTraits>;
using CScopedModule = CScopedResource<HMODULE, ModuleTraits>;
using CScopedIcon = CScopedResource<HICON, IconTraits>;
using CScopedMenu = CScopedResource<HMENU, MenuTraits>;
using CScopedMemDC = CScopedResource<HDC, MemDCTraits>;
using CScopedView = CScopedResource<void*, ViewTraits>;
template <typename T>
using CScopedGdiObj = CScopedResource<T, GdiTraits<T>>;
using CScopedBitmap = CScopedGdiObj<HBITMAP>;
using CScopedFont = CScopedGdiObj<HFONT>;
using CScopedPen = CScopedGdiObj<HPEN>;
using CScopedBrush = CScopedGdiObj<HBRUSH>;
using CScopedRgn = CScopedGdiObj<HRGN>;

// GetDC / ReleaseDC of a window (null: the screen).
class CScopedWindowDC {
public:
    explicit CScopedWindowDC(HWND wnd) : m_wnd(wnd), m_dc(GetDC(wnd)) {}
    CScopedWindowDC(const CScopedWindowDC&) = delete;
    CScopedWindowDC& operator=(const CScopedWindowDC&) = delete;
    ~CScopedWindowDC()
    {
        // ReleaseDC needs the same window that GetDC was given, which is why m_wnd is kept.
        if (m_dc)
            ReleaseDC(m_wnd, m_dc);
    }
    HDC Get() const { return m_dc; }
    operator HDC() const { return m_dc; }

private:
    HWND m_wnd;
    HDC m_dc;
};

// BeginPaint / EndPaint.
class CScopedPaintDC {
public:
    // BeginPaint is called in the body because m_ps is initialised after m_dc; called from the
    // initialiser list, its result in m_ps would be wiped by the default initialiser.
    explicit CScopedPaintDC(HWND wnd) : m_wnd(wnd) { m_dc = BeginPaint(wnd, &m_ps); }
    CScopedPaintDC(const CScopedPaintDC&) = delete;
    CScopedPaintDC& operator=(const CScopedPaintDC&) = delete;
    ~CScopedPaintDC() { EndPaint(m_wnd, &m_ps); }
    HDC Get() const { return m_dc; }
    operator HDC() const { return m_dc; }
    const PAINTSTRUCT& Paint() const { return m_ps; }

private:
    HWND m_wnd;
    HDC m_dc;
    PAINTSTRUCT m_ps = {};
};

// Selects an object into a DC and puts the previous one back.
class CScopedSelect {
public:
    // A null object selects nothing and leaves m_old null, so the destructor does nothing either.
    CScopedSelect(HDC dc, HGDIOBJ obj) : m_dc(dc), m_old(obj ? SelectObject(dc, obj) : nullptr) {}
    CScopedSelect(const CScopedSelect&) = delete;
    CScopedSelect& operator=(const CScopedSelect&) = delete;
    ~CScopedSelect()
    {
        if (m_old)
            SelectObject(m_dc, m_old);
    }

private:
    HDC m_dc;
    HGDIOBJ m_old;
};

// Saves and restores the whole DC state.
class CScopedSaveDC {
public:
    explicit CScopedSaveDC(HDC dc) : m_dc(dc), m_id(SaveDC(dc)) {}
    CScopedSaveDC(const CScopedSaveDC&) = delete;
    CScopedSaveDC& operator=(const CScopedSaveDC&) = delete;
    ~CScopedSaveDC()
    {
        // SaveDC gives 0 on failure. Restoring by id also drops states that were saved later and
        // not yet restored.
        if (m_id)
            RestoreDC(m_dc, m_id);
    }

private:
    HDC m_dc;
    int m_id;
};

// A COM interface pointer that is released when it goes.
template <typename T>
class CComPtr {
public:
    CComPtr() = default;
    // Adds a reference of its own, so the caller keeps the one it had. A pointer that already
    // carries a reference for this owner belongs in Attach, or that reference leaks.
    CComPtr(T* p) : m_p(p)
    {
        if (m_p)
            m_p->AddRef();
    }
    CComPtr(const CComPtr& other) : CComPtr(other.m_p) {}
    CComPtr(CComPtr&& other) noexcept : m_p(std::exchange(other.m_p, nullptr)) {}
    CComPtr& operator=(const CComPtr& other)
    {
        // The temporary takes its reference before the swap and drops the old pointer at the end
        // of the statement, so self-assignment never brings the count to zero.
        CComPtr(other).Swap(*this);
        return *this;
    }
    CComPtr& operator=(CComPtr&& other) noexcept
    {
        CComPtr(std::move(other)).Swap(*this);
        return *this;
    }
    ~CComPtr() { Release(); }

    void Release()
    {
        // The member is null before the object's Release runs, so code called from there cannot
        // meet a dying pointer here.
        if (m_p)
            std::exchange(m_p, nullptr)->Release();
    }
    // Takes over a pointer that already carries a reference.
    void Attach(T* p)
    {
        Release();
        m_p = p;
    }
    T* Detach() { return std::exchange(m_p, nullptr); }
    T** Receive()
    {
        Release();
        return &m_p;
    }
    void** ReceiveVoid() { return reinterpret_cast<void**>(Receive()); }
    void Swap(CComPtr& other) noexcept { std::swap(m_p, other.m_p); }
    T* Get() const { return m_p; }
    T* operator->() const { return m_p; }
    operator T*() const { return m_p; }
    explicit operator bool() const { return m_p != nullptr; }

    HRESULT CoCreateInstance(REFCLSID clsid, REFIID iid, DWORD context = CLSCTX_INPROC_SERVER)
    {
        // ReceiveVoid drops the old pointer first, so after a failed creation the previous object
        // is gone as well.
        return ::CoCreateInstance(clsid, nullptr, context, iid, ReceiveVoid());
    }
    template <typename U>
    HRESULT QueryInterface(REFIID iid, CComPtr<U>& out) const
    {
        if (!m_p)
            return E_POINTER;
        return m_p->QueryInterface(iid, out.ReceiveVoid());
    }

private:
    T* m_p = nullptr;
};

// CoInitializeEx / CoUninitialize for a scope; uninitialises only after a successful start.
class CScopedCom {
public:
    explicit CScopedCom(DWORD model = COINIT_APARTMENTTHREADED) : m_hr(CoInitializeEx(nullptr, model)) {}
    CScopedCom(const CScopedCom&) = delete;
    CScopedCom& operator=(const CScopedCom&) = delete;
    ~CScopedCom()
    {
        // S_FALSE (already initialised on this thread) also succeeds and needs its matching
        // CoUninitialize; RPC_E_CHANGED_MODE is a failure and must not get one.
        if (SUCCEEDED(m_hr))
            CoUninitialize();
    }
    HRESULT Result() const { return m_hr; }

private:
    HRESULT m_hr;
};
