// Every step of the wizard for each label kind and every dialog the program shows, in display
// modes 1 and 2 and in English and German, looked at as a reader would: each screenshot is
// written to the build folder ("screens\<language>-<mode>\") and checked for texts that are there,
// readable against what lies behind them and not cut, and for controls that neither overlap nor
// stick out of their windows. A contact sheet per language and mode is made from the shots.
//
// Wine reads the screen's resolution when a process starts, so each language and mode runs in a
// program of its own that this one starts (96 dpi for mode 1, 144 for mode 2).
#include "../mainframe/MainFrameSupport.h"
#include "ModalScript.h"
#include "ScreenCheck.h"

#include "base/SystemHelpers.h"
#include "framework/WinApp.h"
#include "output/BurnWizardIds.h"
#include "output/LabelFlashDriver.h"
#include "output/LightScribeManager.h"
#include "output/PrintProgressDlg.h"
#include "output/PrintView.h"
#include "project/QuilloryDoc.h"
#include "shell/BaseStepView.h"
#include "shell/Resource.h"
#include "shell/WizardStep.h"
#include "support/ScreenDpi.h"
#include "support/TestFiles.h"
#include "support/TestPrinter.h"
#include "support/TestProcess.h"
#include "uikit/ErrorMessageDlg.h"
#include "uikit/SkinEnvironment.h"
#include "uikit/ReportCtrl.h"
#include "views/ChooseObjectView.h"
#include "views/EditTrackView.h"
#include "views/KindViewIds.h"
#include "views/LayoutView.h"
#include "views/LayoutViewIds.h"

#include <commctrl.h>
#include <shlobj.h>

#include <gtest/gtest.h>

#include <cwchar>
#include <string>
#include <vector>

using namespace screens;

namespace {

constexpr wchar_t kLanguageVariable[] = L"QY_RESOURCE_LANGUAGE";
constexpr wchar_t kFolderVariable[] = L"QY_SCREENS_FOLDER";
constexpr DWORD kRunTimeoutMs = 600000;

std::wstring Variable(const wchar_t* name)
{
    wchar_t value[MAX_PATH] = {};
    const DWORD got = GetEnvironmentVariableW(name, value, MAX_PATH);
    return got > 0 && got < MAX_PATH ? value : L"";
}

std::wstring ShotsFolder(const std::wstring& language, int mode)
{
    std::wstring build = qytest::BuildFolder();
    if (build.empty())
        build = qytest::ProgramFolder() + L"..\\";
    return build + L"screens\\" + language + L"-" + std::to_wstring(mode) + L"\\";
}

// Runs the walk in a program of its own on a screen of the mode's resolution.
void RunWalk(const std::wstring& language, int mode)
{
    const std::wstring folder = ShotsFolder(language, mode);
    SHCreateDirectoryExW(nullptr, folder.c_str(), nullptr);
    // Last run's shots go; the sheet shows this run's.
    WIN32_FIND_DATAW found;
    HANDLE find = FindFirstFileW((folder + L"*.png").c_str(), &found);
    if (find != INVALID_HANDLE_VALUE) {
        do
            DeleteFileW((folder + found.cFileName).c_str());
        while (FindNextFileW(find, &found));
        FindClose(find);
    }
    qytest::ScopedScreenDpi screen(mode == 2 ? 144 : 96);
    ASSERT_TRUE(screen.Ok());
    SetEnvironmentVariableW(kLanguageVariable, language.c_str());
    SetEnvironmentVariableW(kFolderVariable, folder.c_str());
    const int rc = qytest::RunThisProgram(
        {L"--gtest_filter=ScreenWalk.DISABLED_EveryStepAndDialog", L"--gtest_also_run_disabled_tests"}, kRunTimeoutMs);
    SetEnvironmentVariableW(kLanguageVariable, nullptr);
    SetEnvironmentVariableW(kFolderVariable, nullptr);
    EXPECT_EQ(0, rc) << qytest::ToUtf8(language) << " in display mode " << mode;

    // The contact sheet: every shot, in the order taken, with its name under it.
    const std::string unixFolder = qytest::ToUnixPath(folder);
    const std::string sheet = unixFolder + "../contact-" + qytest::ToUtf8(language) + "-" + std::to_string(mode) + ".png";
    // Small shots (dialogs) keep their size; 256 colours keep the sheet small enough to commit.
    // ImageMagick aborted now and then on a loaded machine: one thread each, and what it says is kept.
    std::string said;
    EXPECT_EQ(0, qytest::RunUnixCommand({"/bin/sh", "-c",
                                         "exec 2>&1; cd '" + unixFolder + "' && montage -limit thread 1 "
                                         "-background '#202020' -fill white "
                                         "-pointsize 13 -label '%t' $(ls *.png | sort) -geometry '380x320>+6+6' "
                                         "-tile 6x '" + sheet + ".full.png' && convert -limit thread 1 '" + sheet +
                                         ".full.png' -colors 255 PNG8:'" + sheet + "' && rm -f '" + sheet +
                                         ".full.png'"},
                                        &said, 300000))
        << "the contact sheet: " << said;
}

} // namespace

