// Owning wrappers of the GDI objects and contexts the engine makes.
#pragma once
#include <windows.h>

// One GDI object (pen, brush, bitmap, region), deleted with the wrapper.
template <typename T>
class CGdiHandle {
public:
    CGdiHandle() = default;
    explicit CGdiHandle(T handle) : m_handle(handle) {}
    CGdiHandle(const CGdiHandle&) = delete;
    CGdiHandle& operator=(const CGdiHandle&) = delete;
    CGdiHandle(CGdiHandle&& other) noexcept : m_handle(other.Detach()) {}
    CGdiHandle& operator=(CGdiHandle&& other) noexcept
    {
        if (this != &other)
            Reset(other.Detach());
        return *this;
    }
    ~CGdiHandle() { Reset(); }

    void Reset(T handle = nullptr)
    {
        if (m_handle && m_handle != handle)
            DeleteObject(m_handle);
        m_handle = handle;
    }
    T Detach()
    {
        T handle = m_handle;
        m_handle = nullptr;
        return handle;
    }
    T Get() const { return m_handle; }
    explicit operator bool() const { return m_handle != nullptr; }

private:
    T m_handle = nullptr;
};

using CBitmapHandle = CGdiHandle<HBITMAP>;
using CPenHandle = CGdiHandle<HPEN>;
using CBrushHandle = CGdiHandle<HBRUSH>;
using CRegionHandle = CGdiHandle<HRGN>;

// A memory context deleted with the wrapper.
class CMemoryDC {
public:
    explicit CMemoryDC(HDC compatible) : m_dc(CreateCompatibleDC(compatible)) {}
    CMemoryDC(const CMemoryDC&) = delete;
    CMemoryDC& operator=(const CMemoryDC&) = delete;
    ~CMemoryDC()
    {
        if (m_dc)
            DeleteDC(m_dc);
    }
    HDC Get() const { return m_dc; }
    explicit operator bool() const { return m_dc != nullptr; }

private:
    HDC m_dc;
};

// Selects an object into a context and puts the previous one back on destruction.
class CSelectObject {
public:
    CSelectObject(HDC dc, HGDIOBJ object) : m_dc(dc), m_old(dc && object ? SelectObject(dc, object) : nullptr) {}
    CSelectObject(const CSelectObject&) = delete;
    CSelectObject& operator=(const CSelectObject&) = delete;
    ~CSelectObject()
    {
        if (m_dc && m_old && m_old != HGDI_ERROR)
            SelectObject(m_dc, m_old);
    }
    BOOL Selected() const { return m_old != nullptr && m_old != HGDI_ERROR; }

private:
    HDC m_dc;
    HGDIOBJ m_old;
};

// The screen context for the time of a call.
class CScreenDC {
public:
    CScreenDC() : m_dc(GetDC(nullptr)) {}
    CScreenDC(const CScreenDC&) = delete;
    CScreenDC& operator=(const CScreenDC&) = delete;
    ~CScreenDC()
    {
        if (m_dc)
            ReleaseDC(nullptr, m_dc);
    }
    HDC Get() const { return m_dc; }

private:
    HDC m_dc;
};
