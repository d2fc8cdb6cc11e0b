/*
 * Holds what the preference pages share, together with the options page and the language page.
 * CreatePage makes a page as a child dialog, whose OnInitDialog runs inside that call, and then
 * rescales its children. Both pages here leave their results in the dialog's shared values in
 * OnOK, which the dialog calls even for a page that was never shown. The language page keeps its
 * list of codes in step with the combo entries.
 */
#include "shell/PreferencesPages.h"

#include <windowsx.h>

#include "base/SystemHelpers.h"
#include "framework/WinApp.h"
#include "shell/PreferencesIds.h"
#include "uikit/SkinEnvironment.h"

// The caller owns the bitmap that comes back and must delete it, as it is not loaded shared. Null
// comes back if the normal one can't be loaded either.
HBITMAP LoadPreferenceBitmap(UINT normalId, UINT largeId)
{
    const auto load = [](UINT id) {
        // Zero sizes without a default-size flag keep the resource's own size.
        return static_cast<HBITMAP>(LoadImageW(GetResourceHandle(), MAKEINTRESOURCEW(id), IMAGE_BITMAP, 0, 0, 0));
    };
    if (GetUiDisplayMode() == 2)
        if (HBITMAP large = load(largeId))
            return large;
    return load(normalId);
}

IMPLEMENT_DYNAMIC(CPreferencePage, CScaledDialog)

CPreferencePage::CPreferencePage(UINT templateId, PreferenceValues& values)
    : CScaledDialog(templateId), m_values(values)
{
}

BOOL CPreferencePage::CreatePage(CWnd* parent)
{
    if (!Create(GetTemplateId(), parent))
        return FALSE;
    ModifyStyleEx(0, WS_EX_CONTROLPARENT);
    // The handles are gathered first, so that moving the children can't upset the walk through the
    // window order.
    std::vector<HWND> children;
    for (HWND child = ::GetWindow(m_hWnd, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT))
        children.push_back(child);
    for (HWND child : children)
        if (!KeepsOwnPlace(::GetDlgCtrlID(child)))
            ScaleWindow(child);
    return TRUE;
}

// An id the page does not have is ignored.
void CPreferencePage::AddTabStop(int id) const
{
    if (HWND item = GetDlgItem(id))
        ::SetWindowLongPtrW(item, GWL_STYLE, ::GetWindowLongPtrW(item, GWL_STYLE) | WS_TABSTOP);
}

void CPreferencePage::SetItemText(int id, const wchar_t* text) const
{
    ::SetDlgItemTextW(m_hWnd, id, text);
}

std::wstring CPreferencePage::GetItemText(int id) const
{
    // The pages read at most 260 characters of a text.
    wchar_t text[kPathChars + 1] = {};
    ::GetDlgItemTextW(m_hWnd, id, text, kPathChars + 1);
    return text;
}

IMPLEMENT_DYNAMIC(COptionsPage, CPreferencePage)

BEGIN_MESSAGE_MAP(COptionsPage, CPreferencePage)
END_MESSAGE_MAP()

COptionsPage::COptionsPage(PreferenceValues& values) : CPreferencePage(IDD_PREF_OPTIONS, values) {}

// UpdateData(TRUE) copies the boxes into the values and UpdateData(FALSE) the other way, both
// through these lines.
void COptionsPage::DoDataExchange(CDataExchange* dx)
{
    DDX_Check(dx, IDC_PREF_OUTLINE, m_values.bOutline);
    DDX_Check(dx, IDC_PREF_HIDE_TRACKS, m_values.bHideTrackList);
    DDX_Check(dx, IDC_PREF_THIRD_OPTION, m_values.bThirdOption);
}

BOOL COptionsPage::OnInitDialog()
{
    CPreferencePage::OnInitDialog();
    AddTabStop(IDC_PREF_OUTLINE);
    AddTabStop(IDC_PREF_HIDE_TRACKS);
    AddTabStop(IDC_PREF_DRIVES);
    AddTabStop(IDC_PREF_THIRD_OPTION);
    ::ShowWindow(GetDlgItem(IDC_PREF_THIRD_OPTION), SW_HIDE);
    return TRUE;
}