TEST(Screens, EnglishInDisplayMode1)
{
    RunWalk(L"ENU", 1);
}

TEST(Screens, GermanInDisplayMode1)
{
    RunWalk(L"DEU", 1);
}

TEST(Screens, EnglishInDisplayMode2)
{
    RunWalk(L"ENU", 2);
}

TEST(Screens, GermanInDisplayMode2)
{
    RunWalk(L"DEU", 2);
}

// ---- The walk, run in the program started above.

namespace {

// The label kinds in the chooser's order, with their buttons and captions.
struct KindEntry {
    int kind;
    UINT button;
    UINT caption;
    const wchar_t* name;
};
const KindEntry kKinds[] = {
    {kDiscLabel, IDC_KIND_DISC_LABEL, IDC_KIND_DISC_LABEL_TEXT, L"disc"},
    {kMiniDiscLabel, IDC_KIND_MINI_DISC_LABEL, IDC_KIND_MINI_DISC_LABEL_TEXT, L"minidisc"},
    {kFrontCover, IDC_KIND_FRONT_COVER, IDC_KIND_FRONT_COVER_TEXT, L"front"},
    {kRearCover, IDC_KIND_REAR_COVER, IDC_KIND_REAR_COVER_TEXT, L"rear"},
    {kInlay, IDC_KIND_INLAY, IDC_KIND_INLAY_TEXT, L"inlay"},
    {kLightScribeDisc, IDC_KIND_LIGHTSCRIBE, IDC_KIND_LIGHTSCRIBE_TEXT, L"lightscribe"},
    {kLabelFlashDisc, IDC_KIND_LABELFLASH, IDC_KIND_LABELFLASH_TEXT, L"labelflash"},
};
const wchar_t* const kStepNames[] = {L"1-kind", L"2-tracks", L"3-layout", L"4-print"};

// The burners the simulated libraries offer: LightScribe drives E (burns) and F (fails halfway),
// LabelFlash drive G; the LabelFlash driver also knows E and F, as the LightScribe burn needs.
class Burners {
public:
    Burners()
    {
        const std::wstring burnt = m_folder.File(L"burnt");
        CreateDirectoryW(burnt.c_str(), nullptr);
        const std::string folder = qytest::ToUtf8(burnt);
        qytest::WriteFileBytes(m_folder.File(L"LSPrintManager.ini"),
                               "[Manager]\r\nDrives=2\r\n"
                               "[Drive0]\r\nPath=E:\\\r\nDisplayName=Lumen DVD LS-1\r\nInfoText1=Lumen\r\n"
                               "InfoText2=1.02\r\nNumber=7\r\nSteps=4\r\nStepDelay=700\r\nMediaDelay=1500\r\nBurnFolder=" +
                                   folder + "\r\n"
                               "[Drive1]\r\nPath=F:\\\r\nDisplayName=Lumen DVD LS-2\r\nInfoText1=Lumen\r\n"
                               "InfoText2=2.00\r\nSteps=4\r\nStepDelay=300\r\nPrintError=0x80004005\r\n"
                               "FailAtPercent=50\r\nBurnFolder=" + folder + "\r\n");
        qytest::WriteFileBytes(m_folder.File(L"Zarn.ini"),
                               "[Zarn]\r\nBurnMilliseconds=2500\r\nBurnFolder=" + folder + "\r\n"
                               "[DriveE]\r\nLetter=E\r\nLabelFlash=0\r\n[DriveF]\r\nLetter=F\r\nLabelFlash=0\r\n"
                               "[DriveG]\r\nLetter=G\r\nVendor=VANTOREL\r\nProduct=LF-DVD RW 2000\r\nRevision=1.0\r\n"
                               "LabelFlash=1\r\n"
                               "[DriveH]\r\nLetter=H\r\nVendor=VANTOREL\r\nProduct=LF-DVD RW 2100\r\nRevision=1.1\r\n"
                               "LabelFlash=1\r\nFailResult=0x80004005\r\nFailAtPercent=50\r\n");
        SetEnvironmentVariableW(L"LSPRINTMANAGER_SETTINGS", m_folder.File(L"LSPrintManager.ini").c_str());
        SetEnvironmentVariableW(L"ZARN_SETTINGS", m_folder.File(L"Zarn.ini").c_str());
        // The LightScribe server is found once registered (a Wine of this program's own).
        m_server = LoadLibraryW((qytest::ProgramFolder() + L"LSPrintManager.dll").c_str());
        using RegisterFn = HRESULT(STDAPICALLTYPE*)();
        if (auto reg = m_server ? reinterpret_cast<RegisterFn>(GetProcAddress(m_server, "DllRegisterServer")) : nullptr)
            m_registered = SUCCEEDED(reg());
    }
    ~Burners()
    {
        SetEnvironmentVariableW(L"LSPRINTMANAGER_SETTINGS", nullptr);
        SetEnvironmentVariableW(L"ZARN_SETTINGS", nullptr);
    }
    bool Ok() const { return m_registered; }

private:
    qytest::TempFolder m_folder;
    HMODULE m_server = nullptr;
    bool m_registered = false;
};

class Walk {
public:
    Walk(FrameHarness& harness, std::wstring folder) : m_harness(harness), m_folder(std::move(folder)) {}

