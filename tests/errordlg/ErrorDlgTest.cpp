// The error catalogue and the error-message dialog: lookups, the information boxes for success and
// cancellation, the failure dialog with the code in its caption, and the text form's buttons.
#include "uikit/ErrorMessageDlg.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <thread>

#include "base/SystemHelpers.h"
#include "framework/WinApp.h"
#include "support/TestProcess.h"

namespace {

const char kCatalogue[] =
    "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
    "<root>\n"
    "  <e80004005><title>Something failed</title>"
    "<description>First line\\r\\n    Second line, indented</description></e80004005>\n"
    "  <ea0aa0001><title>lower case</title><description>never found</description></ea0aa0001>\n"
    "  <eE0AB0002><title>Only a title</title></eE0AB0002>\n"
    "  <eA0000001><description>\\r\\n   \\r\\nAfter blank lines</description></eA0000001>\n"
    "</root>\n";

void WriteFile(const std::wstring& path, const std::string& bytes)
{
    std::ofstream out(qytest::ToUnixPath(path), std::ios::binary);
    out << bytes;
}

// A dialog whose catalogue path the test chooses.
class CTestErrorDlg : public CErrorMessageDlg {
public:
    using CErrorMessageDlg::CErrorMessageDlg;
    std::wstring path;

protected:
    std::wstring GetCataloguePath() const override { return path; }
};

class ErrorDlgTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetResourceHandle(GetModuleHandleW(nullptr));
        SetResourceModule(GetModuleHandleW(nullptr));
        m_path = m_temp.File(L"ErrorMessage.xml");
        WriteFile(m_path, kCatalogue);
    }
    qytest::TempFolder m_temp;
    std::wstring m_path;
};

struct Seen {
    std::wstring caption;
    std::wstring text;
    bool found = false;
};

// Waits on another thread for this process's dialog or box, lets the test look at it, then acts.
std::thread Watch(Seen& seen, const std::function<void(HWND)>& act)
{
    return std::thread([&seen, act] {
        qytest::WindowQuery query;
        query.className = L"#32770";
        query.processId = GetCurrentProcessId();
        HWND box = qytest::WaitForWindow(query, 10000);
        if (!box)
            return;
        seen.found = true;
        seen.caption = qytest::WindowText(box);
        HWND text = GetDlgItem(box, IDC_ERROR_TEXT);
        if (!text)
            text = GetDlgItem(box, 0xFFFF); // the message box's text
        if (text)
            seen.text = qytest::WindowText(text);
        act(box);
    });
}

void PressOk(HWND box)
{
    PostMessageW(box, WM_COMMAND, IDOK, 0);
}

} // namespace

TEST_F(ErrorDlgTest, EntryNamesUseUpperCaseDigits)
{
    EXPECT_EQ(L"e80004005", CErrorCatalogue::EntryName(static_cast<HRESULT>(0x80004005)));
    EXPECT_EQ(L"eA0AA0001", CErrorCatalogue::EntryName(static_cast<HRESULT>(0xA0AA0001)));
    EXPECT_EQ(L"e00000000", CErrorCatalogue::EntryName(S_OK));
}

