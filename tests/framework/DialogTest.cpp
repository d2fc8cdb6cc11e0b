// Dialogs from a template in memory and from the resource module, driven by queued messages the
// way a user's keys and clicks arrive.
#include "framework/Dialog.h"

#include "TestIds.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Builds a DLGTEMPLATE with its items in memory.
class CTemplateBuilder {
public:
    CTemplateBuilder(const wchar_t* title, short cx, short cy)
    {
        DLGTEMPLATE t = {};
        t.style = DS_SETFONT | DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU;
        t.cx = cx;
        t.cy = cy;
        Add(&t, sizeof(t));
        Word(0);  // menu
        Word(0);  // class
        Text(title);
        Word(8);
        Text(L"MS Shell Dlg");
    }
    void Item(WORD atom, const wchar_t* text, DWORD style, short x, short y, short cx, short cy, WORD id)
    {
        Align();
        DLGITEMTEMPLATE item = {};
        item.style = style | WS_CHILD | WS_VISIBLE;
        item.x = x;
        item.y = y;
        item.cx = cx;
        item.cy = cy;
        item.id = id;
        Add(&item, sizeof(item));
        Word(0xFFFF);
        Word(atom);
        Text(text);
        Word(0);  // no creation data
        ++Header()->cdit;
    }
    const DLGTEMPLATE* Get() const { return reinterpret_cast<const DLGTEMPLATE*>(m_words.data()); }

private:
    DLGTEMPLATE* Header() { return reinterpret_cast<DLGTEMPLATE*>(m_words.data()); }
    void Add(const void* data, size_t bytes)
    {
        const WORD* w = static_cast<const WORD*>(data);
        m_words.insert(m_words.end(), w, w + bytes / 2);
    }
    void Word(WORD w) { m_words.push_back(w); }
    void Text(const wchar_t* s)
    {
        for (; *s; ++s)
            Word(static_cast<WORD>(*s));
        Word(0);
    }
    void Align()
    {
        if (m_words.size() % 2)
            Word(0);
    }
    std::vector<WORD> m_words;
};

constexpr WORD kButton = 0x0080;
constexpr WORD kEdit = 0x0081;
constexpr UINT WM_TEST_CHECKPOINT = WM_APP + 50;

CTemplateBuilder MakeTemplate()
{
    CTemplateBuilder b(L"Memory Dialog", 200, 80);
    b.Item(kEdit, L"", WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, 10, 10, 180, 14, IDC_TESTEDIT);
    b.Item(kButton, L"Check", BS_AUTOCHECKBOX | WS_TABSTOP, 10, 30, 100, 10, IDC_TESTCHECK);
    b.Item(kButton, L"OK", BS_DEFPUSHBUTTON | WS_TABSTOP, 90, 60, 50, 14, IDOK);
    b.Item(kButton, L"Cancel", BS_PUSHBUTTON | WS_TABSTOP, 145, 60, 50, 14, IDCANCEL);
    return b;
}

// Posts what a user would do once the dialog is up: keys into the edit, clicks.
class CScriptedDialog : public CDialog {
public:
    using CDialog::CDialog;
    std::wstring text = L"start";
    int number = 0;
    bool useNumber = false;
    int check = 0;
    std::wstring typed = L"new";
    bool clickCheck = true;
    int checkClicks = 0;
    std::vector<bool> aliveAtCheckpoint;