    CQuilloryMainFrm* Frame() const { return m_harness.Frame(); }
    CQuilloryDoc* Doc() const { return m_harness.Doc(); }
    CBaseStepView* View(int step) const { return Frame()->GetStep(step)->GetView(); }

    std::wstring Name(const std::wstring& what)
    {
        wchar_t number[8];
        swprintf(number, 8, L"%02d", ++m_shots);
        return std::wstring(number) + L"-" + what;
    }

    // The main window with what its views draw themselves.
    void ShootFrame(const std::wstring& what)
    {
        ::SetForegroundWindow(Frame()->m_hWnd);
        Settle(Frame()->m_hWnd);
        CheckScreen(Frame()->m_hWnd, m_folder, Name(what), ViewTexts());
    }

    void ShootDialog(HWND dialog, const std::wstring& what) { CheckScreen(dialog, m_folder, Name(what)); }

    // The texts the current step's view draws itself: the kind captions under their buttons and
    // the layout step's paper caption.
    std::vector<DrawnText> ViewTexts() const
    {
        std::vector<DrawnText> texts;
        const int step = Frame()->GetCurrentStep();
        CBaseStepView* view = View(step);
        if (!view || !view->IsWindowVisible())
            return texts;
        if (step == 0) {
            for (const KindEntry& k : kKinds) {
                HWND button = view->GetDlgItem(static_cast<int>(k.button));
                HWND caption = view->GetDlgItem(static_cast<int>(k.caption));
                if (!button || !caption || !IsWindowVisible(button))
                    continue;
                RECT shown = {};
                view->GetClientRect(&shown);
                MapWindowPoints(view->m_hWnd, nullptr, reinterpret_cast<POINT*>(&shown), 2);
                RECT at = {};
                GetWindowRect(button, &at);
                RECT common;
                if (!IntersectRect(&common, &at, &shown) || !EqualRect(&common, &at))
                    continue;  // scrolled out of the strip
                RECT rc;
                GetWindowRect(button, &rc);
                // Centred under the button: at its left plus 88, 151 below its top (scaled).
                const int width = ScaleByDpi(176);
                const RECT room = {rc.left + ScaleByDpi(88) - width / 2, rc.top + ScaleByDpi(151),
                                   rc.left + ScaleByDpi(88) + width / 2, rc.top + ScaleByDpi(151) + ScaleByDpi(40)};
                texts.push_back(MakeText(caption, L"kind caption", qytest::WindowText(caption), view->GetViewFont(),
                                         room, DT_CENTER | DT_WORDBREAK));
            }
        } else if (step == 2) {
            auto* layout = dynamic_cast<CLayoutView*>(view);
            if (layout && !layout->GetPaperCaption().empty()) {
                RECT rc = layout->GetPaperCaptionRect();
                MapWindowPoints(layout->m_hWnd, nullptr, reinterpret_cast<POINT*>(&rc), 2);
                texts.push_back(MakeText(layout->m_hWnd, L"paper caption", layout->GetPaperCaption(),
                                         layout->GetViewFont(), rc, DT_LEFT | DT_SINGLELINE));
            }
        }
        return texts;
    }