TEST_F(ErrorDlgTest, DescriptionsLoseEscapesAndIndentation)
{
    const struct {
        const wchar_t* raw;
        const wchar_t* clean;
    } cases[] = {
        {L"First\\r\\n   Second", L"First\r\nSecond"},
        {L"  Lead\\r\\n\\r\\n \\r\\nAfter", L"Lead\r\nAfter"},
        {L"One\\nTwo", L"One\nTwo"},
        {L"Back\\slash stays", L"Back\\slash stays"},
        {L"", L""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.clean, CErrorCatalogue::CleanDescription(c.raw));
}

TEST_F(ErrorDlgTest, LookupFindsTitlesAndKeepsDefaults)
{
    CTestErrorDlg dlg;
    dlg.path = m_path;
    std::wstring title, description;
    dlg.LookupErrorText(static_cast<HRESULT>(0x80004005), title, description);
    EXPECT_EQ(L"Something failed", title);
    EXPECT_EQ(L"First line\r\nSecond line, indented", description);

    dlg.LookupErrorText(static_cast<HRESULT>(0xA0AA0001), title, description); // only a lower-case node
    EXPECT_EQ(L"Unknown error", title);
    EXPECT_EQ(L"", description);

    dlg.LookupErrorText(static_cast<HRESULT>(0xE0AB0002), title, description);
    EXPECT_EQ(L"Only a title", title);
    EXPECT_EQ(L"", description);

    dlg.LookupErrorText(static_cast<HRESULT>(0xA0000001), title, description);
    EXPECT_EQ(L"Unknown error", title);
    EXPECT_EQ(L"After blank lines", description);

    dlg.path = m_temp.File(L"missing.xml");
    dlg.LookupErrorText(E_FAIL, title, description);
    EXPECT_EQ(L"Unknown error", title);
    EXPECT_EQ(L"The error catalogue is missing.", description);

    dlg.path.clear(); // no "ErrorXml" path at all
    dlg.LookupErrorText(E_FAIL, title, description);
    EXPECT_EQ(L"The error catalogue is missing.", description);

    const std::wstring broken = m_temp.File(L"broken.xml");
    WriteFile(broken, "<root><e80004005><title>cut off");
    dlg.path = broken;
    dlg.LookupErrorText(static_cast<HRESULT>(0x80004005), title, description);
    EXPECT_EQ(L"Unknown error", title);
    EXPECT_EQ(L"", description);
}

TEST_F(ErrorDlgTest, TheShippedCatalogueIsReadWhereTheProgramKeepsIt)
{
    const std::wstring shipped = qytest::ProgramFolder() + L"Lexivane\\ENU\\ErrorMessage.xml";
    // The build ships it: a program folder without it is a packaging fault, not a reason to skip.
    ASSERT_NE(GetFileAttributesW(shipped.c_str()), INVALID_FILE_ATTRIBUTES) << qytest::ToUtf8(shipped);
    std::wstring title, description;
    EXPECT_EQ(CErrorCatalogue::kFound, CErrorCatalogue::Lookup(shipped.c_str(), E_FAIL, title, description));
    EXPECT_FALSE(title.empty());
    EXPECT_EQ(std::wstring::npos, description.find(L"\\r\\n"));
}

TEST_F(ErrorDlgTest, CancellationAndSuccessGiveTheInformationBox)
{
    const struct {
        HRESULT code;
        BOOL cancelled;
        BOOL titleFlag;
        const wchar_t* text;
    } cases[] = {
        {static_cast<HRESULT>(0x80004005), TRUE, TRUE, L"Printing:\n\n\r The operation was cancelled."},
        {S_OK, TRUE, FALSE, L"Disc burning:\n\n\r The operation was cancelled."},
        {S_OK, FALSE, TRUE, L"Printing:\n\n\rThe operation completed successfully."},
        {static_cast<HRESULT>(5), FALSE, FALSE, L"Disc burning:\n\n\rThe operation completed successfully."},
    };
    for (const auto& c : cases) {
        CTestErrorDlg dlg;
        dlg.path = m_path;
        Seen seen;
        std::thread watcher = Watch(seen, PressOk);
        EXPECT_EQ(IDOK, dlg.Show(c.code, c.titleFlag, c.cancelled));
        watcher.join();
        ASSERT_TRUE(seen.found);
        // An information box, not the dialog: the text in the box's own control, no code caption.
        EXPECT_EQ(std::wstring::npos, seen.caption.find(L"#0x"));
        std::wstring expected = c.text;
        // The box shows the text as given; compare without the line-break forms it may fold.
        EXPECT_NE(std::wstring::npos, seen.text.find(expected.substr(expected.find(L':') + 1).substr(4)))
            << qytest::ToUtf8(seen.text);
        EXPECT_EQ(0u, seen.text.find(expected.substr(0, expected.find(L':'))));
    }
}

TEST_F(ErrorDlgTest, AFailureOpensTheDialogWithTheCodeInItsCaption)
{
    CTestErrorDlg dlg;
    dlg.path = m_path;
    Seen seen;
    bool okVisible = false, cancelVisible = true, otherVisible = true;
    std::thread watcher = Watch(seen, [&](HWND box) {
        okVisible = IsWindowVisible(GetDlgItem(box, IDOK));
        cancelVisible = IsWindowVisible(GetDlgItem(box, IDCANCEL));
        otherVisible = IsWindowVisible(GetDlgItem(box, 1137)) || IsWindowVisible(GetDlgItem(box, 1138));
        SendMessageW(GetDlgItem(box, IDOK), BM_CLICK, 0, 0);
    });
    EXPECT_EQ(IDOK, dlg.Show(static_cast<HRESULT>(0x80004005), TRUE, FALSE));
    watcher.join();
    ASSERT_TRUE(seen.found);
    EXPECT_EQ(L"Printing - #0x80004005", seen.caption);
    EXPECT_EQ(L"Something failed\r\n \r\n First line\r\nSecond line, indented", seen.text);
    EXPECT_TRUE(okVisible);
    EXPECT_FALSE(cancelVisible);
    EXPECT_FALSE(otherVisible);

    // The same object shows another code with the other caption title; no catalogue entry.
    Seen again;
    std::thread second = Watch(again, PressOk);
    EXPECT_EQ(IDOK, dlg.Show(static_cast<HRESULT>(0xE0AC0003), FALSE, FALSE));
    second.join();
    EXPECT_EQ(L"Disc burning - #0xE0AC0003", again.caption);
    EXPECT_EQ(L"Unknown error\r\n \r\n ", again.text);
}

TEST_F(ErrorDlgTest, TextFormLaysOutTheChosenButtonsRightToLeft)
{
    CErrorMessageDlg dlg(L"Replace the disc?", L"Quillory", TRUE, TRUE, TRUE, TRUE, L"Replace");
    Seen seen;
    RECT rc[4] = {};
    std::wstring okText;
    std::thread watcher = Watch(seen, [&](HWND box) {
        const int ids[4] = {IDCANCEL, IDOK, 1138, 1137};
        for (int i = 0; i < 4; ++i) {
            GetWindowRect(GetDlgItem(box, ids[i]), &rc[i]);
            if (!IsWindowVisible(GetDlgItem(box, ids[i])))
                SetRectEmpty(&rc[i]);
        }
        okText = qytest::WindowText(GetDlgItem(box, IDOK));
        SendMessageW(GetDlgItem(box, 1137), BM_CLICK, 0, 0);
    });
    EXPECT_EQ(kErrorButton1Result, dlg.DoModal());
    watcher.join();
    ASSERT_TRUE(seen.found);
    EXPECT_EQ(L"Quillory", seen.caption);
    EXPECT_EQ(L"Replace the disc?", seen.text);
    EXPECT_EQ(L"Replace", okText);
    for (int i = 1; i < 4; ++i) {
        SCOPED_TRACE(i);
        ASSERT_FALSE(IsRectEmpty(&rc[i]));
        EXPECT_EQ(rc[i - 1].left - 15, rc[i].right);
        EXPECT_EQ(rc[0].top, rc[i].top);
    }
}

TEST_F(ErrorDlgTest, TextFormButtonsGiveTheirResults)
{
    const struct {
        BOOL show1137, show1138, showOk, showCancel;
        int press;
        INT_PTR result;
    } cases[] = {
        {FALSE, TRUE, FALSE, TRUE, 1138, kErrorButton2Result},
        {TRUE, FALSE, TRUE, FALSE, IDOK, IDOK},
        {FALSE, FALSE, TRUE, TRUE, IDCANCEL, IDCANCEL},
    };
    for (const auto& c : cases) {
        CErrorMessageDlg dlg(L"Message", L"Caption", c.show1137, c.show1138, c.showOk, c.showCancel);
        Seen seen;
        bool visible[4] = {};
        std::thread watcher = Watch(seen, [&](HWND box) {
            const int ids[4] = {1137, 1138, IDOK, IDCANCEL};
            for (int i = 0; i < 4; ++i)
                visible[i] = IsWindowVisible(GetDlgItem(box, ids[i]));
            SendMessageW(GetDlgItem(box, c.press), BM_CLICK, 0, 0);
        });
        EXPECT_EQ(c.result, dlg.DoModal());
        watcher.join();
        EXPECT_EQ(!!c.show1137, visible[0]);
        EXPECT_EQ(!!c.show1138, visible[1]);
        EXPECT_EQ(!!c.showOk, visible[2]);
        EXPECT_EQ(!!c.showCancel, visible[3]);
    }
}
