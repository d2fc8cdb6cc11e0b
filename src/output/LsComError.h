// A failed call of the LightScribe print manager: its HRESULT and the error information the
// server left. Raised by the typed call wrappers and caught by the manager, session and dialogs.
#pragma once
#include <windows.h>
#include <oleauto.h>

#include <string>

class CLsComError {
public:
    explicit CLsComError(HRESULT hr) : m_hr(hr)
    {
        IErrorInfo* info = nullptr;
        if (GetErrorInfo(0, &info) == S_OK && info) {
            BSTR text = nullptr;
            if (SUCCEEDED(info->GetDescription(&text)) && text)
                m_description.assign(text, SysStringLen(text));
            SysFreeString(text);
            info->Release();
        }
    }
    HRESULT Error() const { return m_hr; }
    const std::wstring& Description() const { return m_description; }

private:
    HRESULT m_hr;
    std::wstring m_description;
};

// Raises a failure as a CLsComError; success passes through.
inline HRESULT LsCheck(HRESULT hr)
{
    if (FAILED(hr))
        throw CLsComError(hr);
    return hr;
}

// A COM interface pointer released when it goes.
template <class T> class CLsPtr {
public:
    CLsPtr() = default;
    CLsPtr(const CLsPtr&) = delete;
    CLsPtr& operator=(const CLsPtr&) = delete;
    ~CLsPtr() { Reset(); }
    T** Receive()
    {
        Reset();
        return &m_p;
    }
    void Reset(T* p = nullptr)
    {
        if (m_p)
            m_p->Release();
        m_p = p;
    }
    T* Detach()
    {
        T* p = m_p;
        m_p = nullptr;
        return p;
    }
    T* Get() const { return m_p; }
    T* operator->() const
    {
        // A server that reports success without an object is as broken as a failure.
        if (!m_p)
            throw CLsComError(E_POINTER);
        return m_p;
    }
    explicit operator bool() const { return m_p != nullptr; }

private:
    T* m_p = nullptr;
};

// The text of a BSTR, which it frees.
inline std::wstring TakeLsText(BSTR text)
{
    std::wstring result = text ? std::wstring(text, SysStringLen(text)) : std::wstring();
    SysFreeString(text);
    return result;
}
