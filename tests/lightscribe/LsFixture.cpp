/*
 * Prepares the test machine at two levels. A global environment registers the COM server DLL
 * before the first test and unregisters it after the last, while the fixture starts COM and sets
 * the settings variable for each test and undoes both afterwards. The bitmap helpers place colours
 * and row numbers so that a flipped row order or swapped channel shows up when DibPixel reads them
 * back. Settings text and BMP files alike reach the disk through WriteBytes.
 */
#include "lightscribe/LsFixture.h"

#include <objbase.h>

#include <cstring>

#include "output/LightScribeServer.h"

bool g_lsInstalledBefore = false;

namespace {

using RegisterFn = HRESULT(STDAPICALLTYPE*)();

// Registers the server in the prefix for the run and removes it at the end, so the other test
// programs see a machine without LightScribe.
class ServerRegistration : public testing::Environment {
public:
    void SetUp() override
    {
        // Must come before DllRegisterServer, after which the answer would no longer tell the
        // earlier state.
        g_lsInstalledBefore = IsLabelBurnManagerPresent() != FALSE;
        m_module = LoadLibraryW((qytest::ProgramFolder() + L"LSPrintManager.dll").c_str());
        ASSERT_NE(m_module, nullptr);
        auto reg = reinterpret_cast<RegisterFn>(GetProcAddress(m_module, "DllRegisterServer"));
        ASSERT_NE(reg, nullptr);
        ASSERT_EQ(reg(), S_OK);
    }
    void TearDown() override
    {
        // Google Test runs TearDown even after a fatal failure in SetUp, so the DLL may not have
        // been loaded.
        if (!m_module)
            return;
        auto unreg = reinterpret_cast<RegisterFn>(GetProcAddress(m_module, "DllUnregisterServer"));
        if (unreg) {
            EXPECT_EQ(unreg(), S_OK);
        }
        EXPECT_FALSE(IsLabelBurnManagerPresent());
    }

private:
    HMODULE m_module = nullptr;
};

// Runs during static initialization, so the environment is known before the tests start. Google
// Test takes ownership of the object; it must not be deleted here.
testing::Environment* const g_registration = testing::AddGlobalTestEnvironment(new ServerRegistration);

} // namespace

void LightScribeTest::SetUp()
{
    // S_FALSE, for COM already started on this thread, counts as success and also needs its own
    // CoUninitialize; a failed call must not be balanced.
    m_comStarted = SUCCEEDED(CoInitialize(nullptr));
    // No settings: the server's default, no drives.
    SetEnvironmentVariableW(L"LSPRINTMANAGER_SETTINGS", m_folder.File(L"none.ini").c_str());
    CreateDirectoryW(BurnFolder().c_str(), nullptr);
}

void LightScribeTest::TearDown()
{
    if (m_window.GetSafeHwnd())
        m_window.DestroyWindow();
    // Removes the variable, which belongs to the whole process, so the next test does not inherit
    // this path.
    SetEnvironmentVariableW(L"LSPRINTMANAGER_SETTINGS", nullptr);
    if (m_comStarted)
        CoUninitialize();
}

// A second call in one test replaces the file, so the settings do not add up.
void LightScribeTest::UseSettings(const std::string& text)
{
    const std::wstring path = m_folder.File(L"LSPrintManager.ini");
    WriteBytes(path, std::vector<BYTE>(text.begin(), text.end()));
    SetEnvironmentVariableW(L"LSPRINTMANAGER_SETTINGS", path.c_str());
}

std::string LightScribeTest::BurnFolderLine() const
{
    return "BurnFolder=" + qytest::ToUtf8(BurnFolder()) + "\r\n";
}

// Creates the window on the first call and returns the same handle afterwards. SetOwnerWindow can
// take m_window earlier, but the handle must exist before a result is posted to it.
HWND LightScribeTest::Window()
{
    if (!m_window.GetSafeHwnd())
        m_window.CreateEx(0, CWnd::DefaultClassName(), L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr);
    return m_window.GetSafeHwnd();
}

bool LightScribeTest::WaitForMessage(UINT message, WPARAM* wp, DWORD timeoutMs)
{
    const DWORD start = GetTickCount();
    MSG msg;
    // The unsigned difference stays right when the tick count wraps: from 0xFFFFFFF0 to 0x10 it
    // gives 32 ms.
    while (GetTickCount() - start < timeoutMs) {
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            // The awaited message is taken from the queue and not dispatched, so the window
            // procedure does not see it. The window it was posted to is not compared.
            if (msg.message == message) {
                if (wp)
                    *wp = msg.wParam;
                return true;
            }
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
        // Sleeps until input arrives, but at most 20 ms, so the time limit is checked again even
        // on an empty queue.
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
    }
    return false;
}