    // only: the kinds' names to walk through, all when empty.
    void Steps(const std::wstring& only)
    {
        for (const KindEntry& k : kKinds) {
            if (!only.empty() && only.find(k.name) == std::wstring::npos)
                continue;
            SCOPED_TRACE(qytest::ToUtf8(k.name));
            Frame()->SwitchToStep(0);
            // The chooser marks the document's kind by a command it posts itself.
            qytest::PumpMessages(100);
            auto* chooser = dynamic_cast<CChooseObjectView*>(View(0));
            ASSERT_NE(chooser, nullptr);
            HWND button = chooser->GetDlgItem(static_cast<int>(k.button));
            ASSERT_TRUE(button && IsWindowVisible(button)) << "the chooser offers the kind";
            chooser->SendMessage(WM_COMMAND, MAKEWPARAM(k.button, BN_CLICKED), reinterpret_cast<LPARAM>(button));
            ShootFrame(std::wstring(k.name) + L"-" + kStepNames[0]);
            for (int step = 1; step < kWizardStepCount; ++step) {
                Frame()->SwitchToStep(step);
                ASSERT_EQ(step, Frame()->GetCurrentStep());
                EXPECT_EQ(k.kind, Doc()->m_nLabelKind);
                ShootFrame(std::wstring(k.name) + L"-" + kStepNames[step]);
                if (step == 3)
                    CheckPreviewInside();
                if (step == 1)
                    CheckTrackListDark();
                if (step == 1 && k.kind == kDiscLabel)
                    LongTrackList();
            }
            if (k.kind == kDiscLabel)
                LayoutDialogs();
            if (k.kind == kLightScribeDisc)
                LightScribeDialogs();
            if (k.kind == kLabelFlashDisc)
                LabelFlashDialogs();
        }
    }

    // The track list is dark also where no row and no column reaches (the list lays its light face
    // there when it is painted along with its view, as after maximising).
    void CheckTrackListDark()
    {
        auto* tracks = dynamic_cast<CEditTrackView*>(View(1));
        ASSERT_NE(tracks, nullptr);
        CReportCtrl& list = tracks->GetList();
        const qytest::TestImage shot = qytest::CaptureWindow(list.m_hWnd, true);
        ASSERT_FALSE(shot.Empty());
        RECT last = {LVIR_BOUNDS};
        list.SendMessage(LVM_GETITEMRECT, static_cast<WPARAM>(list.GetItemCount() - 1), reinterpret_cast<LPARAM>(&last));
        const RECT right = {last.right + 4, last.top > 0 ? last.top : 0, shot.Width() - 24, last.bottom};
        if (right.right - right.left > 4 && right.bottom > right.top) {
            EXPECT_GT(shot.Coverage(right, kReportBackColor, 4), 0.9) << "right of the columns";
        }
        const RECT below = {4, last.bottom + 4, shot.Width() - 24, shot.Height() - 24};
        if (below.right > below.left && below.bottom - below.top > 4) {
            EXPECT_GT(shot.Coverage(below, kReportBackColor, 4), 0.9) << "below the rows";
        }
    }

    // A long import and an edit in the track list: the list keeps its rows and header painted.
    void LongTrackList()
    {
        auto* tracks = dynamic_cast<CEditTrackView*>(View(1));
        ASSERT_NE(tracks, nullptr);
        for (int i = 0; i < 80; ++i)
            tracks->AddTrack((L"Imported track " + std::to_wstring(i + 1)).c_str(), L"Various", L"00:02:30");
        CReportCtrl& list = tracks->GetList();
        list.EnsureVisible(list.GetItemCount() - 1);
        ShootFrame(L"disc-2-tracks-imported");
        list.EnsureVisible(0);
        list.StartEdit(2, 2);
        ShootFrame(L"disc-2-tracks-editing");
        list.EndEdit(FALSE);
        // Back to the document's own tracks: the view reloads them.
        tracks->OnEnterStep(kStepEditTracks);
    }

