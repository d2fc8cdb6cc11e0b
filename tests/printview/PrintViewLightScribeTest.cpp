// Print on a LightScribe disc: the label handed to the LightScribe manager and its print dialog,
// over the simulated print manager registered for the test.
#include "PrintViewFixture.h"

#include <atomic>
#include <cstdlib>
#include <thread>

#include "output/LightScribeManager.h"
#include "output/LightScribeServer.h"
#include "project/QuilloryDoc.h"

namespace printview {
namespace {

using RegisterFn = HRESULT(STDAPICALLTYPE*)();

// The count of 2 and the letter E of the first drive are used again in the test below.
const char kTwoDrives[] =
    "[Manager]\r\nDrives=2\r\n"
    "[Drive0]\r\nPath=E:\\\r\nDisplayName=Lumen DVD LS-1\r\nInfoText1=Lumen\r\nInfoText2=1.02\r\nNumber=7\r\n"
    "[Drive1]\r\nPath=F:\\\r\nDisplayName=Lumen DVD LS-2\r\nInfoText1=Lumen\r\nInfoText2=2.00\r\n";

// Registers the simulated print manager for one test. Registration and settings come before the
// base SetUp, so they are in place when the frame and document are created; the base TearDown
// comes before unregistering, so the document and its LightScribe manager are gone by then.
class LightScribePrintTest : public PrintViewTest {
protected:
    void SetUp() override
    {
        m_server = LoadLibraryW((qytest::ProgramFolder() + L"LSPrintManager.dll").c_str());
        ASSERT_NE(m_server, nullptr);
        auto reg = reinterpret_cast<RegisterFn>(GetProcAddress(m_server, "DllRegisterServer"));
        ASSERT_NE(reg, nullptr);
        ASSERT_EQ(S_OK, reg());
        UseSettingsFile(L"LSPRINTMANAGER_SETTINGS", L"LsManager.ini", kTwoDrives);
        PrintViewTest::SetUp();
    }
    void TearDown() override
    {
        PrintViewTest::TearDown();
        // Null when loading failed in SetUp; there is then nothing to unregister.
        if (m_server) {
            if (auto unreg = reinterpret_cast<RegisterFn>(GetProcAddress(m_server, "DllUnregisterServer")))
                unreg();
            // Fails if the registration would outlive the test.
            EXPECT_FALSE(IsLabelBurnManagerPresent());
        }
    }

    HMODULE m_server = nullptr;
};

} // namespace

TEST_F(LightScribePrintTest, PrintOpensTheDialogWithTheLabelAndADriveChangeEndsIt)
{
    CLightScribeManager& manager = m_doc->m_LightScribe;
    int count = 0;
    ASSERT_EQ(S_OK, manager.EnumDrives(&count));
    ASSERT_EQ(2, count);
    // If the drive cannot be selected, it is set directly, with the letter from its path in the
    // settings.
    if (!manager.SelectDrive(0))
        manager.SetCurrentDrive(0, 'E');
    m_doc->m_nLabelKind = kLightScribeDisc;
    EnterPrintStep();
    CPrintView* view = View();

    // While the dialog is up, the drive goes away.
    std::atomic<bool> seen{false};
    // Atomic because the watcher writes while the test's thread is running; seen is also polled by
    // the loop below.
    std::atomic<bool> open{false};
    // A separate thread looks for the dialog, so the drive change can be sent even if PressPrint
    // does not return while the dialog is up.
    std::thread watcher([&] {
        qytest::WindowQuery query;
        query.title = L"Burn LightScribe Label";
        query.processId = GetCurrentProcessId();
        if (qytest::WaitForWindow(query, 20000)) {
            seen = true;
            Sleep(200);
            open = view->GetOpenLightScribeDialog() != nullptr;
            // Posted, not sent: the view handles it on its own thread when that thread next takes
            // messages.
            PostMessageW(view->m_hWnd, WM_DRIVE_CHANGED, 0, 0);
        }
    });
    PressPrint(0);
    const DWORD start = GetTickCount();
    // PressPrint waits for no boxes and may return before the dialog is up. Pumping lets this
    // thread go on serving its windows; a bare join here could keep the dialog from ever
    // appearing.
    while (!seen && GetTickCount() - start < 20000)
        Pump(50);
    watcher.join();
    // The drive change may still be in the queue after the join; this lets the view handle it and
    // close the dialog before the checks.
    Pump(200);
    EXPECT_TRUE(seen);
    EXPECT_TRUE(open);
    EXPECT_EQ(nullptr, view->GetOpenLightScribeDialog());

    // The label the dialog burns is the document's, as its layout draws it at that size.
    const CDib* label = manager.GetLabelBitmap();
    ASSERT_NE(label, nullptr);
    HBITMAP bitmap = label->GetBitmap();
    ASSERT_NE(bitmap, nullptr);
    BITMAP bm = {};
    ASSERT_TRUE(GetObjectW(bitmap, sizeof(bm), &bm));
    HDC screen = GetDC(nullptr);
    HDC handed = CreateCompatibleDC(screen);
    HDC drawn = CreateCompatibleDC(screen);
    // Made from the screen's DC: a bitmap made to match a new memory DC would be monochrome.
    HBITMAP own = CreateCompatibleBitmap(screen, bm.bmWidth, bm.bmHeight);
    HGDIOBJ oldHanded = SelectObject(handed, bitmap);
    HGDIOBJ oldDrawn = SelectObject(drawn, own);
    ASSERT_TRUE(m_doc->m_Layout.Draw(drawn, RECT{0, 0, bm.bmWidth, bm.bmHeight}, FALSE, TRUE));
    int differing = 0, dark = 0;
    // Compares 39 points along the middle row, leaving out both edges; a width of 400 gives x =
    // 10, 20, up to 390. A difference of up to 8 per channel is let through.
    for (int i = 1; i < 40; ++i) {
        const int x = bm.bmWidth * i / 40;
        const COLORREF a = GetPixel(handed, x, bm.bmHeight / 2);
        const COLORREF b = GetPixel(drawn, x, bm.bmHeight / 2);
        if (std::abs(GetRValue(a) - GetRValue(b)) > 8 || std::abs(GetGValue(a) - GetGValue(b)) > 8 ||
            std::abs(GetBValue(a) - GetBValue(b)) > 8)
            ++differing;
        // The label's red is 32, well below 128, while white has 255. Without this count, two
        // equally blank white pictures would pass the comparison.
        if (GetRValue(a) < 128)
            ++dark;
    }
    // The old bitmaps go back first, since GDI does not delete a bitmap still selected into a DC.
    // Only own is deleted; the other bitmap belongs to the manager's label.
    SelectObject(handed, oldHanded);
    SelectObject(drawn, oldDrawn);
    DeleteObject(own);
    DeleteDC(handed);
    DeleteDC(drawn);
    ReleaseDC(nullptr, screen);
    EXPECT_EQ(0, differing);
    EXPECT_GT(dark, 0); // not an empty picture
}

} // namespace printview
