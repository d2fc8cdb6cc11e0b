// The language resource library as the program's resources, the program folder as data folder
// (its skin pictures), GDI+ and plain interface metrics for the dialog tests.
#pragma once
#include <windows.h>

#include <commctrl.h>

#include <gtest/gtest.h>

#include <string>

namespace layouttest {

class LayoutDialogFixture : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    HMODULE m_resources = nullptr;
    std::wstring m_oldDataFolder;
    bool m_gdiplus = false;
};

// Solid 110 x 110 thumbnails, one per colour, in a new image list the caller destroys.
HIMAGELIST MakeThumbnails(const COLORREF* colours, int count);

} // namespace layouttest
