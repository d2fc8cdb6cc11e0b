// Entry points and machine-wide registration of the simulated LightScribe print manager.
#include <olectl.h>

#include <string>

#include "LsObjects.h"

// Counts live COM objects: the class factory and each object built on CLsUnknown add one when
// constructed and take it off when destroyed. DllCanUnloadNow relies on it, so a new kind of
// object must take part too.
std::atomic<long> g_lsObjects{0};
// Balance of LockServer calls. It is separate from the object count, so a client can keep the
// library loaded while holding no object.
std::atomic<long> g_lsLocks{0};
// Set when the process attaches. DllRegisterServer and the settings lookup use it to find this
// library's own path rather than that of the host program.
HMODULE g_lsModule = nullptr;

namespace {

// Machine-wide: Wine does not read per-user classes.
const wchar_t kClassKey[] = L"Software\\Classes\\CLSID\\{5197646C-00EA-4307-A067-61319EBBE499}";

class CLsFactory : public IClassFactory {
public:
    CLsFactory() { ++g_lsObjects; }
    virtual ~CLsFactory() { --g_lsObjects; }
    STDMETHODIMP QueryInterface(REFIID iid, void** object) override
    {
        if (!object)
            return E_POINTER;
        if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IClassFactory)) {
            *object = static_cast<IClassFactory*>(this);
            // The pointer handed out carries its own reference, which the client must release.
            AddRef();
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return ++m_refs; }
    STDMETHODIMP_(ULONG) Release() override
    {
        // The result is kept in a local because m_refs is gone once the object has deleted itself.
        const long refs = --m_refs;
        if (refs == 0)
            delete this;
        return refs;
    }
    STDMETHODIMP CreateInstance(IUnknown* outer, REFIID iid, void** object) override
    {
        if (!object)
            return E_POINTER;
        *object = nullptr;
        if (outer)
            return CLASS_E_NOAGGREGATION;
        return CreateLsManager(iid, object);
    }
    STDMETHODIMP LockServer(BOOL lock) override
    {
        lock ? ++g_lsLocks : --g_lsLocks;
        return S_OK;
    }

private:
    std::atomic<long> m_refs{1};
};

LSTATUS SetText(HKEY key, const wchar_t* name, const std::wstring& value)
{
    // The registry wants the size in bytes with the terminator: "Both" has 4 characters, so (4 +
    // 1) * 2 = 10 bytes are written.
    return RegSetValueExW(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                          static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t)));
}

} // namespace

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, void*)
{
    if (reason == DLL_PROCESS_ATTACH) {
        g_lsModule = instance;
        // Only process attach is acted on, so thread notifications would be wasted calls.
        DisableThreadLibraryCalls(instance);
    }
    return TRUE;
}

extern "C" HRESULT STDAPICALLTYPE DllGetClassObject(REFCLSID clsid, REFIID iid, void** object)
{
    if (!object)
        return E_POINTER;
    *object = nullptr;
    if (!IsEqualCLSID(clsid, CLSID_LabelBurnManager))
        return CLASS_E_CLASSNOTAVAILABLE;
    // The factory starts with one reference held here. A successful QueryInterface makes it two
    // and Release leaves the client's one; after a refused interface, Release drops the last one
    // and deletes the factory.
    auto* factory = new CLsFactory;
    const HRESULT hr = factory->QueryInterface(iid, object);
    factory->Release();
    return hr;
}

extern "C" HRESULT STDAPICALLTYPE DllCanUnloadNow()
{
    return g_lsObjects == 0 && g_lsLocks == 0 ? S_OK : S_FALSE;
}

extern "C" HRESULT STDAPICALLTYPE DllRegisterServer()
{
    wchar_t module[MAX_PATH * 2];
    const DWORD n = GetModuleFileNameW(g_lsModule, module, MAX_PATH * 2);
    // A result equal to the buffer size means the path was cut off, and a shortened path must not
    // be registered.
    if (n == 0 || n >= MAX_PATH * 2)
        return SELFREG_E_CLASS;
    std::wstring serverKey = std::wstring(kClassKey) + L"\\InprocServer32";
    HKEY key = nullptr;
    if (RegCreateKeyExW(HKEY_LOCAL_MACHINE, kClassKey, 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr) != ERROR_SUCCESS)
        return SELFREG_E_CLASS;
    SetText(key, nullptr, L"LightScribe print manager");
    RegCloseKey(key);
    if (RegCreateKeyExW(HKEY_LOCAL_MACHINE, serverKey.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr) !=
        ERROR_SUCCESS)
        return SELFREG_E_CLASS;
    LSTATUS status = SetText(key, nullptr, std::wstring(module, n));
    // Written only when the path was stored, so status keeps the first failure.
    if (status == ERROR_SUCCESS)
        status = SetText(key, L"ThreadingModel", L"Both");
    RegCloseKey(key);
    return status == ERROR_SUCCESS ? S_OK : SELFREG_E_CLASS;
}

extern "C" HRESULT STDAPICALLTYPE DllUnregisterServer()
{
    const LSTATUS status = RegDeleteTreeW(HKEY_LOCAL_MACHINE, kClassKey);
    // A key that is already absent counts as success, so unregistering twice does no harm.
    return status == ERROR_SUCCESS || status == ERROR_FILE_NOT_FOUND ? S_OK : SELFREG_E_CLASS;
}