    // The print step's preview keeps clear of its pane's edges.
    void CheckPreviewInside()
    {
        auto* print = dynamic_cast<CPrintView*>(View(3));
        ASSERT_NE(print, nullptr);
        RECT client;
        print->GetClientRect(&client);
        const RECT preview = print->GetPreviewRect();
        const int panel = Doc()->IsDiscBurnKind() ? 0 : ScaleByDpi(210);
        EXPECT_GT(preview.left, 0);
        EXPECT_LT(preview.right, client.right - panel);
        EXPECT_LT(preview.bottom, client.bottom);
    }

    void Maximised()
    {
        Frame()->ShowWindow(SW_MAXIMIZE);
        qytest::PumpMessages(200);
        for (int step : {1, 3}) {
            Frame()->SwitchToStep(step);
            ShootFrame(std::wstring(L"maximised-") + kStepNames[step]);
            if (step == 1)
                CheckTrackListDark();
        }
        Frame()->ShowWindow(SW_RESTORE);
        qytest::PumpMessages(200);
    }

    // Runs the script on the dialog a command of the window opens.
    void RunCommand(CWnd* target, UINT command, ModalScript& script)
    {
        script.Start();
        target->PostMessage(WM_COMMAND, command, 0);
        script.WaitUntilDone();
    }

    ModalScript::Step Shoot(const std::wstring& what)
    {
        return [this, what](HWND top) {
            ShootDialog(top, what);
            return true;
        };
    }
    static ModalScript::Step Click(int id)
    {
        return [id](HWND top) {
            PostMessageW(top, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(top, id)));
            return true;
        };
    }
    // Waits until the topmost dialog's caption is the text (or until it is another one).
    static ModalScript::Step WaitForCaption(const std::wstring& caption, bool other = false)
    {
        return [caption, other](HWND top) { return (qytest::WindowText(top) == caption) != other; };
    }
    // Waits until a dialog holds a visible control with the id (on it or a page inside it).
    // A visible control with the id on the dialog or a page inside it.
    static HWND FindControl(HWND dialog, int id)
    {
        std::pair<int, HWND> search(id, nullptr);
        EnumChildWindows(dialog, FindVisibleControl, reinterpret_cast<LPARAM>(&search));
        return search.second;
    }
    static ModalScript::Step WaitForControl(int id)
    {
        return [id](HWND top) { return FindControl(top, id) != nullptr; };
    }
    static BOOL CALLBACK FindVisibleControl(HWND w, LPARAM lp)
    {
        auto* search = reinterpret_cast<std::pair<int, HWND>*>(lp);
        if (GetDlgCtrlID(w) == search->first && IsWindowVisible(w)) {
            search->second = w;
            return FALSE;
        }
        return TRUE;
    }

    void LayoutDialogs()
    {
        Frame()->SwitchToStep(2);
        auto* layout = dynamic_cast<CLayoutView*>(View(2));
        ASSERT_NE(layout, nullptr);
        const struct {
            UINT command;
            const wchar_t* name;
        } dialogs[] = {{IDC_LAYOUT_DESIGN_GALLERY, L"design-gallery"},
                       {IDC_LAYOUT_BG_GALLERY, L"background-gallery"},
                       {IDC_LAYOUT_FILL_MODE, L"fill-mode"}};
        for (const auto& d : dialogs) {
            ModalScript script(d.name);
            script.Then(Shoot(d.name));
            RunCommand(layout, d.command, script);
        }
        // The text and font dialogs of the album title's item.
        const int title = layout->GetLayout() ? layout->GetLayout()->FindItemOfStyleKind(0) : -1;
        ASSERT_GE(title, 0) << "the design has an album title";
        for (const auto& d : {std::pair<UINT, const wchar_t*>{ID_LAYOUT_EDIT_TEXT, L"text-input"},
                              std::pair<UINT, const wchar_t*>{ID_LAYOUT_FONT, L"font-hand-over"}}) {
            layout->SelectItem(title, 0);
            ModalScript script(d.second);
            script.Then(Shoot(d.second));
            RunCommand(layout, d.first, script);
        }
    }

