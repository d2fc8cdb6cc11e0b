// Objects of the simulated LightScribe print manager.
#pragma once
#include <windows.h>

#include <atomic>

#include "LsSettings.h"
#include "interfaces/LightScribeInterfaces.h"

extern std::atomic<long> g_lsObjects;
extern std::atomic<long> g_lsLocks;
extern HMODULE g_lsModule;

// Reference counting and the module's object count for one interface.
template <class I> class CLsUnknown : public I {
public:
    // Only a reference to the IID is kept, so it must outlive the object; the derived classes pass
    // global interface constants.
    CLsUnknown(const IID& iid) : m_iid(iid) { ++g_lsObjects; }
    // Virtual, so that the delete in Release also runs the derived destructor.
    virtual ~CLsUnknown() { --g_lsObjects; }
    STDMETHODIMP QueryInterface(REFIID iid, void** object) override
    {
        if (!object)
            return E_POINTER;
        *object = nullptr;
        if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, m_iid)) {
            *object = static_cast<I*>(this);
            AddRef();
            return S_OK;
        }
        // The output is already null here, so an override of QueryOther has to write it only on
        // success, and must then add the reference itself.
        return QueryOther(iid, object);
    }
    STDMETHODIMP_(ULONG) AddRef() override { return ++m_refs; }
    STDMETHODIMP_(ULONG) Release() override
    {
        const long refs = --m_refs;
        if (refs == 0)
            delete this;
        return refs;
    }

protected:
    virtual HRESULT QueryOther(REFIID, void**) { return E_NOINTERFACE; }

private:
    const IID& m_iid;
    // Starts at one for the creator, who must pass that reference on or release it.
    std::atomic<long> m_refs{1};
};

// On success the caller owns the returned reference; on failure no manager is left behind.
HRESULT CreateLsManager(REFIID iid, void** object);

// The burn and the preview of one job (LsBurn.cpp).
HRESULT RunLsBurn(const LsSimDrive& drive, ILabelBurnEvents* events, LONG labelMode, LONG quality, LONG overrideFlag,
                  const BITMAPINFO* info, LONG infoSize, const BYTE* bits, LONG bitsSize);
HRESULT RenderLsPreview(const LsSimDrive& drive, const BITMAPINFO* info, LONG infoSize, const BYTE* bits,
                        LONG bitsSize, const wchar_t* path, SIZE* size);
