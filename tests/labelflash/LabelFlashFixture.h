// Settings files for the simulated driver library, label bitmaps and pixel reading.
#pragma once
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "output/LabelFlashDriver.h"
#include "support/TestProcess.h"

// Points the library at a settings file of the test's own (ZARN_SETTINGS) for its lifetime.
class LabelFlashTest : public testing::Test {
protected:
    void TearDown() override;
    // Writes the settings (8-bit text) and names them to the library.
    void UseSettings(const std::string& text);
    // Open and EnumDrives, both expected to succeed.
    void OpenDriver(CLabelFlashDriver& driver);
    // Settings text of a burn folder inside the test folder.
    std::string BurnFolderLine() const;
    std::wstring BurnFolder() const { return m_folder.File(L"burnt\\"); }

    qytest::TempFolder m_folder;
    int m_settingsFiles = 0;
};

// Two drives: E a LabelFlash drive, F a plain drive.
extern const char* const kTwoDrives;

struct Rgb {
    int r, g, b;
};
// A 32-bit DIB section of side x side whose quadrants are red (top left), green (top right),
// blue (bottom left) and black (bottom right).
HBITMAP MakeQuadrantLabel(int side);
// Pixel of a bitmap (any kind) as read back at 32 bits, counted from the top.
Rgb BitmapPixel(HBITMAP bitmap, int x, int y);
// A 24-bit BMP file decoded: pixels top-down; false when it is not one.
bool ReadBmp(const std::wstring& path, int& width, int& height, std::vector<Rgb>& pixels);
// Files in a folder matching the pattern.
std::vector<std::wstring> FilesIn(const std::wstring& folder, const wchar_t* pattern);

// Runs a copy of this test program from a folder of its own, with the library file given (or
// none beside it) and, when given, another Windows version reported to it; the copy runs only
// the tests of the filter. Its exit code (1000 and above: it could not be run).
DWORD RunChildCopy(const std::wstring& filter, const std::wstring& library, const std::wstring& version = L"");
// TRUE in such a copy.
bool IsChildCopy();
