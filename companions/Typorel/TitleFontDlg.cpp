// The title font dialog behind "GetTitleFontDialog": it takes an item's five style blocks, lets
// the user change the face, size, style flags, colours, border, shadow and (for straight text)
// the alignment, and gives the blocks back in the same form.
#include <windows.h>

#include <commdlg.h>

#include <cwchar>
#include <set>
#include <string>

#include "TyporelIds.h"
#include "interfaces/TitleFontDialog.h"

namespace {

HMODULE ThisModule()
{
    HMODULE module = nullptr;
    GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                       reinterpret_cast<LPCWSTR>(&ThisModule), &module);
    return module;
}

// A relative resource path is taken from the folder this library lies in (the program's).
std::wstring ResolvePath(const wchar_t* path)
{
    if (!path || !*path)
        return {};
    const std::wstring given = path;
    if (given.size() > 1 && (given[1] == L':' || (given[0] == L'\\' && given[1] == L'\\')))
        return given;
    wchar_t module[MAX_PATH] = {};
    GetModuleFileNameW(ThisModule(), module, MAX_PATH);
    std::wstring folder = module;
    folder.resize(folder.find_last_of(L'\\') + 1);
    return folder + given;
}

int CALLBACK AddFace(const LOGFONTW* font, const TEXTMETRICW*, DWORD, LPARAM param)
{
    // Vertical faces ("@...") are for vertical writing, not for a label's titles.
    if (font->lfFaceName[0] != L'@')
        reinterpret_cast<std::set<std::wstring>*>(param)->insert(font->lfFaceName);
    return 1;
}

class CTitleFontDialog final : public ITitleFontDialog {
public:
    CTitleFontDialog() = default;
    ~CTitleFontDialog()
    {
        ReleaseResources();
    }

    int TITLEFONT_CALL GetVersion() override { return 1; }
    int TITLEFONT_CALL SetResourcePath(const wchar_t* path) override
    {
        m_path = path ? std::wstring(path, wcsnlen(path, kTitleFontPathChars)) : std::wstring();
        return 1;
    }
    int TITLEFONT_CALL Unused2() override { return 0; }
    int TITLEFONT_CALL SetFontStyle(const TitleFontStyle* c) override { return Copy(&m_styles.font, c); }
    int TITLEFONT_CALL SetFaceStyle(const TitleFaceStyle* b) override { return Copy(&m_styles.face, b); }
    int TITLEFONT_CALL SetBorderStyle(const TitleBorderStyle* a) override { return Copy(&m_styles.border, a); }
    int TITLEFONT_CALL SetShadowStyle(const TitleShadowStyle* e) override { return Copy(&m_styles.shadow, e); }
    int TITLEFONT_CALL Unused7() override { return 0; }
    int TITLEFONT_CALL SetParagraphStyle(const TitleParagraphStyle* d) override
    {
        return Copy(&m_styles.paragraph, d);
    }
    int TITLEFONT_CALL Unused9() override { return 0; }
    int TITLEFONT_CALL Unused10() override { return 0; }
    int TITLEFONT_CALL Unused11() override { return 0; }
    int TITLEFONT_CALL Unused12() override { return 0; }
    int TITLEFONT_CALL Unused13() override { return 0; }
    int TITLEFONT_CALL Unused14() override { return 0; }
    int TITLEFONT_CALL DoModal(HWND parent) override;
    int TITLEFONT_CALL GetFontStyle(TitleFontStyle* c) override { return Copy(c, &m_styles.font); }
    int TITLEFONT_CALL GetFaceStyle(TitleFaceStyle* b) override { return Copy(b, &m_styles.face); }
    int TITLEFONT_CALL GetBorderStyle(TitleBorderStyle* a) override { return Copy(a, &m_styles.border); }
    int TITLEFONT_CALL GetShadowStyle(TitleShadowStyle* e) override { return Copy(e, &m_styles.shadow); }
    int TITLEFONT_CALL Unused20() override { return 0; }
    int TITLEFONT_CALL GetParagraphStyle(TitleParagraphStyle* d) override { return Copy(d, &m_styles.paragraph); }
    int TITLEFONT_CALL Unused22() override { return 0; }
    int TITLEFONT_CALL Unused23() override { return 0; }
    int TITLEFONT_CALL Unused24() override { return 0; }
    int TITLEFONT_CALL SetStraightText(int straight) override
    {
        m_straight = straight != 0;
        return 1;
    }

private:
    template <class T>
    static int Copy(T* to, const T* from)
    {
        if (!to || !from)
            return 0;
        *to = *from;
        return 1;
    }

    static INT_PTR CALLBACK DialogProc(HWND dialog, UINT message, WPARAM wp, LPARAM lp);
    void OnInit(HWND dialog);
    bool OnOk(HWND dialog);
    void PickColour(HWND dialog, COLORREF* colour, int swatch);
    HBRUSH SwatchBrush(int id);
    void ReleaseResources();

