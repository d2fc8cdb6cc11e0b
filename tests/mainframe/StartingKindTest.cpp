// The kind a new job starts with follows the burners the machine has: a LabelFlash drive of the
// simulated driver library makes it a LabelFlash disc, plain drives leave the disc label.
#include "MainFrameSupport.h"

#include <gtest/gtest.h>

#include "support/TestFiles.h"
#include "support/TestProcess.h"

namespace {

struct DriveCase {
    const char* labelFlash; // the drive's LabelFlash setting
    int kind;
};

class StartingKindTest : public testing::TestWithParam<DriveCase> {
protected:
    void TearDown() override { SetEnvironmentVariableW(L"ZARN_SETTINGS", nullptr); }
    qytest::TempFolder m_folder;
};

TEST_P(StartingKindTest, NewJobStartsWithTheBurnerKind)
{
    const std::wstring settings = m_folder.File(L"Zarn.ini");
    qytest::WriteFileBytes(settings, std::string("[Drive1]\r\nLetter=E\r\nVendor=VANTOREL\r\nProduct=LF-DVD RW 2000\r\n"
                                                 "LabelFlash=") + GetParam().labelFlash + "\r\n");
    SetEnvironmentVariableW(L"ZARN_SETTINGS", settings.c_str());
    FrameHarness harness;
    ASSERT_TRUE(harness.Ok());
    EXPECT_EQ(GetParam().kind, harness.Doc()->m_nLabelKind);
    EXPECT_EQ(1, harness.Doc()->m_nStep);
}

INSTANTIATE_TEST_SUITE_P(Drives, StartingKindTest,
                         testing::Values(DriveCase{"1", kLabelFlashDisc}, DriveCase{"0", kDiscLabel}));

} // namespace