// The extra lines land at the end of their drive's section. Text for E must end with a line break,
// or the [Drive1] heading would be joined to it.
std::string TwoDrives(const std::string& extraForE, const std::string& extraForF)
{
    return "[Manager]\r\nDrives=2\r\n"
           "[Drive0]\r\nPath=E:\\\r\nDisplayName=Lumen DVD LS-1\r\nInfoText1=Lumen\r\nInfoText2=1.02\r\nNumber=7\r\n" +
           extraForE +
           "[Drive1]\r\nPath=F:\\\r\nDisplayName=Lumen DVD LS-2\r\nInfoText1=Lumen\r\nInfoText2=2.00\r\n" + extraForF;
}

void FillQuadrants(CDib& dib, int side)
{
    // A failed assertion leaves only this helper; the calling test goes on.
    ASSERT_TRUE(dib.Create(side, side, 24));
    BYTE* bits = const_cast<BYTE*>(dib.GetBits());
    for (int y = 0; y < side; ++y) {
        // Bottom-up: row 0 of the memory is the bottom of the picture.
        const int top = side - 1 - y;
        BYTE* row = bits + static_cast<size_t>(y) * dib.GetStride();
        for (int x = 0; x < side; ++x) {
            Rgb c;
            if (top < side / 2)
                c = x < side / 2 ? Rgb{255, 0, 0} : Rgb{0, 255, 0};
            else
                c = x < side / 2 ? Rgb{0, 0, 255} : Rgb{255, 255, 255};
            // Pixels are stored blue, green, red.
            row[x * 3] = static_cast<BYTE>(c.b);
            row[x * 3 + 1] = static_cast<BYTE>(c.g);
            row[x * 3 + 2] = static_cast<BYTE>(c.r);
        }
    }
}

Rgb DibPixel(const CDib& dib, int x, int y)
{
    // With a height of 20, y = 2 is memory row 17; with -20 it is row 2.
    const int row = dib.GetHeight() > 0 ? dib.GetAbsHeight() - 1 - y : y;
    const BYTE* p = dib.GetBits() + static_cast<size_t>(row) * dib.GetStride() + x * (dib.GetBitsPerPixel() / 8);
    return Rgb{p[2], p[1], p[0]};
}

// The folder must end with a backslash, since the pattern and names are appended directly. No
// match gives an empty list, and the order is the file system's.
std::vector<std::wstring> FilesIn(const std::wstring& folder, const wchar_t* pattern)
{
    std::vector<std::wstring> files;
    WIN32_FIND_DATAW data;
    HANDLE find = FindFirstFileW((folder + pattern).c_str(), &data);
    if (find == INVALID_HANDLE_VALUE)
        return files;
    do {
        if (!(data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
            files.push_back(folder + data.cFileName);
    } while (FindNextFileW(find, &data));
    FindClose(find);
    return files;
}

void WriteBytes(const std::wstring& path, const std::vector<BYTE>& bytes)
{
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    DWORD done = 0;
    WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &done, nullptr);
    CloseHandle(file);
    // Compared after the handle is closed, so a short write does not leave the file open.
    ASSERT_EQ(done, bytes.size());
}

std::vector<BYTE> MakeBmp(int headerSize, int width, int height, int bitCount, DWORD compression, WORD planes)
{
    const int absHeight = height < 0 ? -height : height;
    const int stride = CDibSection::StrideOf(width, bitCount);
    // The zero fill covers row padding and header bytes past the first 40. For 2 x 2 at 24 bits
    // the size is 14 + 40 + 2 * 8 = 70. The header size must be at least 40, as that much is
    // copied below.
    std::vector<BYTE> bytes(14 + headerSize + static_cast<size_t>(stride) * absHeight, 0);
    BITMAPFILEHEADER file = {};
    file.bfType = 0x4D42;
    file.bfOffBits = 14 + headerSize;
    file.bfSize = static_cast<DWORD>(bytes.size());
    std::memcpy(bytes.data(), &file, 14);
    BITMAPINFOHEADER info = {};
    info.biSize = headerSize;
    info.biWidth = width;
    info.biHeight = height;
    info.biPlanes = planes;
    info.biBitCount = static_cast<WORD>(bitCount);
    info.biCompression = compression;
    std::memcpy(bytes.data() + 14, &info, sizeof(info));
    // Row i in the file: its first pixel's blue byte holds the row's number.
    for (int i = 0; i < absHeight; ++i)
        bytes[14 + headerSize + static_cast<size_t>(i) * stride] = static_cast<BYTE>(i + 1);
    return bytes;
}

void WriteDibFile(const std::wstring& path, const CDib& dib)
{
    std::vector<BYTE> bytes(14 + 40);
    // The vector still holds only the 54 header bytes here, so adding the image size gives the
    // whole file; after the resize it would be counted twice.
    BITMAPFILEHEADER file = {0x4D42, static_cast<DWORD>(bytes.size() + dib.GetImageSize()), 0, 0, 54};
    std::memcpy(bytes.data(), &file, 14);
    // Copies 40 bytes and no colour table, which suits a 24-bit section with a plain
    // BITMAPINFOHEADER.
    std::memcpy(bytes.data() + 14, dib.GetInfo(), 40);
    bytes.resize(bytes.size() + dib.GetImageSize());
    std::memcpy(bytes.data() + 54, dib.GetBits(), dib.GetImageSize());
    WriteBytes(path, bytes);
}
