/*
 * Sets up the label-burning tests: it writes settings files, names them to the driver library
 * through ZARN_SETTINGS, and opens a CLabelFlashDriver with a four-colour label. After a burn,
 * LoadBurnt finds the picture, ReadBmp decodes it top-down and AtRadius picks pixels by disc
 * position for ExpectGrey. RunChildCopy starts a copy of the running program with LF_CHILD set,
 * which IsChildCopy detects there. Both variables belong to the whole process, so they are removed
 * again after use.
 */
#include "labelflash/LabelFlashFixture.h"

#include "base/SystemHelpers.h"

#include <cmath>
#include <cstdio>
#include <memory>

// Text appended to this constant falls into [Drive2], the last section, so keys for [Zarn] have to
// be placed elsewhere.
const char* const kTwoDrives =
    "[Zarn]\r\n"
    "BurnMilliseconds=600\r\n"
    "BurnFolder=burnt\r\n"
    "[Drive1]\r\n"
    "Letter=e\r\n"
    "Vendor=VANTOREL\r\n"
    "Product=LF-DVD RW 2000\r\n"
    "Revision=1.05\r\n"
    "Speeds=1200,1600,2000\r\n"
    "InnerRadius=23.5\r\n"
    "OuterRadius=58.0\r\n"
    "Status=2\r\n"
    "MediaValue=7\r\n"
    "[Drive2]\r\n"
    "Letter=F\r\n"
    "Vendor=GENERIC\r\n"
    "Product=DVD-ROM 16X\r\n"
    "Revision=0.9\r\n"
    "LabelFlash=0\r\n";

void LabelFlashTest::TearDown()
{
    SetEnvironmentVariableW(L"ZARN_SETTINGS", nullptr);
}

// The counter is raised first, giving Zarn1.ini, then Zarn2.ini. A failed ASSERT returns from this
// function alone; the calling test carries on.
void LabelFlashTest::UseSettings(const std::string& text)
{
    // A new name each time: the system's profile cache must not hand back an older file.
    const std::wstring path = m_folder.File(L"Zarn" + std::to_wstring(++m_settingsFiles) + L".ini");
    HANDLE h = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    DWORD written = 0;
    WriteFile(h, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
    CloseHandle(h);
    // Checked after the handle is closed, so a short write does not leave the file open.
    ASSERT_EQ(written, text.size());
    SetEnvironmentVariableW(L"ZARN_SETTINGS", path.c_str());
}

void LabelFlashTest::OpenDriver(CLabelFlashDriver& driver)
{
    // Open has to come first: without a loaded library EnumDrives returns E_POINTER.
    ASSERT_EQ(driver.Open(), S_OK);
    ASSERT_EQ(driver.EnumDrives(), S_OK);
}

void LabelFlashTest::OpenWithLabel(CLabelFlashDriver& driver, const std::string& settings, int side)
{
    UseSettings(settings);
    OpenDriver(driver);
    ASSERT_EQ(driver.SelectDrive(0), 0);
    ASSERT_EQ(driver.OpenDrive(), S_OK);
    HBITMAP label = MakeQuadrantLabel(side);
    ASSERT_NE(label, nullptr);
    // SetLabelBitmap nulls the handle it is passed, so a second variable is handed over and label
    // still names the bitmap for DeleteObject.
    HBITMAP handle = label;
    ASSERT_EQ(driver.SetLabelBitmap(nullptr, &handle), S_OK);
    EXPECT_EQ(handle, nullptr);
    DeleteObject(label); // the caller keeps its own bitmap
}

std::string LabelFlashTest::BurnFolderLine() const
{
    return "BurnFolder=burnt\r\n";
}

bool LabelFlashTest::LoadBurnt(BurntPicture& picture, std::wstring* note) const
{
    const auto files = FilesIn(BurnFolder(), L"E-*.bmp");
    // No picture and several pictures both fail, so a test cannot read the result of the wrong
    // burn.
    if (files.size() != 1)
        return false;
    // The four characters of ".bmp" are replaced: E-1.bmp gives E-1.ini.
    if (note)
        *note = files[0].substr(0, files[0].size() - 4) + L".ini";
    int height = 0;
    // The width lands in picture.side, which At uses as the row length; a picture that is not
    // square is refused.
    return ReadBmp(files[0], picture.side, height, picture.pixels) && height == picture.side;
}

const Rgb& BurntPicture::AtRadius(double mm, double degrees, double outerMm) const
{
    // With side 360 and outerMm 58, 45 mm is 139.7 pixels from the centre at 180: column 319 at 0
    // degrees, row 40 at 90 degrees. The sine is subtracted because rows count downwards. mm must
    // stay below outerMm, since at equality and 0 degrees the column would equal side.
    const double c = side / 2.0;
    const double r = mm / outerMm * c;
    const double a = degrees * 3.14159265358979 / 180.0;
    return At(int(c + r * std::cos(a)), int(c - r * std::sin(a)));
}

std::wstring NoteValue(const std::wstring& note, const wchar_t* key)
{
    wchar_t text[64] = {};
    // A missing file, section or key gives an empty string; values beyond 63 characters are cut.
    GetPrivateProfileStringW(L"Burn", key, L"", text, 64, note.c_str());
    return text;
}

void ExpectGrey(const Rgb& p, int grey, const char* where)
{
    EXPECT_NEAR(p.r, grey, 2) << where;
    EXPECT_NEAR(p.g, grey, 2) << where;
    EXPECT_NEAR(p.b, grey, 2) << where;
}

HBITMAP MakeQuadrantLabel(int side)
{
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIB32(nullptr, side, side, &bits);
    if (!bitmap)
        return nullptr;
    auto* pixels = static_cast<DWORD*>(bits);
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            // For an odd side the halves differ: side 5 gives two columns on the left and three on
            // the right.
            const bool left = x < side / 2;
            const bool top = y < side / 2;
            DWORD colour = 0x000000;
            if (top && left)
                colour = 0xFF0000;
            else if (top)
                colour = 0x00FF00;
            else if (left)
                colour = 0x0000FF;
            pixels[size_t(y) * side + x] = colour;
        }
    }
    GdiFlush();
    return bitmap;
}

