/*
 * Tests a document's starting values, its change flags, the question asked on closing, resetting,
 * and the wizard messages sent on new and open. The first fixture runs without a main window,
 * while the second attaches a real window whose procedure records the step it receives. Both build
 * the document after clearing the stored print settings and destroy it before clearing them again,
 * because a document reads those settings when built and writes them when destroyed. Tests that
 * may meet a message box start an answering thread first.
 */
#include "output/LightScribeManager.h"
#include "project/QuilloryDoc.h"

#include <gtest/gtest.h>

#include <memory>

#include "DocTestSupport.h"
#include "framework/WinApp.h"
#include "framework/Wnd.h"
#include "support/TestProcess.h"

namespace {

class DocumentTest : public testing::Test {
protected:
    void SetUp() override
    {
        ClearPrintSettingsValues();
        m_doc = std::make_unique<CQuilloryDoc>();
    }
    void TearDown() override
    {
        // The document goes first, as its destruction writes the settings that the next line
        // clears.
        m_doc.reset();
        ClearPrintSettingsValues();
    }
    static TrackInfo MakeTrack(const wchar_t* title)
    {
        TrackInfo track = {};
        // The copy stops at kTrackTextChars - 1 characters and is still terminated, so a longer
        // title is cut rather than overrunning the field.
        lstrcpynW(track.title, title, kTrackTextChars);
        return track;
    }
    std::unique_ptr<CQuilloryDoc> m_doc;
    qytest::TempFolder m_folder;
};

TEST_F(DocumentTest, NewDocumentOnAMachineWithoutBurnersIsAFreshDiscLabelJob)
{
    // The date is read on its own here and compared with the parts the document filled in when
    // SetUp built it.
    SYSTEMTIME today = {};
    GetLocalTime(&today);
    CQuilloryDoc& doc = *m_doc;
    EXPECT_EQ(kDiscLabel, doc.m_nLabelKind);
    EXPECT_EQ(1, doc.m_nStep);
    EXPECT_EQ(1, doc.m_nCopies);
    EXPECT_EQ(0, doc.m_nTargetLabel);
    EXPECT_EQ(0, doc.m_nOffsetX);
    EXPECT_EQ(0, doc.m_nOffsetY);
    EXPECT_EQ(0, doc.m_nPrinterKind);
    EXPECT_EQ(today.wYear, doc.m_DateParts.wYear);
    EXPECT_EQ(today.wMonth, doc.m_DateParts.wMonth);
    EXPECT_EQ(today.wDay, doc.m_DateParts.wDay);
    EXPECT_STREQ(L"", doc.m_szTitle);
    EXPECT_STREQ(L"", doc.m_szAuthor);
    EXPECT_STREQ(L"", doc.m_szDate);
    EXPECT_STREQ(L"", doc.m_szPrinterName);
    EXPECT_STREQ(L"", doc.m_szPaperName);
    EXPECT_STREQ(L"", doc.m_szDesignName);
    EXPECT_STREQ(L"", doc.m_szBackgroundName);
    EXPECT_TRUE(doc.m_Tracks.empty());
    EXPECT_FALSE(doc.m_bStylesStored);
    EXPECT_TRUE(doc.m_bIsSystemDefault);
    EXPECT_FALSE(doc.m_bSnapshotRequested);
    EXPECT_TRUE(doc.m_strCallerFolder.empty());
    EXPECT_FALSE(doc.IsModified());
    EXPECT_FALSE(doc.IsDiscBurnKind());
    // No LightScribe software: no drive is current and LightScribe papers are hidden.
    EXPECT_EQ(-1, doc.m_LightScribe.GetCurrentDrive());
    EXPECT_TRUE(doc.m_PaperTemplates.IsHidingLightScribe());
    EXPECT_TRUE(doc.m_PaperTemplates.GetPlainPaperFlag());
}

TEST_F(DocumentTest, MarkAndClearModifiedDriveTheFlags)
{
    CQuilloryDoc& doc = *m_doc;
    // Set by hand so that MarkModified has a flag to take back; a new document might hold FALSE
    // already and prove nothing.
    doc.m_bCleanSinceSave = TRUE;
    doc.MarkModified();
    EXPECT_TRUE(doc.IsModified());
    EXPECT_FALSE(doc.m_bCleanSinceSave);

    doc.SetEdited(TRUE);
    doc.m_ContentManager.SetDesignApplied(TRUE);
    doc.ClearModified();
    EXPECT_FALSE(doc.IsModified());
    EXPECT_FALSE(doc.m_bEdited);
    // The layout is untouched, so the next design choice rebuilds it.
    EXPECT_FALSE(doc.m_ContentManager.IsDesignApplied());

    // With the layout marked as modified, ClearModified must leave the applied design alone, the
    // opposite of the case above.
    doc.m_Layout.SetModified(1);
    doc.m_ContentManager.SetDesignApplied(TRUE);
    doc.ClearModified();
    EXPECT_TRUE(doc.m_ContentManager.IsDesignApplied());
}

TEST_F(DocumentTest, ClosingAsksOnlyAfterAChangeSinceTheLastSave)
{
    CQuilloryDoc& doc = *m_doc;
    // Never saved and unchanged: no question.
    EXPECT_TRUE(doc.SaveModified());

    const std::wstring path = m_folder.File(L"job.qyp");
    ASSERT_TRUE(doc.OnSaveDocument(path.c_str()));
    EXPECT_TRUE(doc.m_bSavedOrOpened);
    EXPECT_TRUE(doc.m_bCleanSinceSave);
    // The framework flag is left to the framework; clean since the save is what counts.
    doc.SetModifiedFlag(TRUE);
    {
        // No box is expected, so Seen waits out the whole timeout; 1500 ms keeps that shorter than
        // the default of 10000. Had a box come, the Cancel answer would have made SaveModified
        // fail as well.
        CBoxAnswerer none(IDCANCEL, 1500);
        EXPECT_TRUE(doc.SaveModified());
        EXPECT_FALSE(none.Seen());
    }

    doc.MarkModified();
    {
        // The answerer has to exist before SaveModified is called, since a message box holds up
        // the calling thread until somebody answers it. Cancel means the document must not be
        // closed, hence FALSE.
        CBoxAnswerer cancel(IDCANCEL);
        EXPECT_FALSE(doc.SaveModified());
        EXPECT_TRUE(cancel.Seen());
    }
    {
        // Cancel left the change in place, so the same question comes again. No lets the closing
        // go on without a save.
        CBoxAnswerer no(IDNO);
        EXPECT_TRUE(doc.SaveModified());
        EXPECT_TRUE(no.Seen());
    }
}

TEST_F(DocumentTest, ResetContentKeepsTheAlbumButDropsTheChoices)
{
    CQuilloryDoc& doc = *m_doc;
    // Fields that must survive and fields that must be dropped are all given values other than
    // their defaults, so that a field left out of the reset, or reset by mistake, shows up below.
    doc.m_nLabelKind = kInlay;
    lstrcpyW(doc.m_szTitle, L"Album");
    lstrcpyW(doc.m_szAuthor, L"Artist");
    lstrcpyW(doc.m_szDate, L"01/02/2003");
    doc.m_Tracks.push_back(MakeTrack(L"One"));
    lstrcpyW(doc.m_szPaperName, L"Paper");
    lstrcpyW(doc.m_szDesignName, L"Design");
    lstrcpyW(doc.m_szBackgroundName, L"Back.jpg");
    lstrcpyW(doc.m_szPrinterName, L"Printer");
    doc.m_nCopies = 5;
    doc.m_nTargetLabel = 3;
    doc.m_nFillMode = kFillTile;
    doc.m_bStylesStored = TRUE;
    doc.m_nTitleStyleCount = 2;
    // One style entry is changed along with the count, to show that the reset clears the array's
    // contents and not just m_nTitleStyleCount.
    doc.m_TitleStyles[0].styles.font.bold = TRUE;
    doc.SetEdited(TRUE);

    doc.ResetContent();
    EXPECT_STREQ(L"Album", doc.m_szTitle);
    EXPECT_STREQ(L"Artist", doc.m_szAuthor);
    EXPECT_STREQ(L"01/02/2003", doc.m_szDate);
    ASSERT_EQ(1u, doc.m_Tracks.size());
    EXPECT_EQ(kInlay, doc.m_nLabelKind);
    EXPECT_STREQ(L"", doc.m_szPaperName);
    EXPECT_STREQ(L"", doc.m_szDesignName);
    EXPECT_STREQ(L"", doc.m_szBackgroundName);
    EXPECT_STREQ(L"", doc.m_szPrinterName);
    EXPECT_EQ(1, doc.m_nCopies);
    EXPECT_EQ(0, doc.m_nTargetLabel);
    EXPECT_EQ(0, doc.m_nFillMode);
    EXPECT_FALSE(doc.m_bStylesStored);
    EXPECT_EQ(0, doc.m_nTitleStyleCount);
    EXPECT_FALSE(doc.m_TitleStyles[0].styles.font.bold);
    EXPECT_FALSE(doc.m_bEdited);
}

TEST_F(DocumentTest, NewDocumentEmptiesTheJob)
{
    CQuilloryDoc& doc = *m_doc;
    lstrcpyW(doc.m_szTitle, L"Album");
    doc.m_Tracks.push_back(MakeTrack(L"One"));
    doc.m_nStep = 3;
    doc.m_nCopies = 4;
    // Pretends that the job came from a file, so the test can see OnNewDocument forget it along
    // with the album, which ResetContent on its own would keep.
    doc.m_bSavedOrOpened = TRUE;
    doc.MarkModified();
    ASSERT_TRUE(doc.OnNewDocument());
    EXPECT_STREQ(L"", doc.m_szTitle);
    EXPECT_TRUE(doc.m_Tracks.empty());
    EXPECT_EQ(1, doc.m_nStep);
    EXPECT_EQ(1, doc.m_nCopies);
    EXPECT_FALSE(doc.m_bSavedOrOpened);
    EXPECT_FALSE(doc.IsModified());
}

TEST_F(DocumentTest, TodayWithoutAMainWindowIsDayMonthYear)
{
    SYSTEMTIME now = {};
    GetLocalTime(&now);
    m_doc->SetDateToToday();
    wchar_t expected[32];
    // Day and month are padded to two digits: 9 May 2024 gives 09/05/2024, whatever the user's
    // regional format is.
    swprintf(expected, 32, L"%02u/%02u/%04u", now.wDay, now.wMonth, now.wYear);
    EXPECT_STREQ(expected, m_doc->m_szDate);
    EXPECT_EQ(now.wDay, m_doc->m_DateParts.wDay);
    EXPECT_EQ(now.wMonth, m_doc->m_DateParts.wMonth);
    EXPECT_EQ(now.wYear, m_doc->m_DateParts.wYear);
}

TEST_F(DocumentTest, OpeningAMissingFileChangesNothingAndShowsNothing)
{
    CQuilloryDoc& doc = *m_doc;
    // Title and step are set before the failed open, to show that nothing is cleared until the
    // file has been found.
    lstrcpyW(doc.m_szTitle, L"Kept");
    doc.m_nStep = 2;
    CBoxAnswerer none(IDOK, 1500);
    EXPECT_FALSE(doc.OnOpenDocument(m_folder.File(L"absent.qyp").c_str()));
    EXPECT_FALSE(none.Seen());
    EXPECT_STREQ(L"Kept", doc.m_szTitle);
    EXPECT_EQ(2, doc.m_nStep);
}

} // namespace