    void DoDataExchange(CDataExchange* dx) override
    {
        if (useNumber)
            DDX_Text(dx, IDC_TESTEDIT, number);
        else
            DDX_Text(dx, IDC_TESTEDIT, text);
        DDX_Check(dx, IDC_TESTCHECK, check);
    }
    BOOL OnInitDialog() override
    {
        CDialog::OnInitDialog();
        HWND edit = GetDlgItem(IDC_TESTEDIT);
        ::PostMessageW(edit, EM_SETSEL, 0, -1);
        for (wchar_t c : typed)
            ::PostMessageW(edit, WM_CHAR, c, 1);
        if (clickCheck)
            ::PostMessageW(GetDlgItem(IDC_TESTCHECK), BM_CLICK, 0, 0);
        ::PostMessageW(GetDlgItem(IDOK), BM_CLICK, 0, 0);
        PostMessage(WM_TEST_CHECKPOINT);
        return TRUE;
    }

protected:
    void OnCheckClicked() { ++checkClicks; }
    bool OnCheckpoint(WPARAM, LPARAM, LRESULT& result)
    {
        // Reached only when OK did not end the dialog.
        aliveAtCheckpoint.push_back(IsWindow() != FALSE);
        ::PostMessageW(GetDlgItem(IDCANCEL), BM_CLICK, 0, 0);
        result = 0;
        return true;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(CScriptedDialog, CDialog)
    ON_BN_CLICKED(IDC_TESTCHECK, &CScriptedDialog::OnCheckClicked)
    ON_MESSAGE(WM_TEST_CHECKPOINT, &CScriptedDialog::OnCheckpoint)
END_MESSAGE_MAP()

TEST(Dialog, ModalFromMemoryTemplateExchangesData)
{
    CTemplateBuilder tmpl = MakeTemplate();
    CScriptedDialog dlg;
    dlg.InitModalIndirect(tmpl.Get());
    EXPECT_EQ(IDOK, dlg.DoModal());
    EXPECT_EQ(L"new", dlg.text);
    EXPECT_EQ(1, dlg.check);
    EXPECT_EQ(1, dlg.checkClicks);  // the dialog's own table saw the click
    EXPECT_TRUE(dlg.aliveAtCheckpoint.empty());
    EXPECT_EQ(nullptr, dlg.m_hWnd);
}

TEST(Dialog, ValueThatDoesNotValidateKeepsTheDialogOpen)
{
    CTemplateBuilder tmpl = MakeTemplate();
    CScriptedDialog dlg;
    dlg.InitModalIndirect(tmpl.Get());
    dlg.useNumber = true;
    dlg.number = 12;
    dlg.typed = L"12x";
    dlg.clickCheck = false;
    EXPECT_EQ(IDCANCEL, dlg.DoModal());
    EXPECT_EQ(12, dlg.number);
    EXPECT_EQ(std::vector<bool>{true}, dlg.aliveAtCheckpoint);
}

TEST(Dialog, NumberIsReadBack)
{
    CTemplateBuilder tmpl = MakeTemplate();
    CScriptedDialog dlg;
    dlg.InitModalIndirect(tmpl.Get());
    dlg.useNumber = true;
    dlg.typed = L"-345";
    dlg.clickCheck = false;
    EXPECT_EQ(IDOK, dlg.DoModal());
    EXPECT_EQ(-345, dlg.number);
    EXPECT_EQ(0, dlg.check);
}

TEST(Dialog, ModalFromResourceTemplate)
{
    CScriptedDialog dlg(IDD_TESTDLG);
    dlg.typed = L"from resource";
    EXPECT_EQ(IDOK, dlg.DoModal());
    EXPECT_EQ(L"from resource", dlg.text);
    EXPECT_EQ(1, dlg.check);
}

TEST(Dialog, MissingTemplateFails)
{
    CScriptedDialog dlg(9999);
    EXPECT_EQ(-1, dlg.DoModal());
}

class CModeless : public CDialog {
public:
    int inits = 0;
    BOOL OnInitDialog() override
    {
        ++inits;
        return CDialog::OnInitDialog();
    }
};

TEST(Dialog, ModelessLivesWithItsObject)
{
    CTemplateBuilder tmpl = MakeTemplate();
    HWND wnd;
    {
        CModeless dlg;
        ASSERT_TRUE(dlg.CreateIndirect(tmpl.Get()));
        wnd = dlg.m_hWnd;
        EXPECT_EQ(1, dlg.inits);
        EXPECT_EQ(&dlg, CWnd::FromHandlePermanent(wnd));
        EXPECT_NE(nullptr, dlg.GetDlgItem(IDC_TESTEDIT));
        // Default processing of the dialog manager still runs (it answers WM_GETDLGCODE etc.).
        EXPECT_EQ(IDOK, LOWORD(SendMessageW(wnd, DM_GETDEFID, 0, 0)));
        dlg.ShowWindow(SW_SHOW);
        SendMessageW(wnd, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), reinterpret_cast<LPARAM>(dlg.GetDlgItem(IDCANCEL)));
        EXPECT_TRUE(IsWindow(wnd));
    }
    EXPECT_FALSE(IsWindow(wnd));
}

} // namespace