Rgb BitmapPixel(HBITMAP bitmap, int x, int y)
{
    BITMAP bm = {};
    GetObjectW(bitmap, sizeof(bm), &bm);
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = bm.bmWidth;
    // A negative height requests top-down rows, so y needs no flipping; 32-bit rows have no
    // padding, so the width is also the stride.
    info.bmiHeader.biHeight = -bm.bmHeight;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    std::vector<DWORD> pixels(size_t(bm.bmWidth) * bm.bmHeight);
    HDC screen = GetDC(nullptr);
    GetDIBits(screen, bitmap, 0, bm.bmHeight, pixels.data(), &info, DIB_RGB_COLORS);
    ReleaseDC(nullptr, screen);
    const DWORD p = pixels[size_t(y) * bm.bmWidth + x];
    return {int((p >> 16) & 0xFF), int((p >> 8) & 0xFF), int(p & 0xFF)};
}

bool ReadBmp(const std::wstring& path, int& width, int& height, std::vector<Rgb>& pixels)
{
    FILE* f = _wfopen(path.c_str(), L"rb");
    if (!f)
        return false;
    BITMAPFILEHEADER file = {};
    BITMAPINFOHEADER info = {};
    // A positive height means rows stored bottom-up, the one order the loop below handles. width
    // and height stay untouched when a header is refused.
    bool ok = fread(&file, sizeof(file), 1, f) == 1 && fread(&info, sizeof(info), 1, f) == 1 &&
              file.bfType == 0x4D42 && info.biBitCount == 24 && info.biWidth > 0 && info.biHeight > 0;
    if (ok) {
        width = info.biWidth;
        height = info.biHeight;
        // BMP rows are padded to a multiple of four bytes: width 5 needs 15 bytes and takes 16.
        const int stride = (width * 3 + 3) & ~3;
        std::vector<BYTE> row(stride);
        pixels.assign(size_t(width) * height, Rgb{0, 0, 0});
        fseek(f, file.bfOffBits, SEEK_SET);
        for (int y = height - 1; ok && y >= 0; --y) {
            ok = fread(row.data(), stride, 1, f) == 1;
            // The file stores blue, green, red, hence the reversed indexes.
            for (int x = 0; ok && x < width; ++x)
                pixels[size_t(y) * width + x] = {row[x * 3 + 2], row[x * 3 + 1], row[x * 3]};
        }
    }
    fclose(f);
    return ok;
}

std::vector<std::wstring> FilesIn(const std::wstring& folder, const wchar_t* pattern)
{
    // Folder and pattern are simply joined, so the folder must end in a backslash. No match gives
    // an empty list.
    std::vector<std::wstring> files;
    WIN32_FIND_DATAW data;
    HANDLE find = FindFirstFileW((folder + pattern).c_str(), &data);
    if (find == INVALID_HANDLE_VALUE)
        return files;
    do
        files.push_back(folder + data.cFileName);
    while (FindNextFileW(find, &data));
    FindClose(find);
    return files;
}

DWORD RunChildCopy(const std::wstring& filter, const std::wstring& library, const std::wstring& version)
{
    qytest::TempFolder folder;
    wchar_t self[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, self, MAX_PATH);
    // The version override is registered under this file name, so "win98" runs as
    // lfchild_win98.exe.
    const std::wstring name = version.empty() ? L"lfchild.exe" : L"lfchild_" + version + L".exe";
    const std::wstring copy = folder.File(name);
    if (!CopyFileW(self, copy.c_str(), FALSE))
        return 1000;
    if (!library.empty() && !CopyFileW(library.c_str(), folder.File(L"Zarn.dll").c_str(), FALSE))
        return 1001;
    // Declared out here so that the override lasts until the child has exited.
    std::unique_ptr<qytest::ScopedWindowsVersion> scopedVersion;
    if (!version.empty()) {
        scopedVersion = std::make_unique<qytest::ScopedWindowsVersion>(name, version);
        if (!scopedVersion->Ok())
            return 1004;
    }
    // The child inherits the environment when it starts, so the variable is needed just around
    // Start. Left set, it would make IsChildCopy true in this process too.
    SetEnvironmentVariableW(L"LF_CHILD", L"1");
    qytest::TestProcess child;
    const bool started = child.Start(copy, {L"--gtest_filter=" + filter});
    SetEnvironmentVariableW(L"LF_CHILD", nullptr);
    DWORD code = 1002;
    if (!started || !child.WaitForExit(60000, &code))
        return 1003;
    return code;
}

bool IsChildCopy()
{
    // With no buffer the call returns the size needed, 2 for "1" with its terminator, or 0 when
    // the variable does not exist.
    return GetEnvironmentVariableW(L"LF_CHILD", nullptr, 0) != 0;
}