namespace {

// A stand-in main window of the application that records the wizard step it is sent to.
UINT g_gotoMessages = 0;
// 0xFFFF marks that no message has come yet, so that it can't be mistaken for index 0, the first
// step.
WPARAM g_lastGoto = 0xFFFF;

LRESULT CALLBACK RecordingProc(HWND wnd, UINT message, WPARAM wp, LPARAM lp)
{
    if (message == WM_USER + 769) { // WM_GOTO_STEP
        ++g_gotoMessages;
        g_lastGoto = wp;
        return 0;
    }
    return DefWindowProcW(wnd, message, wp, lp);
}

class DocumentWithMainWindowTest : public testing::Test {
protected:
    void SetUp() override
    {
        ClearPrintSettingsValues();
        WNDCLASSW wc = {};
        wc.lpfnWndProc = RecordingProc;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.lpszClassName = L"QyDocTestMain";
        // The class stays registered for the life of the process, so from the second test on this
        // call fails and CreateWindowW uses the class from the first. The result is therefore not
        // checked.
        RegisterClassW(&wc);
        m_window = CreateWindowW(L"QyDocTestMain", L"main", WS_OVERLAPPEDWINDOW, 0, 0, 200, 100, nullptr, nullptr,
                                 GetModuleHandleW(nullptr), nullptr);
        ASSERT_NE(nullptr, m_window);
        m_main.Attach(m_window);
        // The main window is in place before the document is built, and the counters are reset
        // just before that, so a test counts messages from the document's construction onwards.
        m_app.m_pMainWnd = &m_main;
        g_gotoMessages = 0;
        g_lastGoto = 0xFFFF;
        m_doc = std::make_unique<CQuilloryDoc>();
    }
    void TearDown() override
    {
        // Undone in reverse order: the document goes while its main window still exists, and
        // m_main lets go of the handle before the window is destroyed.
        m_doc.reset();
        m_app.m_pMainWnd = nullptr;
        m_main.Detach();
        DestroyWindow(m_window);
        ClearPrintSettingsValues();
    }
    static void Pump()
    {
        MSG msg;
        // Empties this thread's message queue and returns at once when nothing is waiting, so it
        // doesn't block as GetMessageW would.
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageW(&msg);
    }
    CWinApp m_app{L"Quillory document test"};
    CWnd m_main;
    HWND m_window = nullptr;
    std::unique_ptr<CQuilloryDoc> m_doc;
    qytest::TempFolder m_folder;
};

TEST_F(DocumentWithMainWindowTest, NewDocumentSendsTheWizardToTheFirstStep)
{
    // The queue isn't pumped before the checks, so a posted message would leave the counter at 0.
    ASSERT_TRUE(m_doc->OnNewDocument());
    EXPECT_EQ(1u, g_gotoMessages); // sent, not posted
    EXPECT_EQ(0u, g_lastGoto);
}

TEST_F(DocumentWithMainWindowTest, OpeningAProjectSavedAtStepThreeGoesToThatStep)
{
    const std::wstring path = m_folder.File(L"step3.qyp");
    // The step in the file counts from 1 while the message counts from 0, so step="3" must arrive
    // as 2.
    WriteFileBytes(path, "<PROJECT version=\"1.0.00\"><APPLICATION step=\"3\"/></PROJECT>");
    ASSERT_TRUE(m_doc->OnOpenDocument(path.c_str()));
    // Pumping first means that a goto message is counted whether it was sent or posted, and that a
    // second one would be noticed.
    Pump();
    EXPECT_EQ(1u, g_gotoMessages);
    EXPECT_EQ(2u, g_lastGoto);
    EXPECT_TRUE(m_doc->IsModified());
    EXPECT_TRUE(m_doc->m_bEdited);
}

TEST_F(DocumentWithMainWindowTest, TodayWithAMainWindowIsTheUsersShortDate)
{
    SYSTEMTIME now = {};
    GetLocalTime(&now);
    wchar_t expected[64] = {};
    // The expected text comes from the same user locale, so the test holds under any regional
    // setting.
    ASSERT_LT(0, GetDateFormatW(LOCALE_USER_DEFAULT, DATE_SHORTDATE, &now, nullptr, expected, 64));
    m_doc->SetDateToToday();
    EXPECT_STREQ(expected, m_doc->m_szDate);
}

} // namespace
