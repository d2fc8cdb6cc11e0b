// The simulated print manager registered for the test program's run, settings files, label
// bitmaps and BMP files made in the tests.
#pragma once
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "framework/Wnd.h"
#include "output/Dib.h"
#include "output/LightScribeManager.h"
#include "support/TestProcess.h"

// Whether the print manager was registered before the program registered it.
extern bool g_lsInstalledBefore;

// Each test runs with COM started and a settings file of its own (LSPRINTMANAGER_SETTINGS).
class LightScribeTest : public testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // Writes the settings (8-bit text) and names them to the server.
    void UseSettings(const std::string& text);
    std::wstring BurnFolder() const { return m_folder.File(L"burnt\\"); }
    std::string BurnFolderLine() const;
    // A message-only window that collects posted messages.
    HWND Window();
    // Pumps messages until one of the given number comes (its wParam), or the time runs out.
    bool WaitForMessage(UINT message, WPARAM* wp, DWORD timeoutMs = 10000);

    qytest::TempFolder m_folder;
    CWnd m_window;
    bool m_comStarted = false;
};

// Two drives: E and F, both validating, disc present and label side down.
std::string TwoDrives(const std::string& extraForE = "", const std::string& extraForF = "");

struct Rgb {
    int r, g, b;
    bool operator==(const Rgb& o) const { return r == o.r && g == o.g && b == o.b; }
};
// A 24-bit bottom-up label of side x side: red top left, green top right, blue bottom left,
// white bottom right.
void FillQuadrants(CDib& dib, int side);
// Pixel of a 24- or 32-bit DIB, counted from the top.
Rgb DibPixel(const CDib& dib, int x, int y);
// Files of a folder matching the pattern.
std::vector<std::wstring> FilesIn(const std::wstring& folder, const wchar_t* pattern);
// A CDib as a BMP file.
void WriteDibFile(const std::wstring& path, const CDib& dib);
// Writes bytes to a file.
void WriteBytes(const std::wstring& path, const std::vector<BYTE>& bytes);
// A BMP file of the given header size, depth and height sign, pixels from a colour function.
std::vector<BYTE> MakeBmp(int headerSize, int width, int height, int bitCount, DWORD compression = BI_RGB,
                          WORD planes = 1);
