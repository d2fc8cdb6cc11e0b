// Loading the driver library: entry points, unloading, and a program folder without it.
#include "labelflash/LabelFlashFixture.h"

namespace {

std::wstring NoUnloadLibrary()
{
    return qytest::BuildFolder() + L"testlibs\\ZarnNoUnload.dll";
}

// Runs a copy of this test program from a folder of its own with the library file given (or
// none), for the child test below; its exit code.
DWORD RunFromFolder(const std::wstring& library)
{
    qytest::TempFolder folder;
    wchar_t self[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, self, MAX_PATH);
    const std::wstring copy = folder.File(L"lfchild.exe");
    if (!CopyFileW(self, copy.c_str(), FALSE))
        return 1000;
    if (!library.empty() && !CopyFileW(library.c_str(), folder.File(L"Zarn.dll").c_str(), FALSE))
        return 1001;
    SetEnvironmentVariableW(L"LF_CHILD", L"1");
    qytest::TestProcess child;
    const bool started = child.Start(copy, {L"--gtest_filter=LabelFlashChild.*"});
    SetEnvironmentVariableW(L"LF_CHILD", nullptr);
    DWORD code = 1002;
    if (!started || !child.WaitForExit(60000, &code))
        return 1003;
    return code;
}

} // namespace

TEST(LabelFlashServer, LibraryWithoutUnloadEntryIsNotUsed)
{
    const std::wstring path = NoUnloadLibrary();
    ASSERT_NE(GetFileAttributesW(path.c_str()), INVALID_FILE_ATTRIBUTES);
    HRESULT hr = S_OK;
    CInprocServer server(path.c_str(), &hr);
    EXPECT_EQ(hr, E_FAIL);
    EXPECT_EQ(GetModuleHandleW(path.c_str()), nullptr); // unloaded at once
    void* object = reinterpret_cast<void*>(1);
    EXPECT_EQ(server.CreateInstance(CLSID_LabelFlashDevice, nullptr, IID_ILabelFlashDevice, &object), E_FAIL);
    EXPECT_EQ(object, nullptr);
}

TEST(LabelFlashServer, MissingLibraryFails)
{
    HRESULT hr = S_OK;
    CInprocServer server(L"C:\\no such folder\\Zarn.dll", &hr);
    EXPECT_EQ(hr, E_FAIL);
}

TEST(LabelFlashServer, LibraryIsFreedOnceItsObjectsAreGone)
{
    const std::wstring path = qytest::ProgramFolder() + L"Zarn.dll";
    {
        HRESULT hr = E_FAIL;
        CInprocServer server(path.c_str(), &hr);
        ASSERT_EQ(hr, S_OK);
        IUnknown* device = nullptr;
        EXPECT_EQ(server.CreateInstance(IID_ILabelFlashDrive, nullptr, IID_ILabelFlashDevice,
                                        reinterpret_cast<void**>(&device)),
                  CLASS_E_CLASSNOTAVAILABLE);
        ASSERT_EQ(server.CreateInstance(CLSID_LabelFlashDevice, nullptr, IID_ILabelFlashDevice,
                                        reinterpret_cast<void**>(&device)),
                  S_OK);
        ASSERT_NE(device, nullptr);
        device->Release();
        EXPECT_NE(GetModuleHandleW(path.c_str()), nullptr);
    }
    EXPECT_EQ(GetModuleHandleW(path.c_str()), nullptr);

    // The driver's own close frees it too.
    CLabelFlashDriver driver;
    ASSERT_EQ(driver.Open(), S_OK);
    EXPECT_NE(GetModuleHandleW(path.c_str()), nullptr);
    driver.Close();
    EXPECT_EQ(GetModuleHandleW(path.c_str()), nullptr);
    EXPECT_EQ(driver.EnumDrives(), E_POINTER);
}

TEST(LabelFlashServer, ProgramFolderWithoutUsableLibrary)
{
    EXPECT_EQ(RunFromFolder(L""), 0u);
    EXPECT_EQ(RunFromFolder(NoUnloadLibrary()), 0u);
}

// Runs only in the copies started above.
TEST(LabelFlashChild, OpenFailsAndNoDrivesAreListed)
{
    if (GetEnvironmentVariableW(L"LF_CHILD", nullptr, 0) == 0)
        GTEST_SKIP() << "runs in a copy of the program";
    CLabelFlashDriver driver;
    EXPECT_EQ(driver.Open(), E_FAIL);
    EXPECT_EQ(GetModuleHandleW(L"Zarn.dll"), nullptr);
    EXPECT_EQ(driver.EnumDrives(), E_POINTER);
    EXPECT_EQ(driver.GetDriveCount(), 0);
    EXPECT_EQ(driver.GetAllDriveCount(), 0);
}