void COptionsPage::OnOK()
{
    UpdateData(TRUE);
}

IMPLEMENT_DYNAMIC(CLanguagePage, CPreferencePage)

BEGIN_MESSAGE_MAP(CLanguagePage, CPreferencePage)
    ON_BN_CLICKED(IDC_PREF_SYSTEM_LANGUAGE, &CLanguagePage::OnSystemLanguage)
    ON_BN_CLICKED(IDC_PREF_CHOSEN_LANGUAGE, &CLanguagePage::OnChosenLanguage)
END_MESSAGE_MAP()

CLanguagePage::CLanguagePage(PreferenceValues& values, ILexivane* language)
    : CPreferencePage(IDD_PREF_LANGUAGE, values), m_pLanguage(language)
{
}

BOOL CLanguagePage::OnInitDialog()
{
    CPreferencePage::OnInitDialog();
    const BOOL system = m_values.szStartLanguage[0] == L'\0';
    CheckRadioButton(m_hWnd, IDC_PREF_SYSTEM_LANGUAGE, IDC_PREF_CHOSEN_LANGUAGE,
                     system ? IDC_PREF_SYSTEM_LANGUAGE : IDC_PREF_CHOSEN_LANGUAGE);
    AddTabStop(IDC_PREF_SYSTEM_LANGUAGE);
    AddTabStop(IDC_PREF_CHOSEN_LANGUAGE);
    AddTabStop(IDC_PREF_LANGUAGES);

    HWND combo = GetDlgItem(IDC_PREF_LANGUAGES);
    m_codes.clear();
    // No library means no entries, which leaves m_codes empty and makes OnOK keep the language as
    // it was.
    const int count = m_pLanguage ? m_pLanguage->GetLanguageCount() : 0;
    // The system language is preselected even while the combo is disabled, so switching to a
    // chosen language starts from it.
    const wchar_t* wanted = system ? m_values.szSystemLanguage : m_values.szStartLanguage;
    int selected = -1;
    for (int i = 0; i < count; ++i) {
        wchar_t code[kLexivaneBufferChars] = {};
        wchar_t name[kLexivaneBufferChars] = {};
        if (!m_pLanguage->GetLanguageAt(i, code, name))
            continue;
        // Ends both buffers whatever the library wrote into them.
        code[kLexivaneBufferChars - 1] = name[kLexivaneBufferChars - 1] = L'\0';
        ComboBox_AddString(combo, name);
        m_codes.emplace_back(code);
        // An index into m_codes, not i: languages that could not be read are skipped in both
        // lists.
        if (selected < 0 && lstrcmpiW(code, wanted) == 0)
            selected = static_cast<int>(m_codes.size()) - 1;
    }
    ComboBox_SetCurSel(combo, selected);
    ::EnableWindow(combo, !system);
    return TRUE;
}

void CLanguagePage::OnSystemLanguage()
{
    ::EnableWindow(GetDlgItem(IDC_PREF_LANGUAGES), FALSE);
}

void CLanguagePage::OnChosenLanguage()
{
    ::EnableWindow(GetDlgItem(IDC_PREF_LANGUAGES), TRUE);
}

void CLanguagePage::OnOK()
{
    if (m_codes.empty())
        return;
    const BOOL system = IsDlgButtonChecked(m_hWnd, IDC_PREF_SYSTEM_LANGUAGE) == BST_CHECKED;
    const int selected = ComboBox_GetCurSel(GetDlgItem(IDC_PREF_LANGUAGES));
    std::wstring chosen;
    if (!system) {
        // The other language with none picked: the language stays as it is.
        chosen = selected >= 0 && selected < static_cast<int>(m_codes.size()) ? m_codes[static_cast<size_t>(selected)]
                                                                             : m_values.szStartLanguage;
    }
    // Shown only for a real change: going from "" to "de" brings up the message, going from "de"
    // to "DE" does not.
    if (lstrcmpiW(chosen.c_str(), m_values.szStartLanguage) != 0)
        MessageBoxFromId(MB_OK | MB_ICONINFORMATION, IDS_PREF_LANGUAGE_NEXT_START);
    lstrcpynW(m_values.szChosenLanguage, chosen.c_str(), kLexivaneBufferChars);
}