    TitleStyleSet m_styles = {};
    std::wstring m_path;
    bool m_straight = true;
    HMODULE m_hResources = nullptr; // the named resource library, or null for this one's own
    HBRUSH m_brushes[3] = {};
    COLORREF m_custom[16] = {};
};

CTitleFontDialog* g_dialog = nullptr;

void CTitleFontDialog::ReleaseResources()
{
    for (HBRUSH& brush : m_brushes)
        if (brush) {
            DeleteObject(brush);
            brush = nullptr;
        }
    if (m_hResources) {
        FreeLibrary(m_hResources);
        m_hResources = nullptr;
    }
}

int CTitleFontDialog::DoModal(HWND parent)
{
    ReleaseResources();
    HMODULE source = ThisModule();
    const std::wstring path = ResolvePath(m_path.c_str());
    if (!path.empty()) {
        m_hResources = LoadLibraryExW(path.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
        // A library without this dialog's template is no use: the own one serves.
        if (m_hResources && FindResourceW(m_hResources, MAKEINTRESOURCEW(IDD_TITLE_FONT), RT_DIALOG))
            source = m_hResources;
    }
    const INT_PTR result = DialogBoxParamW(source, MAKEINTRESOURCEW(IDD_TITLE_FONT), parent, &DialogProc,
                                           reinterpret_cast<LPARAM>(this));
    ReleaseResources();
    return result == IDOK ? 1 : 0;
}

void CTitleFontDialog::OnInit(HWND dialog)
{
    std::set<std::wstring> faces;
    HDC dc = GetDC(dialog);
    LOGFONTW all = {};
    all.lfCharSet = DEFAULT_CHARSET;
    EnumFontFamiliesExW(dc, &all, &AddFace, reinterpret_cast<LPARAM>(&faces), 0);
    ReleaseDC(dialog, dc);
    HWND combo = GetDlgItem(dialog, IDC_TF_FACE);
    for (const std::wstring& face : faces)
        SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(face.c_str()));
    SendMessageW(combo, CB_LIMITTEXT, 31, 0);

    const TitleFontStyle& font = m_styles.font;
    wchar_t face[33] = {};
    wcsncpy(face, font.face, 32);
    SetDlgItemTextW(dialog, IDC_TF_FACE, face);
    wchar_t size[32];
    swprintf(size, 32, L"%g", static_cast<double>(font.pointSize));
    SetDlgItemTextW(dialog, IDC_TF_SIZE, size);
    CheckDlgButton(dialog, IDC_TF_BOLD, font.bold ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(dialog, IDC_TF_ITALIC, font.italic ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(dialog, IDC_TF_UNDERLINE, font.underline ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(dialog, IDC_TF_STRIKEOUT, font.strikeout ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(dialog, IDC_TF_BORDER, m_styles.border.enabled ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(dialog, IDC_TF_SHADOW, m_styles.shadow.enabled ? BST_CHECKED : BST_UNCHECKED);

    int align = IDC_TF_ALIGN_LEFT;
    if (m_styles.paragraph.horizontalAlign == kHostAlignCentre)
        align = IDC_TF_ALIGN_CENTRE;
    else if (m_styles.paragraph.horizontalAlign == kHostAlignRight)
        align = IDC_TF_ALIGN_RIGHT;
    CheckRadioButton(dialog, IDC_TF_ALIGN_LEFT, IDC_TF_ALIGN_RIGHT, align);
    // Text on an arc and track lists are placed along their path: no alignment to choose.
    for (int id = IDC_TF_ALIGN_LEFT; id <= IDC_TF_ALIGN_RIGHT; ++id)
        EnableWindow(GetDlgItem(dialog, id), m_straight);
}

bool CTitleFontDialog::OnOk(HWND dialog)
{
    wchar_t size[32] = {};
    GetDlgItemTextW(dialog, IDC_TF_SIZE, size, 32);
    wchar_t* end = nullptr;
    const double points = wcstod(size, &end);
    while (end && *end == L' ')
        ++end;
    if (end == size || (end && *end) || !(points >= 1.0 && points <= 999.0)) {
        wchar_t text[256] = {};
        HMODULE source = m_hResources ? m_hResources : ThisModule();
        if (!LoadStringW(source, IDS_TF_BAD_SIZE, text, 256))
            LoadStringW(ThisModule(), IDS_TF_BAD_SIZE, text, 256);
        MessageBoxW(dialog, text, nullptr, MB_OK | MB_ICONEXCLAMATION);
        SetFocus(GetDlgItem(dialog, IDC_TF_SIZE));
        return false;
    }
    TitleFontStyle& font = m_styles.font;
    wchar_t face[32] = {};
    GetDlgItemTextW(dialog, IDC_TF_FACE, face, 32);
    if (face[0])
        memcpy(font.face, face, sizeof(font.face));
    font.pointSize = static_cast<float>(points);
    font.bold = IsDlgButtonChecked(dialog, IDC_TF_BOLD) == BST_CHECKED;
    font.italic = IsDlgButtonChecked(dialog, IDC_TF_ITALIC) == BST_CHECKED;
    font.underline = IsDlgButtonChecked(dialog, IDC_TF_UNDERLINE) == BST_CHECKED;
    font.strikeout = IsDlgButtonChecked(dialog, IDC_TF_STRIKEOUT) == BST_CHECKED;
    m_styles.border.enabled = IsDlgButtonChecked(dialog, IDC_TF_BORDER) == BST_CHECKED;
    m_styles.shadow.enabled = IsDlgButtonChecked(dialog, IDC_TF_SHADOW) == BST_CHECKED;
    m_styles.shadow.enabledCopy = m_styles.shadow.enabled;
    if (m_straight) {
        if (IsDlgButtonChecked(dialog, IDC_TF_ALIGN_CENTRE) == BST_CHECKED)
            m_styles.paragraph.horizontalAlign = kHostAlignCentre;
        else if (IsDlgButtonChecked(dialog, IDC_TF_ALIGN_RIGHT) == BST_CHECKED)
            m_styles.paragraph.horizontalAlign = kHostAlignRight;
        else
            m_styles.paragraph.horizontalAlign = kHostAlignLeft;
    }
    // The host keeps a copy beside each colour; both must agree.
    m_styles.face.colourCopy = m_styles.face.colour;
    m_styles.border.colourCopy = m_styles.border.colour;
    m_styles.shadow.colourCopy = m_styles.shadow.colour;
    return true;
}

HBRUSH CTitleFontDialog::SwatchBrush(int id)
{
    int index = 0;
    COLORREF colour = m_styles.face.colour;
    if (id == IDC_TF_BORDER_SWATCH) {
        index = 1;
        colour = m_styles.border.colour;
    } else if (id == IDC_TF_SHADOW_SWATCH) {
        index = 2;
        colour = m_styles.shadow.colour;
    }
    if (m_brushes[index])
        DeleteObject(m_brushes[index]);
    m_brushes[index] = CreateSolidBrush(colour & 0xFFFFFF);
    return m_brushes[index];
}

void CTitleFontDialog::PickColour(HWND dialog, COLORREF* colour, int swatch)
{
    CHOOSECOLORW choose = {};
    choose.lStructSize = sizeof(choose);
    choose.hwndOwner = dialog;
    choose.rgbResult = *colour & 0xFFFFFF;
    choose.lpCustColors = m_custom;
    choose.Flags = CC_RGBINIT | CC_FULLOPEN;
    if (ChooseColorW(&choose)) {
        *colour = choose.rgbResult;
        InvalidateRect(GetDlgItem(dialog, swatch), nullptr, TRUE);
    }
}

INT_PTR CALLBACK CTitleFontDialog::DialogProc(HWND dialog, UINT message, WPARAM wp, LPARAM lp)
{
    auto* self = reinterpret_cast<CTitleFontDialog*>(GetWindowLongPtrW(dialog, DWLP_USER));
    switch (message) {
    case WM_INITDIALOG:
        SetWindowLongPtrW(dialog, DWLP_USER, lp);
        reinterpret_cast<CTitleFontDialog*>(lp)->OnInit(dialog);
        return TRUE;
    case WM_CTLCOLORSTATIC: {
        const int id = GetDlgCtrlID(reinterpret_cast<HWND>(lp));
        if (self && (id == IDC_TF_FACE_SWATCH || id == IDC_TF_BORDER_SWATCH || id == IDC_TF_SHADOW_SWATCH))
            return reinterpret_cast<INT_PTR>(self->SwatchBrush(id));
        return FALSE;
    }
    case WM_COMMAND:
        if (!self)
            return FALSE;
        switch (LOWORD(wp)) {
        case IDOK:
            if (self->OnOk(dialog))
                EndDialog(dialog, IDOK);
            return TRUE;
        case IDCANCEL:
            EndDialog(dialog, IDCANCEL);
            return TRUE;
        case IDC_TF_FACE_COLOUR:
            self->PickColour(dialog, &self->m_styles.face.colour, IDC_TF_FACE_SWATCH);
            return TRUE;
        case IDC_TF_BORDER_COLOUR:
            self->PickColour(dialog, &self->m_styles.border.colour, IDC_TF_BORDER_SWATCH);
            return TRUE;
        case IDC_TF_SHADOW_COLOUR:
            self->PickColour(dialog, &self->m_styles.shadow.colour, IDC_TF_SHADOW_SWATCH);
            return TRUE;
        }
        return FALSE;
    }
    return FALSE;
}

} // namespace

// One dialog object per call; the previous one goes, and the last one with the library.
extern "C" ITitleFontDialog* TITLEFONT_CALL GetTitleFontDialog()
{
    delete g_dialog;
    g_dialog = new CTitleFontDialog();
    return g_dialog;
}

BOOL WINAPI DllMain(HINSTANCE, DWORD reason, LPVOID)
{
    if (reason == DLL_PROCESS_DETACH) {
        delete g_dialog;
        g_dialog = nullptr;
    }
    return TRUE;
}