    void LightScribeDialogs()
    {
        auto* print = View(3);
        // A burn on drive E: options, the preview, the disc check, the progress and the end.
        {
            ModalScript script(L"lightscribe");
            script.Then(Shoot(L"lightscribe-options"))
                .Then(Click(12323))
                .Then(WaitForControl(1068))
                .Then(Shoot(L"lightscribe-preview"))
                .Then(CheckPreviewInk)
                .Then(Click(IDOK))
                .Then(WaitForControl(1121))
                .Then(Click(12324))
                // The disc is checked behind the wait panel (a dialog without the wizard's buttons).
                .Then([](HWND top) { return GetDlgItem(top, 12324) == nullptr; })
                .Then(Shoot(L"lightscribe-wait"))
                .Then(WaitForControl(1062))
                .Then(Shoot(L"lightscribe-progress"))
                .Then([](HWND top) { return IsWindowVisible(GetDlgItem(top, 12324)) != FALSE; })
                .Then(Click(12324))
                .Then([](HWND top) { return !FindControl(top, 1062) && FindControl(top, 1095); })
                .Then(Shoot(L"lightscribe-done"));
            RunCommand(print, ID_WIZARD_PRINT, script);
        }
        // Drive F fails halfway: the code is shown over the dialog, and Next leads to the failure
        // page behind it.
        Doc()->GetLightScribeManager()->SetCurrentDrive(1, 'F');
        {
            ModalScript script(L"lightscribe-failed");
            script.Then(WaitForControl(1121))
                .Then(Click(12324))
                .Then([](HWND top) { return qytest::WindowText(top).find(L"#0x") != std::wstring::npos; })
                .Then([this](HWND top) {
                    // The dialog to the screen's top-left corner, the code to the bottom-right one,
                    // so that both can be read.
                    const std::vector<HWND> dialogs = ProcessDialogs();
                    RECT rc;
                    GetWindowRect(top, &rc);
                    SetWindowPos(top, nullptr, GetSystemMetrics(SM_CXSCREEN) - (rc.right - rc.left),
                                 GetSystemMetrics(SM_CYSCREEN) - (rc.bottom - rc.top), 0, 0,
                                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
                    if (dialogs.size() > 1)
                        SetWindowPos(dialogs[1], nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
                    ShootDialog(top, L"lightscribe-error");
                    if (dialogs.size() > 1)
                        PostMessageW(dialogs[1], WM_COMMAND, MAKEWPARAM(12324, BN_CLICKED), 0);
                    return true;
                })
                .Then([this](HWND) {
                    const std::vector<HWND> dialogs = ProcessDialogs();
                    if (dialogs.size() < 2 || FindControl(dialogs[1], 1062) || !FindControl(dialogs[1], 1095))
                        return false;
                    ShootDialog(dialogs[1], L"lightscribe-failed");
                    return true;
                })
                .Then(Click(IDOK));
            RunCommand(print, ID_WIZARD_PRINT, script);
        }
        Doc()->GetLightScribeManager()->SetCurrentDrive(0, 'E');
    }

    // The label preview shows the label: its texts and shapes are dark ink inside the disc that
    // the picture shows (stretched to the picture, the disc is the ellipse inscribed in it).
    static bool CheckPreviewInk(HWND top)
    {
        HWND picture = FindControl(top, 1068);
        EXPECT_NE(picture, nullptr) << "the preview's picture";
        if (!picture)
            return true;
        RECT where = {};
        const qytest::TestImage shot = SettledShot(picture, &where);
        const RECT all = {0, 0, shot.Width(), shot.Height()};
        RECT client;
        GetClientRect(picture, &client);
        MapWindowPoints(picture, nullptr, reinterpret_cast<POINT*>(&client), 2);
        // The client inside the shot.
        const RECT inside = {client.left - where.left, client.top - where.top, client.right - where.left,
                             client.bottom - where.top};
        RECT area;
        if (!IntersectRect(&area, &inside, &all) || area.right - area.left < 50 || area.bottom - area.top < 50) {
            ADD_FAILURE() << "the preview's picture is " << area.right - area.left << " x " << area.bottom - area.top;
            return true;
        }
        const double cx = (area.left + area.right) / 2.0, cy = (area.top + area.bottom) / 2.0;
        const double rx = (area.right - area.left) / 2.0, ry = (area.bottom - area.top) / 2.0;
        int disc = 0, ink = 0;
        for (int y = area.top; y < area.bottom; ++y)
            for (int x = area.left; x < area.right; ++x) {
                const double dx = (x + 0.5 - cx) / rx, dy = (y + 0.5 - cy) / ry;
                if (dx * dx + dy * dy > 1.0)
                    continue;
                ++disc;
                const COLORREF c = shot.Pixel(x, y);
                if (GetRValue(c) * 299 + GetGValue(c) * 587 + GetBValue(c) * 114 < 96 * 1000)
                    ++ink;
            }
        // The walk's label (title, artist, date, two tracks and two dots in the title ring) inks
        // 0.52 to 0.55 per cent of the disc; a full-disc design drawn in the title ring keeps a
        // third of that, an empty picture next to nothing.
        EXPECT_GT(ink, disc * 35 / 10000) << "dark pixels of " << disc << " inside the preview's disc";
        return true;
    }

    void LabelFlashDialogs()
    {
        auto* print = View(3);
        CLabelFlashDriver& driver = GetQuilloryApp()->m_labelFlashDriver;
        for (int drive : {0, 1}) {
            driver.SelectDrive(drive);
            ModalScript script(drive == 0 ? L"labelflash" : L"labelflash-failed");
            if (drive == 0) {
                script.Then(Shoot(L"labelflash-drive"))
                    .Then(Click(IDC_BURN_NEXT))
                    .Then([](HWND top) { return IsWindowVisible(GetDlgItem(top, IDC_BURN_PREVIEW)) != FALSE; })
                    .Then(Shoot(L"labelflash-options"))
                    .Then(Click(IDC_BURN_PREVIEW))
                    .Then(WaitForControl(1068))
                    .Then(Shoot(L"labelflash-preview"))
                    .Then(Click(IDOK))
                    .Then([](HWND top) { return IsWindowVisible(GetDlgItem(top, IDC_BURN_PREVIEW)) != FALSE; })
                    .Then(Click(IDC_BURN_NEXT))
                    .Then([](HWND top) { return !IsWindowVisible(GetDlgItem(top, IDC_BURN_NEXT)); })
                    .Then(Shoot(L"labelflash-progress"))
                    .Then([](HWND top) { return IsWindowVisible(GetDlgItem(top, IDC_BURN_NEXT)) != FALSE; })
                    .Then(Shoot(L"labelflash-done"));
            } else {
                script.Then(Click(IDC_BURN_NEXT))
                    .Then([](HWND top) { return IsWindowVisible(GetDlgItem(top, IDC_BURN_PREVIEW)) != FALSE; })
                    .Then(Click(IDC_BURN_NEXT))
                    .Then([](HWND top) { return !IsWindowVisible(GetDlgItem(top, IDC_BURN_NEXT)); })
                    .Then([](HWND top) { return IsWindowVisible(GetDlgItem(top, IDC_BURN_NEXT)) != FALSE; })
                    .Then(Shoot(L"labelflash-failed"));
            }
            RunCommand(print, ID_WIZARD_PRINT, script);
        }
        driver.SelectDrive(0);
    }

    void FrameDialogs()
    {
        Frame()->SwitchToStep(0);
        {
            ModalScript script(L"preferences");
            script.Then(Shoot(L"preferences-0"));
            for (int tab = 1; tab < 5; ++tab)
                script.Then([this, tab](HWND top) {
                    HWND tabs = GetDlgItem(top, 1162);
                    if (tabs && tab < TabCtrl_GetItemCount(tabs)) {
                        TabCtrl_SetCurSel(tabs, tab);
                        NMHDR hdr = {tabs, 1162, static_cast<UINT>(TCN_SELCHANGE)};
                        SendMessageW(top, WM_NOTIFY, 1162, reinterpret_cast<LPARAM>(&hdr));
                        ShootDialog(top, L"preferences-" + std::to_wstring(tab));
                    }
                    return true;
                });
            RunCommand(Frame(), ID_OPTIONS_STEP, script);
        }
        {
            // The paper print's copy counter, a modeless window of the print step.
            CPrintProgressDlg progress(View(3));
            ASSERT_TRUE(progress.CreateModeless());
            progress.Start(3);
            progress.Step();
            qytest::PumpMessages(100);
            ShootDialog(progress.m_hWnd, L"print-progress");
            progress.Hide();
            progress.DestroyWindow();
        }
        {
            ModalScript script(L"about");
            script.Then(Shoot(L"about"));
            RunCommand(Frame(), ID_APP_ABOUT, script);
        }
        {
            // The error dialog of a failure code, and its text form as the LightScribe offer uses it.
            ModalScript script(L"error");
            script.Then(Shoot(L"error-code"));
            script.Start();
            CErrorMessageDlg error;
            error.Show(static_cast<HRESULT>(0xC004022B), TRUE, FALSE);
            script.WaitUntilDone();
        }
        {
            ModalScript script(L"error-text");
            script.Then(Shoot(L"error-text"));
            script.Start();
            CErrorMessageDlg offer(LoadResString(IDS_LS_UPDATE_TEXT).c_str(), LoadResString(IDS_LS_UPDATE_TITLE).c_str(),
                                   TRUE, FALSE, FALSE, TRUE);
            offer.DoModal();
            script.WaitUntilDone();
        }
    }

private:
    static DrawnText MakeText(HWND control, const std::wstring& what, const std::wstring& text, HFONT font,
                              const RECT& room, UINT format)
    {
        DrawnText t;
        t.control = control;
        t.what = what;
        t.text = text;
        HDC dc = CreateCompatibleDC(nullptr);
        HGDIOBJ old = SelectObject(dc, font);
        RECT size = {0, 0, room.right - room.left, 0};
        DrawTextW(dc, text.c_str(), -1, &size, format | DT_CALCRECT);
        SelectObject(dc, old);
        DeleteDC(dc);
        t.neededWidth = size.right;
        t.neededHeight = size.bottom;
        t.roomWidth = room.right - room.left;
        t.roomHeight = room.bottom - room.top;
        const int left = (format & DT_CENTER) ? room.left + (t.roomWidth - size.right) / 2 : room.left;
        t.textRect = {left, room.top, left + size.right, room.top + size.bottom};
        return t;
    }

    FrameHarness& m_harness;
    std::wstring m_folder;
    int m_shots = 0;
};

} // namespace

TEST(ScreenWalk, DISABLED_EveryStepAndDialog)
{
    const std::wstring folder = Variable(kFolderVariable);
    ASSERT_FALSE(folder.empty()) << "started by the tests of the languages and modes";
    const int dpi = qytest::ScreenDpi();
    const int mode = dpi >= 144 ? 2 : 1;
    // As the program starts: the display ratio from the screen; the large interface from 144 dpi.
    SetUiMetrics(dpi / 96.0, mode == 2 ? 1.5 : 1.0, mode);
    Burners burners;
    ASSERT_TRUE(burners.Ok()) << "the LightScribe server registers";
    qytest::TempFolder pdfs;
    qytest::TestPrinter printer;
    ASSERT_TRUE(printer.Install(pdfs.File(L"print.pdf")));
    ASSERT_TRUE(printer.MakeDefault());
    // The large interface wears the skin (frame and dialogs), the normal one the system's frames.
    SetSkinFrameEnabled(mode == 2);
    FrameHarness harness(true, mode);
    ASSERT_TRUE(harness.Ok());
    CQuilloryDoc* doc = harness.Doc();
    ASSERT_NE(doc, nullptr);
    wcscpy(doc->m_szTitle, L"Northern Lights");
    wcscpy(doc->m_szAuthor, L"The Quiet Hours");
    const wchar_t* titles[] = {L"First Light", L"Over the Ridge", L"Cold Harbour", L"Long Way Home"};
    for (const wchar_t* t : titles) {
        TrackInfo track = {};
        wcscpy(track.title, t);
        wcscpy(track.artist, L"The Quiet Hours");
        wcscpy(track.length, L"00:03:41");
        doc->m_Tracks.push_back(track);
    }
    // The error catalogue of the language, as the language library names it.
    SetUiNamedPathSource([](const wchar_t* name) {
        return std::wstring(name) == L"ErrorXml"
                   ? qytest::ProgramFolder() + L"Lexivane\\" + Variable(kLanguageVariable) + L"\\ErrorMessage.xml"
                   : std::wstring();
    });
    Walk walk(harness, folder);
    walk.Steps(Variable(L"QY_SCREENS_KINDS"));
    walk.Maximised();
    walk.FrameDialogs();
    SetSkinFrameEnabled(FALSE);
}
