// Entry points of the simulated LabelFlash driver library.
#include "ZarnObjects.h"

std::atomic<long> g_zarnObjects{0};
std::atomic<long> g_zarnLocks{0};
HMODULE g_zarnModule = nullptr;

namespace {

class CZarnFactory : public IClassFactory {
public:
    virtual ~CZarnFactory() = default;
    STDMETHODIMP QueryInterface(REFIID iid, void** object) override
    {
        if (!object)
            return E_POINTER;
        if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IClassFactory)) {
            *object = static_cast<IClassFactory*>(this);
            AddRef();
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return ++m_refs; }
    STDMETHODIMP_(ULONG) Release() override
    {
        // The count is taken into a local because m_refs no longer exists once the object has
        // deleted itself. The global object count drops here too, matching the increment in
        // DllGetClassObject.
        const long refs = --m_refs;
        if (refs == 0) {
            delete this;
            --g_zarnObjects;
        }
        return refs;
    }
    STDMETHODIMP CreateInstance(IUnknown* outer, REFIID iid, void** object) override
    {
        if (!object)
            return E_POINTER;
        *object = nullptr;
        // The factory creates no aggregated objects, so an outer object is refused after the
        // caller's pointer has been cleared.
        if (outer)
            return CLASS_E_NOAGGREGATION;
        return CreateZarnDevice(iid, object);
    }
    STDMETHODIMP LockServer(BOOL lock) override
    {
        lock ? ++g_zarnLocks : --g_zarnLocks;
        return S_OK;
    }

private:
    std::atomic<long> m_refs{1};
};

} // namespace

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, void*)
{
    if (reason == DLL_PROCESS_ATTACH) {
        g_zarnModule = instance;
        // DllMain acts on process attach alone, so the thread notifications are switched off.
        DisableThreadLibraryCalls(instance);
    }
    return TRUE;
}

extern "C" HRESULT STDAPICALLTYPE DllGetClassObject(REFCLSID clsid, REFIID iid, void** object)
{
    if (!object)
        return E_POINTER;
    *object = nullptr;
    if (!IsEqualCLSID(clsid, CLSID_LabelFlashDevice))
        return CLASS_E_CLASSNOTAVAILABLE;
    // The increment pairs with the decrement in the factory's final Release. The factory starts
    // with one reference. QueryInterface adds a second on success, and the Release below drops the
    // first, leaving one for the caller. For an unsupported interface that Release reaches 0,
    // deletes the factory and restores the count.
    ++g_zarnObjects;
    auto* factory = new CZarnFactory;
    const HRESULT hr = factory->QueryInterface(iid, object);
    factory->Release();
    return hr;
}

extern "C" HRESULT STDAPICALLTYPE DllCanUnloadNow()
{
    return (g_zarnObjects == 0 && g_zarnLocks == 0) ? S_OK : S_FALSE;
}
