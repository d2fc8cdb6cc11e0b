// Settings files for the simulated driver library, label bitmaps and pixel reading.
#pragma once
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "output/LabelFlashDriver.h"
#include "support/TestProcess.h"

struct Rgb {
    int r, g, b;
};
// The grey picture the simulated library keeps of a burnt disc.
struct BurntPicture {
    int side = 0;
    std::vector<Rgb> pixels;
    const Rgb& At(int x, int y) const { return pixels[size_t(y) * side + x]; }
    // The pixel at a radius (mm) and angle (degrees, counter-clockwise from the right).
    const Rgb& AtRadius(double mm, double degrees, double outerMm) const;
};
// A value of the note kept beside a burnt picture.
std::wstring NoteValue(const std::wstring& note, const wchar_t* key);
void ExpectGrey(const Rgb& p, int grey, const char* where);

// Points the library at a settings file of the test's own (ZARN_SETTINGS) for its lifetime.
class LabelFlashTest : public testing::Test {
protected:
    void TearDown() override;
    // Writes the settings (8-bit text) and names them to the library.
    void UseSettings(const std::string& text);
    // Open and EnumDrives, both expected to succeed.
    void OpenDriver(CLabelFlashDriver& driver);
    // With these settings: the driver opened on its first LabelFlash drive and handed a quadrant
    // label (MakeQuadrantLabel) of the side, whose bitmap the caller does not keep.
    void OpenWithLabel(CLabelFlashDriver& driver, const std::string& settings, int side);
    // Settings text of a burn folder inside the test folder.
    std::string BurnFolderLine() const;
    std::wstring BurnFolder() const { return m_folder.File(L"burnt\\"); }
    // The one picture burnt on drive E, with the path of its note when asked.
    bool LoadBurnt(BurntPicture& picture, std::wstring* note = nullptr) const;

    qytest::TempFolder m_folder;
    int m_settingsFiles = 0;
};

// Two drives: E a LabelFlash drive, F a plain drive.
extern const char* const kTwoDrives;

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
