// Run with Wine reporting Windows XP (5.1.2600, Service Pack 3).
#include "base/SystemHelpers.h"

#include <gtest/gtest.h>

TEST(WindowsXp, VersionTestsSeeXp)
{
    EXPECT_TRUE(IsWindowsXP());
    EXPECT_FALSE(IsWindowsVista());
    EXPECT_FALSE(IsWindows7());
}

TEST(WindowsXp, NamesTakeTheGlobalPrefix)
{
    EXPECT_TRUE(UsesGlobalNamespace());
    // What start-up does with it: the instance mutex in the global namespace.
    const std::wstring name = std::wstring(UsesGlobalNamespace() ? L"Global\\" : L"") + L"Vantorel_Quillory_xp_test";
    HANDLE mutex = CreateMutexW(nullptr, FALSE, name.c_str());
    ASSERT_NE(nullptr, mutex);
    EXPECT_NE(ERROR_ALREADY_EXISTS, GetLastError());
    CloseHandle(mutex);
}

TEST(WindowsXp, OsNameNamesXpAndItsServicePack)
{
    std::wstring name;
    GetOSVersionName(name);
    EXPECT_EQ(L"Microsoft Windows XP Professional Service Pack 3", name);
}
