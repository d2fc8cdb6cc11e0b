// The LightScribe print manager's interfaces: ids, method positions, presence and creation.
#include <gtest/gtest.h>

#include <string>

#include "output/LightScribeServer.h"

namespace {

std::wstring Text(const GUID& id)
{
    wchar_t text[40];
    StringFromGUID2(id, text, 40);
    return text;
}

// Calls the method at a position (counted from 1 after IUnknown) through the object's table.
template <typename I>
HRESULT CallSlot(I* object, int position)
{
    using Method = HRESULT(STDMETHODCALLTYPE*)(I*);
    Method* table = *reinterpret_cast<Method**>(object);
    return table[2 + position](object);
}

// Each method answers with its own position, so a call through a slot shows what sits there.
struct PositionDrive : ILabelBurnDrive {
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID, void**) override { return E_NOINTERFACE; }
    ULONG STDMETHODCALLTYPE AddRef() override { return 1; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }
    HRESULT STDMETHODCALLTYPE Validate() override { return 1; }
    HRESULT STDMETHODCALLTYPE GetInfoText1(BSTR*) override { return 2; }
    HRESULT STDMETHODCALLTYPE GetInfoText2(BSTR*) override { return 3; }
    HRESULT STDMETHODCALLTYPE GetDisplayName(BSTR*) override { return 4; }
    HRESULT STDMETHODCALLTYPE GetDrivePath(BSTR*) override { return 5; }
    HRESULT STDMETHODCALLTYPE Unused6() override { return 6; }
    HRESULT STDMETHODCALLTYPE Unused7() override { return 7; }
    HRESULT STDMETHODCALLTYPE Unused8() override { return 8; }
    HRESULT STDMETHODCALLTYPE GetMediaInfo(LONG, LsDriveInfo*) override { return 9; }
    HRESULT STDMETHODCALLTYPE OpenJob(ILabelBurnJob**) override { return 10; }
    HRESULT STDMETHODCALLTYPE Unused11() override { return 11; }
    HRESULT STDMETHODCALLTYPE Unused12() override { return 12; }
    HRESULT STDMETHODCALLTYPE Unused13() override { return 13; }
    HRESULT STDMETHODCALLTYPE EndAttempt() override { return 14; }
    HRESULT STDMETHODCALLTYPE BeginAttempt() override { return 15; }
    HRESULT STDMETHODCALLTYPE BeginPrint() override { return 16; }
    HRESULT STDMETHODCALLTYPE EndPrint() override { return 17; }
    HRESULT STDMETHODCALLTYPE BeginAccess() override { return 18; }
    HRESULT STDMETHODCALLTYPE EndAccess() override { return 19; }
};

struct PositionJob : ILabelBurnJob {
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID, void**) override { return E_NOINTERFACE; }
    ULONG STDMETHODCALLTYPE AddRef() override { return 1; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }
    HRESULT STDMETHODCALLTYPE PrintLabel(LONG, LONG, LONG, LONG, LONG, const BITMAPINFO*, LONG, const BYTE*,
                                         LONG) override
    {
        return 1;
    }
    HRESULT STDMETHODCALLTYPE RenderPreview(LONG, LONG, LONG, LONG, LONG, const BITMAPINFO*, LONG, const BYTE*, LONG,
                                            BSTR, LONG, SIZE*, VARIANT_BOOL) override
    {
        return 2;
    }
    HRESULT STDMETHODCALLTYPE SetCallback(ILabelBurnEvents*) override { return 3; }
    HRESULT STDMETHODCALLTYPE FinishPrint() override { return 4; }
    HRESULT STDMETHODCALLTYPE FinishPreview() override { return 5; }
};

const wchar_t kClassKey[] = L"CLSID\\{5197646C-00EA-4307-A067-61319EBBE499}";

void Register(const wchar_t* server)
{
    HKEY key = nullptr;
    const std::wstring path = std::wstring(kClassKey) + L"\\InprocServer32";
    ASSERT_EQ(RegCreateKeyExW(HKEY_CLASSES_ROOT, path.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    RegSetValueExW(key, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(server),
                   static_cast<DWORD>((wcslen(server) + 1) * sizeof(wchar_t)));
    RegCloseKey(key);
}

void Unregister()
{
    RegDeleteTreeW(HKEY_CLASSES_ROOT, kClassKey);
}

} // namespace

TEST(LightScribeInterfaces, IdsAreThoseOfTheServer)
{
    EXPECT_EQ(Text(CLSID_LabelBurnManager), L"{5197646C-00EA-4307-A067-61319EBBE499}");
    EXPECT_EQ(Text(IID_ILabelBurnManager), L"{39658004-A44E-4F68-8F79-E1BCA9E84C0C}");
    EXPECT_EQ(Text(IID_ILabelBurnDriveList), L"{47A7B1CB-6970-495D-946B-DFA83F70FE77}");
    EXPECT_EQ(Text(IID_ILabelBurnDrive), L"{5EBF23F2-1E21-4E63-882C-D4846BAF6B34}");
    EXPECT_EQ(Text(IID_ILabelBurnJob), L"{9661AADE-8468-43C7-BCC4-7E1687F3D2EB}");
    EXPECT_EQ(Text(IID_ILabelBurnJobOptions), L"{0923A5B6-DF36-4C5A-ACA3-464CB1B75A0E}");
    EXPECT_EQ(Text(IID_ILabelBurnEvents), L"{E785F58A-5FC7-4E65-8FDE-E4799C44E269}");
    EXPECT_EQ(sizeof(LsDriveInfo), 32u);
    EXPECT_EQ(kLabelBurnClassContext, static_cast<DWORD>(CLSCTX_INPROC_SERVER | CLSCTX_INPROC_HANDLER |
                                                         CLSCTX_LOCAL_SERVER | CLSCTX_REMOTE_SERVER));
}

TEST(LightScribeInterfaces, MethodsSitAtTheirPositions)
{
    PositionDrive drive;
    for (int position = 1; position <= 19; ++position)
        EXPECT_EQ(CallSlot(static_cast<ILabelBurnDrive*>(&drive), position), position);
    PositionJob job;
    for (int position = 3; position <= 5; ++position)
        EXPECT_EQ(CallSlot(static_cast<ILabelBurnJob*>(&job), position), position);
}

TEST(LightScribeInterfaces, PresentOnlyWhenTheRegisteredServerFileExists)
{
    Unregister();
    EXPECT_FALSE(IsLabelBurnManagerPresent());
    ILabelBurnManager* manager = reinterpret_cast<ILabelBurnManager*>(1);
    CoInitialize(nullptr);
    EXPECT_EQ(CreateLabelBurnManager(&manager), REGDB_E_CLASSNOTREG);
    EXPECT_EQ(manager, nullptr);
    CoUninitialize();

    wchar_t self[MAX_PATH];
    GetModuleFileNameW(nullptr, self, MAX_PATH);
    Register(self);
    EXPECT_TRUE(IsLabelBurnManagerPresent());
    Register((std::wstring(L"\"") + self + L"\"").c_str());
    EXPECT_TRUE(IsLabelBurnManagerPresent());
    Register(L"C:\\nowhere\\LSPrintManager.dll");
    EXPECT_FALSE(IsLabelBurnManagerPresent());
    Register(L"");
    EXPECT_FALSE(IsLabelBurnManagerPresent());
    Unregister();
    EXPECT_FALSE(IsLabelBurnManagerPresent());
}
