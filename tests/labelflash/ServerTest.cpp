// Loading the driver library: entry points, unloading, and a program folder without it.
#include "labelflash/LabelFlashFixture.h"

namespace {

std::wstring NoUnloadLibrary()
{
    return qytest::BuildFolder() + L"testlibs\\ZarnNoUnload.dll";
}

} // namespace

TEST(LabelFlashServer, LibraryWithoutUnloadEntryIsNotUsed)
{
    const std::wstring path = NoUnloadLibrary();
    // A file that was never built would also end in E_FAIL, and the test would pass for the wrong
    // reason.
    ASSERT_NE(GetFileAttributesW(path.c_str()), INVALID_FILE_ATTRIBUTES);
    HRESULT hr = S_OK;
    CInprocServer server(path.c_str(), &hr);
    EXPECT_EQ(hr, E_FAIL);
    EXPECT_EQ(GetModuleHandleW(path.c_str()), nullptr); // unloaded at once
    // Starts as a non-null value so that the check below proves a failed CreateInstance clears it.
    void* object = reinterpret_cast<void*>(1);
    EXPECT_EQ(server.CreateInstance(CLSID_LabelFlashDevice, nullptr, IID_ILabelFlashDevice, &object), E_FAIL);
    EXPECT_EQ(object, nullptr);
}

TEST(LabelFlashServer, MissingLibraryFails)
{
    // Starts as success, so the failure code must come from the constructor.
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
        // An interface ID passed as the class ID: the library loads but has no such class.
        EXPECT_EQ(server.CreateInstance(IID_ILabelFlashDrive, nullptr, IID_ILabelFlashDevice,
                                        reinterpret_cast<void**>(&device)),
                  CLASS_E_CLASSNOTAVAILABLE);
        ASSERT_EQ(server.CreateInstance(CLSID_LabelFlashDevice, nullptr, IID_ILabelFlashDevice,
                                        reinterpret_cast<void**>(&device)),
                  S_OK);
        ASSERT_NE(device, nullptr);
        device->Release();
        // Releasing the last object does not unload the library by itself; it stays until the
        // server goes out of scope.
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
    // First a folder with no library at all, then one where the library without an unload entry is
    // copied in as Zarn.dll. Exit code 0 means no test failed in the copy.
    EXPECT_EQ(RunChildCopy(L"LabelFlashChild.*", L""), 0u);
    EXPECT_EQ(RunChildCopy(L"LabelFlashChild.*", NoUnloadLibrary()), 0u);
}

// Runs only in the copies started above.
TEST(LabelFlashChild, OpenFailsAndNoDrivesAreListed)
{
    // An ordinary run has a usable Zarn.dll in its program folder, so Open would succeed there.
    if (!IsChildCopy())
        GTEST_SKIP() << "runs in a copy of the program";
    CLabelFlashDriver driver;
    EXPECT_EQ(driver.Open(), E_FAIL);
    EXPECT_EQ(GetModuleHandleW(L"Zarn.dll"), nullptr);
    EXPECT_EQ(driver.EnumDrives(), E_POINTER);
    EXPECT_EQ(driver.GetDriveCount(), 0);
    EXPECT_EQ(driver.GetAllDriveCount(), 0);
}
