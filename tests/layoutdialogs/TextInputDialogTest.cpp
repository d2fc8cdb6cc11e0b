// The one-line text dialog: the caller's text in, the edited text out on OK only, and the
// 260-character limit while typing.
#include <gtest/gtest.h>

#include "DialogDriver.h"
#include "LayoutDialogFixture.h"
#include "support/TestProcess.h"
#include "views/TextInputDialog.h"

using namespace layouttest;

namespace {

HWND Edit(HWND dialog)
{
    return GetDlgItem(dialog, IDC_TEXT_INPUT_EDIT);
}

using TextInputDialogTest = LayoutDialogFixture;

} // namespace

TEST_F(TextInputDialogTest, OkReturnsTheEditedTextAndCancelKeepsTheOld)
{
    for (const int button : {IDOK, IDCANCEL}) {
        CTextInputDialog dlg;
        dlg.m_strText = L"Summer Songs";
        std::wstring shown;
        DialogDriver driver(L"Enter Text");
        driver.Then([&](HWND d) {
            shown = qytest::WindowText(Edit(d));
            SetWindowTextW(Edit(d), L"Winter \x00C4rger");
        }).Then([&](HWND d) { SendMessageW(GetDlgItem(d, button), BM_CLICK, 0, 0); });
        driver.Start();
        EXPECT_EQ(button, dlg.DoModal());
        EXPECT_EQ(L"Summer Songs", shown);
        EXPECT_EQ(button == IDOK ? L"Winter \x00C4rger" : L"Summer Songs", dlg.m_strText);
    }
}

TEST_F(TextInputDialogTest, TypingStopsAt260Characters)
{
    CTextInputDialog dlg;
    dlg.m_strText = L"";
    DialogDriver driver(L"Enter Text");
    driver.Then([&](HWND d) {
        EXPECT_EQ(260, static_cast<int>(SendMessageW(Edit(d), EM_GETLIMITTEXT, 0, 0)));
        for (int i = 0; i < 300; ++i)
            SendMessageW(Edit(d), WM_CHAR, L'a' + i % 26, 1);
    }).Then([&](HWND d) { SendMessageW(GetDlgItem(d, IDOK), BM_CLICK, 0, 0); });
    driver.Start();
    EXPECT_EQ(IDOK, dlg.DoModal());
    ASSERT_EQ(260u, dlg.m_strText.size());
    EXPECT_EQ(L"abc", dlg.m_strText.substr(0, 3));
}
