/*
 * Runs the print step of the wizard: it shows the label and the paper sheet, lets the user pick
 * printer, paper, slot and copies, and starts the print. FirstInitialUpdate prepares the controls
 * once, OnEnterStep loads the document's choices into controls, layout and sheet, and OnLeaveStep
 * writes the choices back. Layout and sheet are normally the document's own objects, so changes
 * made here show there at once. OnPrint goes by the label kind; paper labels go to CPaperPrintJob,
 * which calls back into this view as its host.
 */
#include "output/PrintView.h"

#include <commctrl.h>
#include <winspool.h>

#include <algorithm>
#include <cwchar>
#include <cwctype>
#include <memory>
#include <vector>

#include "base/FilePaths.h"
#include "base/SystemHelpers.h"
#include "framework/WinApp.h"
#include "output/LightScribeManager.h"
#include "project/QuilloryDoc.h"
#include "shell/QuilloryApp.h"
#include "shell/QuilloryMainFrm.h"
#include "shell/SkinPicture.h"
#include "uikit/DrawHelpers.h"

IMPLEMENT_DYNCREATE(CPrintView, CBaseStepView)

BEGIN_MESSAGE_MAP(CPrintView, CBaseStepView)
    ON_MESSAGE(WM_PAINT, &CPrintView::OnPaint)
    ON_MESSAGE(WM_SIZE, &CPrintView::OnSize)
    ON_COMMAND(ID_WIZARD_PRINT, &CPrintView::OnPrint)
    ON_CONTROL(CBN_SELCHANGE, IDC_PRINT_PRINTER_LIST, &CPrintView::OnPrinterChanged)
    ON_CONTROL(CBN_SELCHANGE, IDC_PRINT_PAPER_LIST, &CPrintView::OnPaperListChanged)
    ON_BN_CLICKED(IDC_PRINT_SETUP, &CPrintView::OnPrinterSetup)
    ON_BN_CLICKED(IDC_PRINT_TARGET_PAPER, &CPrintView::OnPaperTargetChosen)
    ON_BN_CLICKED(IDC_PRINT_TARGET_DRIVE, &CPrintView::OnDriveTargetChosen)
    ON_MESSAGE(WM_LBUTTONDOWN, &CPrintView::OnLButtonDown)
    ON_MESSAGE(WM_CTLCOLORBTN, &CPrintView::OnCtlColor)
    ON_MESSAGE(WM_CTLCOLORSTATIC, &CPrintView::OnCtlColor)
    ON_MESSAGE(WM_CTLCOLORLISTBOX, &CPrintView::OnCtlColor)
    ON_MESSAGE(WM_CTLCOLOREDIT, &CPrintView::OnCtlColor)
    ON_CONTROL(EN_KILLFOCUS, IDC_PRINT_COPIES, &CPrintView::OnCopiesKillFocus)
    ON_MESSAGE(WM_STEP_UPDATE, &CPrintView::OnStepUpdate)
END_MESSAGE_MAP()

namespace {

constexpr COLORREF kCaptionBorder = RGB(0x88, 0x72, 0x6D);
constexpr COLORREF kCaptionFace = RGB(0x28, 0x21, 0x1E);
constexpr COLORREF kWhite = RGB(0xFF, 0xFF, 0xFF);
constexpr COLORREF kPanelColour = RGB(0xE4, 0xE4, 0xE4);
constexpr COLORREF kPrinterListColour = RGB(0x1F, 0x1F, 0x1F);
constexpr COLORREF kPaperListColour = RGB(0x5A, 0x5A, 0x5A);
constexpr int kLabelCanvasSide = 1000;
constexpr int kSheetBitmapSide = 480;
constexpr int kMaxCopiesChars = 2;

bool ContainsText(const std::wstring& text, const wchar_t* part)
{
    return text.find(part) != std::wstring::npos;
}

// The buffer has one character more than the text, because CB_GETLBTEXT also writes the
// terminator; the resize takes it off again. An index outside the list gives an empty string.
std::wstring ComboText(HWND combo, int index)
{
    const LRESULT length = ::SendMessageW(combo, CB_GETLBTEXTLEN, index, 0);
    if (length == CB_ERR || length < 0)
        return std::wstring();
    std::wstring text(static_cast<size_t>(length) + 1, L'\0');
    ::SendMessageW(combo, CB_GETLBTEXT, index, reinterpret_cast<LPARAM>(&text[0]));
    text.resize(static_cast<size_t>(length));
    return text;
}

// CB_ERR is negative and stands both for a missing control and for no selection, so callers need
// just one test for a value below zero.
int ComboSelection(HWND combo)
{
    return combo ? static_cast<int>(::SendMessageW(combo, CB_GETCURSEL, 0, 0)) : CB_ERR;
}

int ComboCount(HWND combo)
{
    return combo ? static_cast<int>(::SendMessageW(combo, CB_GETCOUNT, 0, 0)) : 0;
}

// CB_FINDSTRINGEXACT ignores case; the names here are matched as they are.
int FindExact(HWND combo, const wchar_t* name)
{
    if (!combo || !name || !*name)
        return -1;
    // The first of several equal names wins. An empty name is turned away above, as an unset
    // printer name in the document must not match an entry.
    const int count = ComboCount(combo);
    for (int i = 0; i < count; ++i)
        if (ComboText(combo, i) == name)
            return i;
    return -1;
}

// Null when there is no main window or it is not the wizard's frame, so each use tests the
// pointer.
CQuilloryMainFrm* MainFrame()
{
    return dynamic_cast<CQuilloryMainFrm*>(CWnd::FromHandlePermanent(GetMainHwnd()));
}

int DisplayMode()
{
    const CQuilloryApp* app = GetQuilloryApp();
    return app ? app->m_nDisplayMode : 1;
}

} // namespace

CPrintView::CPrintView() : CBaseStepView(IDD_PRINT_VIEW)
{
    if (DisplayMode() == 2) {
        m_nPanelWidth = ScaleByDpi(210);
        m_nListGapSmall = ScaleByDpi(15);
        m_nListGap = ScaleByDpi(20);
        m_nOrientTopSmall = ScaleByDpi(60);
        m_nOrientTop = ScaleByDpi(75);
        m_nLongSideLimit = ScaleByDpi(320);
        m_nScreenThreshold = 1000;
    }
}

CPrintView::~CPrintView() = default;

CQuilloryDoc* CPrintView::GetQuilloryDoc() const
{
    return dynamic_cast<CQuilloryDoc*>(GetDocument());
}

// Without a document the kind is an ordinary disc, which is not a burn kind and so keeps the paper
// controls in play.
int CPrintView::LabelKind() const
{
    const CQuilloryDoc* doc = GetQuilloryDoc();
    return doc ? doc->m_nLabelKind : kDiscLabel;
}

BOOL CPrintView::IsBurnKind() const
{
    const int kind = LabelKind();
    return kind == kLightScribeDisc || kind == kLabelFlashDisc;
}

void CPrintView::MarkEdited()
{
    if (CQuilloryDoc* doc = GetQuilloryDoc()) {
        doc->MarkModified();
        doc->SetEdited(TRUE);
    }
}

void CPrintView::DoDataExchange()
{
    m_wndBanner.SubclassDlgItem(IDC_PRINT_BANNER, this);
    m_wndPrinterCaption.SubclassDlgItem(IDC_PRINT_PRINTER_CAPTION, this);
    m_wndPaperCaption.SubclassDlgItem(IDC_PRINT_PAPER_CAPTION, this);
    m_wndPrinterList.SubclassDlgItem(IDC_PRINT_PRINTER_LIST, this);
    m_wndPaperList.SubclassDlgItem(IDC_PRINT_PAPER_LIST, this);
    m_btnSetup.SubclassDlgItem(IDC_PRINT_SETUP, this);
    m_wndCopiesLabel.SubclassDlgItem(IDC_PRINT_COPIES_LABEL, this);
    m_wndTargetLabel.SubclassDlgItem(IDC_PRINT_TARGET_LABEL, this);
}

void CPrintView::OnInitialUpdate()
{
    CBaseStepView::OnInitialUpdate();
    if (m_bFirstUpdate)
        FirstInitialUpdate();
}

// Runs once, from OnInitialUpdate or from OnEnterStep, whichever comes first. Without a window it
// returns before the flag is cleared, so a later call can still do the work. The controls must be
// subclassed before their captions, fonts and colours are set.
void CPrintView::FirstInitialUpdate()
{
    if (!m_hWnd)
        return;
    m_bFirstUpdate = FALSE;
    DoDataExchange();

    RECT client;
    GetClientRect(&client);
    m_sizeLastClient = {client.right, client.bottom};

    HFONT font = GetViewFont();
    CCaptionBar* captions[] = {&m_wndBanner, &m_wndPrinterCaption, &m_wndPaperCaption};
    for (CCaptionBar* caption : captions) {
        caption->SetCaptionColors(kCaptionBorder, kCaptionFace, kWhite);
        caption->SetCaptionFont(font);
    }
    m_wndBanner.SetCaption(LoadStringFromResource(IDS_PRINT_BANNER).c_str());
    m_wndPrinterCaption.SetCaption((LoadStringFromResource(IDS_PRINT_PRINTER_HEADING) + L":").c_str());
    m_wndPaperCaption.SetCaption((LoadStringFromResource(IDS_PRINT_PAPER_HEADING) + L":").c_str());

    ::SetWindowTextW(Item(IDC_PRINT_SETUP), LoadStringFromResource(IDS_PRINT_SETUP).c_str());
    ::SetWindowTextW(Item(IDC_PRINT_TARGET_PAPER), LoadStringFromResource(IDS_PRINT_TARGET_PAPER).c_str());
    ::SetWindowTextW(Item(IDC_PRINT_TARGET_DRIVE), LoadStringFromResource(IDS_PRINT_TARGET_DRIVE).c_str());
    ::SetWindowTextW(Item(IDC_PRINT_COPIES), L"1");
    ::SendMessageW(Item(IDC_PRINT_COPIES), EM_LIMITTEXT, kMaxCopiesChars, 0);
    HWND spin = Item(IDC_PRINT_COPIES_SPIN);
    ::SendMessageW(spin, UDM_SETBUDDY, reinterpret_cast<WPARAM>(Item(IDC_PRINT_COPIES)), 0);
    ::SendMessageW(spin, UDM_SETRANGE32, kMinCopies, kMaxCopies);
    ::SendMessageW(spin, UDM_SETPOS32, 0, 1);
    ::CheckDlgButton(m_hWnd, IDC_PRINT_TARGET_PAPER, BST_CHECKED);

    FillPaperList();

    const UINT fontControls[] = {IDC_PRINT_PRINTER_LIST, IDC_PRINT_PAPER_LIST, IDC_PRINT_TARGET_PAPER,
                                 IDC_PRINT_TARGET_DRIVE, IDC_PRINT_COPIES};
    for (UINT id : fontControls)
        ::SendMessageW(Item(static_cast<int>(id)), WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    // The two labels take a LOGFONT instead of a font handle, so the view's font is read back into
    // one. Without a font they keep their own.
    LOGFONTW logFont = {};
    if (font && GetObjectW(font, sizeof(logFont), &logFont)) {
        m_wndCopiesLabel.SetLogFont(logFont);
        m_wndTargetLabel.SetLogFont(logFont);
    }
    m_wndCopiesLabel.SetText(LoadStringFromResource(IDS_PRINT_COPIES).c_str());
    m_wndCopiesLabel.SetBackgroundColor(kPanelColour).SetTextColor(kWhite).SetTransparent(TRUE);
    m_wndTargetLabel.SetText(LoadStringFromResource(IDS_PRINT_TARGET_PAPER).c_str());
    m_wndTargetLabel.SetTextColor(kWhite).SetTransparent(TRUE);
    m_wndPrinterList.ShowWindow(SW_HIDE);
    m_wndPaperList.ShowWindow(SW_HIDE);

    m_btnSetup.SetImage(SkinPicturePath(L"Skin\\Btn_Blank.png").c_str());
    m_btnSetup.SetProperty(L"ToolTip", LoadStringFromResource(IDS_PRINT_SETUP_TIP).c_str());
    m_btnSetup.SetColor(L"Background", kPrinterListColour);

    // The job needs the document for its whole life, so none is made without one, and the print
    // and setup commands then do nothing. A layout or sheet that was set earlier is kept.
    if (CQuilloryDoc* doc = GetQuilloryDoc()) {
        m_pJob = std::make_unique<CPaperPrintJob>(doc, this);
        if (!m_pLayout)
            m_pLayout = &doc->m_Layout;
        if (!m_pSheet)
            m_pSheet = &doc->m_PaperSheet;
    }
    if (m_pSheet)
        m_pSheet->SetBrushColor(kWhite);
    HDC screen = ::GetDC(nullptr);
    // The bitmaps are made from the screen context, not from m_memDC: a new memory context holds a
    // one-pixel monochrome bitmap, and a bitmap compatible with it would be monochrome too.
    m_memDC.Reset(CreateCompatibleDC(screen));
    m_bmpLabel.Reset(CreateCompatibleBitmap(screen, kLabelCanvasSide, kLabelCanvasSide));
    m_bmpSheet.Reset(CreateDIB32(screen, kSheetBitmapSide, kSheetBitmapSide));
    ::ReleaseDC(nullptr, screen);
    m_brPanel.Reset(CreateSolidBrush(kPanelColour));
    m_brPrinterList.Reset(CreateSolidBrush(kPrinterListColour));
    m_brPaperList.Reset(CreateSolidBrush(kPaperListColour));
    m_bmpOrientation.Reset(LoadSkinPicture(L"Skin\\PrintOrient.PNG"));
    // Windows blends pictures with per-pixel alpha on the assumption that the colours are already
    // multiplied by it. This changes the pixels in place, so it must happen once per load.
    if (m_bmpOrientation)
        PremultiplyAlpha(m_bmpOrientation);
}

// Returns the number of papers listed, which is 0 when the content manager is not initialised yet.
// OnEnterStep fills the list again once the label kind is known.
int CPrintView::FillPaperList()
{
    HWND list = m_wndPaperList.m_hWnd;
    if (!list)
        return 0;
    m_wndPaperList.ResetContent();
    if (CQuilloryDoc* doc = GetQuilloryDoc(); doc && doc->m_ContentManager.IsInitialised())
        doc->m_ContentManager.FillPaperCombo(list);
    m_wndPaperList.SetProperty(L"Align", L"Right");
    return ComboCount(list);
}

// Brings the step in line with the document each time it is entered. The order matters: the label
// kind comes first, as the papers are listed for it, then background and design, then the paper,
// and the slot last, because it belongs to the chosen sheet. A failing content call ends the
// method with its code and leaves the preview marked invalid.
int CPrintView::OnEnterStep(int)
{
    CQuilloryDoc* doc = GetQuilloryDoc();
    if (!GetMainHwnd() || !doc)
        return E_FAIL;
    if (m_bFirstUpdate)
        FirstInitialUpdate();
    if (!m_pLayout || !m_pSheet)
        return E_FAIL;
    // Set back to TRUE near the end, when layout and sheet both match the document. Until then
    // what they would draw is a mixture of old and new choices.
    m_bPreviewValid = FALSE;

    FillPrinterList();

    const int kind = doc->m_nLabelKind;
    // The page size follows the layout's own kind.
    m_pLayout->SetLabelKind(kind);
    m_pLayout->InitPageSize(kind);
    m_pLayout->SetFillMode(doc->m_nFillMode);
    m_pSheet->SetTargetKind(kind);

    CContentManager& content = doc->m_ContentManager;
    HRESULT hr = content.SetLabelType(kind);
    if (FAILED(hr))
        return hr;
    m_wndPaperList.ResetContent();
    hr = content.FillPaperCombo(m_wndPaperList.m_hWnd);
    if (FAILED(hr))
        return hr;

    ApplyBackgroundChoice();

    hr = content.SelectDesign(-1);
    if (FAILED(hr))
        return hr;

    ::CheckDlgButton(m_hWnd, IDC_PRINT_TARGET_PAPER, BST_CHECKED);
    ::CheckDlgButton(m_hWnd, IDC_PRINT_TARGET_DRIVE, BST_UNCHECKED);
    OnPaperTargetChosen();
    m_wndPaperList.EnableWindow(TRUE);
    ChoosePaperByName();
    OnPaperChanged(FALSE);
    m_pSheet->GetCurrentSlot();

    // FillPrinterList has already selected the default printer. The document's printer replaces it
    // if it is still installed; otherwise the default is looked up again.
    const int printer = FindExact(m_wndPrinterList.m_hWnd, doc->m_szPrinterName);
    if (printer >= 0)
        ::SendMessageW(m_wndPrinterList.m_hWnd, CB_SETCURSEL, printer, 0);
    else
        FindDefaultPrinter(TRUE);

    ApplyTextsAndTracks();

    SetCopies(doc->m_nCopies);
    m_pLayout->SetOutline(doc->m_bOutline);
    m_pLayout->SetTrackNumbering(!doc->m_bHideTrackList);

    // The stored slot can be out of range for the paper that was found, for example when the paper
    // of that name is gone and another one was taken.
    if (!m_pSheet->SelectSlot(doc->m_nTargetLabel))
        m_pSheet->GetCurrentSlot();

    // The print target pair: only the paper printer is ever offered (both end hidden below).
    const UINT pair[] = {IDC_PRINT_TARGET_PAPER, IDC_PRINT_TARGET_DRIVE};
    if (doc->m_LightScribe.GetCurrentDrive() >= 0) {
        ::ShowWindow(Item(IDC_PRINT_TARGET_PAPER), SW_SHOW);
        m_wndTargetLabel.ShowWindow(SW_HIDE);
        const BOOL lightScribe = kind == kLightScribeDisc;
        ::EnableWindow(Item(IDC_PRINT_TARGET_DRIVE), lightScribe);
        ::ShowWindow(Item(IDC_PRINT_TARGET_DRIVE), lightScribe ? SW_SHOW : SW_HIDE);
    } else {
        ::EnableWindow(Item(IDC_PRINT_TARGET_DRIVE), FALSE);
        ShowControls(m_hWnd, pair, 2, SW_HIDE);
        m_wndTargetLabel.ShowWindow(SW_SHOW);
    }

    if (kind == kLightScribeDisc)
        ApplyRadiiForDesign();

    const BOOL burn = IsBurnKind();
    ShowPaperControls(burn);

    if (CQuilloryMainFrm* frame = MainFrame()) {
        frame->SetPrintButtonImage(0);
        if (!burn)
            frame->SetPrintButtonImage(1);
    }
    const UINT banner = kind == kLightScribeDisc ? IDS_PRINT_BANNER_LIGHTSCRIBE
                        : kind == kLabelFlashDisc ? IDS_PRINT_BANNER_LABELFLASH
                                                  : IDS_PRINT_BANNER;
    m_wndBanner.SetCaption(LoadStringFromResource(banner).c_str());

    // The controls are placed last, after their visibility has been settled for this label kind.
    RECT client;
    GetClientRect(&client);
    LayoutControls(client.right, client.bottom);
    m_bPreviewValid = TRUE;
    SelectEpsonPaper();
    Invalidate(FALSE);
    return S_OK;
}

void CPrintView::ApplyBackgroundChoice()
{
    CQuilloryDoc* doc = GetQuilloryDoc();
    // Points into the document's own buffer, so setting its first character to zero below also
    // clears the document's choice. The message about a missing picture then does not come back on
    // the next entry.
    wchar_t* name = doc->m_szBackgroundName;
    if (!name[0]) {
        m_pLayout->ClearBackground();
        return;
    }
    // A device or anything but a plain file is as good as missing: it is never opened.
    if (!IsPlainFilePath(name) || !IsExistingFile(name)) {
        MessageBoxFormat(MB_ICONERROR, L"%s\"%s\"", {LoadStringFromResource(IDS_PRINT_PICTURE_MISSING), name});
        m_pLayout->ClearBackground();
        name[0] = L'\0';
        return;
    }
    CContentManager& content = doc->m_ContentManager;
    // A shipped picture may have a counterpart made for this label kind.
    std::wstring folder = name;
    const size_t slash = folder.find_last_of(L"\\/");
    // Keeps the trailing separator, so "C:\Pics\a.png" gives "C:\Pics\" and can be compared with
    // the shipped folder, which ends in one too. The comparison ignores case, as Windows paths do.
    folder = slash == std::wstring::npos ? std::wstring() : folder.substr(0, slash + 1);
    const std::wstring shipped = GetDataFolder() + L"Backgrounds\\";
    if (_wcsicmp(folder.c_str(), shipped.c_str()) == 0) {
        int applied = 0;
        content.RefreshBackground(&applied);
    }
    content.ApplyBackground(name);
}

// Selects the paper whose name equals the stored one; among equal names the last wins. Otherwise
// it falls back on the paper format: a stored name with "A4" takes entry 1 when entry 0 is a
// Letter paper, and the reverse for "Letter". A name with neither takes entry 0. The index into
// GetPapers is used directly for the combo box, so both must keep the same order. With no papers
// nothing is selected.
void CPrintView::ChoosePaperByName()
{
    CQuilloryDoc* doc = GetQuilloryDoc();
    HWND list = m_wndPaperList.m_hWnd;
    const std::vector<std::wstring>& papers = doc->m_ContentManager.GetPapers();
    const std::wstring stored = doc->m_szPaperName;
    int index = -1;
    for (size_t i = 0; i < papers.size(); ++i)
        if (papers[i] == stored)
            index = static_cast<int>(i);
    if (index < 0 && !papers.empty()) {
        // The first two entries are the plain A4 and Letter papers.
        const std::wstring first = papers[0];
        index = 0;
        if (ContainsText(stored, L"A4")) {
            if (!ContainsText(first, L"A4") && ContainsText(first, L"Letter"))
                index = 1;
        } else if (ContainsText(stored, L"Letter")) {
            if (ContainsText(first, L"A4"))
                index = 1;
        }
        // A list with a single paper has no entry 1, so the fallback returns to the first.
        if (index >= static_cast<int>(papers.size()))
            index = 0;
    }
    if (index >= 0)
        ::SendMessageW(list, CB_SETCURSEL, index, 0);
}

// Hands the document's texts to the layout as fields 1, 2 and 3 for title, author and date. Track
// data is passed on only when the layout says that its list is out of date, and as null when there
// are no tracks. The styles come after the texts, and only when the document has stored some.
void CPrintView::ApplyTextsAndTracks()
{
    CQuilloryDoc* doc = GetQuilloryDoc();
    if (m_pLayout->IsTrackListDirty())
        m_pLayout->SetTrackData(doc->m_Tracks.empty() ? nullptr : &doc->m_Tracks);
    // An empty date is filled in the document itself, before it is handed to the layout below.
    if (!doc->m_szDate[0])
        doc->SetDateToToday();
    m_pLayout->SetFieldText(doc->m_szTitle, 1);
    m_pLayout->SetFieldText(doc->m_szAuthor, 2);
    m_pLayout->SetFieldText(doc->m_szDate, 3);

    if (!doc->m_bStylesStored)
        return;
    const struct {
        int kind;
        const TextStyleRecord* records;
    } groups[] = {{kStyleTitle, doc->m_TitleStyles}, {kStyleArtist, doc->m_SubtitleStyles},
                  {kStyleDate, doc->m_DateStyles}};
    for (const auto& group : groups) {
        // Bounded both by what the layout has for this kind and by kMaxStylesPerField, the limit
        // for the document's records.
        const int count = std::min(m_pLayout->GetStyleKindCount(group.kind), kMaxStylesPerField);
        for (int i = 0; i < count; ++i)
            RestoreTextStyle(group.kind, i, group.records[i]);
    }
}

void CPrintView::RestoreTextStyle(int kind, int index, const TextStyleRecord& record)
{
    if (!m_pLayout)
        return;
    TitleStyleSet set = {};
    // Serves as a test that the layout has a style at this index. The values it reads are not
    // used, as the record replaces the whole set on the next step.
    if (!m_pLayout->GetStyleByKind(kind, &set.border, &set.face, &set.font, &set.paragraph, &set.shadow, index))
        return;
    set = record.styles;
    // The host reads the copies of the colours; they follow the colours the record carries.
    set.border.colourCopy = set.border.colour;
    set.face.colourCopy = set.face.colour;
    set.shadow.colourCopy = set.shadow.colour;
    m_pLayout->SetStyleByKind(kind, &set.border, &set.face, &set.font, &set.paragraph, &set.shadow, index);
}

void CPrintView::ApplyRadiiForDesign()
{
    const CQuilloryDoc* doc = GetQuilloryDoc();
    if (!doc || !m_pLayout)
        return;
    const int design = doc->m_ContentManager.GetSelectedDesign();
    // Design 0 takes preset 1 and design 1 takes preset 2. Any other index, also a negative one
    // for no selection, takes preset 0.
    m_pLayout->SetDiscRadiiPreset(design == 0 ? 1 : design == 1 ? 2 : 0);
}

// Writes the step's choices into the document. An empty printer or paper selection leaves the
// stored name alone, so a machine without printers does not erase it. lstrcpynW cuts longer names
// to kDocTextChars, terminator included.
int CPrintView::OnLeaveStep(int)
{
    CQuilloryDoc* doc = GetQuilloryDoc();
    if (!doc)
        return E_FAIL;
    const std::wstring printer = GetSelectedPrinter();
    if (!printer.empty())
        lstrcpynW(doc->m_szPrinterName, printer.c_str(), kDocTextChars);
    const int paper = ComboSelection(m_wndPaperList.m_hWnd);
    const std::vector<std::wstring>& papers = doc->m_ContentManager.GetPapers();
    // The list shows the plain papers under a translated name; the document keeps the file's.
    if (paper >= 0 && static_cast<size_t>(paper) < papers.size())
        lstrcpynW(doc->m_szPaperName, papers[static_cast<size_t>(paper)].c_str(), kDocTextChars);
    doc->m_nCopies = GetCopies();
    if (m_pSheet)
        doc->m_nTargetLabel = m_pSheet->GetCurrentSlot();
    m_bPreviewValid = FALSE;
    return S_OK;
}

// Lists the local and connected printers and returns their number. The list is disabled while it
// is rebuilt, and each way out goes through EnablePrinterControls, which sets it and the main
// window's print button to suit the result.
int CPrintView::FillPrinterList()
{
    HWND list = m_wndPrinterList.m_hWnd;
    if (!list)
        return 0;
    ::EnableWindow(list, FALSE);
    m_wndPrinterList.ResetContent();
    const DWORD flags = PRINTER_ENUM_LOCAL | PRINTER_ENUM_CONNECTIONS;
    DWORD needed = 0, returned = 0;
    // With no buffer this call is expected to fail with ERROR_INSUFFICIENT_BUFFER and to report
    // the size in needed. Any other error is shown. A size of 0 means that there is nothing to
    // list.
    if (!EnumPrintersW(flags, nullptr, 5, nullptr, 0, &needed, &returned)) {
        const DWORD error = GetLastError();
        if (error != ERROR_INSUFFICIENT_BUFFER) {
            wchar_t text[260] = {};
            FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, error, 0, text, 260,
                           nullptr);
            MessageBoxFormat(MB_ICONERROR, L"%s", {text});
        }
    }
    if (needed == 0) {
        EnablePrinterControls(FALSE);
        return 0;
    }
    std::vector<BYTE> buffer(needed);
    if (!EnumPrintersW(flags, nullptr, 5, buffer.data(), needed, &needed, &returned)) {
        MessageBoxFromId(MB_ICONERROR, IDS_PRINT_NO_PRINTER_LIST);
    } else {
        // The names pointed to lie in the same buffer behind the records, so it has to stay alive
        // until they are all added.
        const auto* printers = reinterpret_cast<const PRINTER_INFO_5W*>(buffer.data());
        for (DWORD i = 0; i < returned; ++i)
            if (printers[i].pPrinterName)
                ::SendMessageW(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(printers[i].pPrinterName));
    }
    const int count = ComboCount(list);
    if (count > 0)
        FindDefaultPrinter(TRUE);
    EnablePrinterControls(count > 0);
    return count;
}

// Returns the list index of the system's default printer, or 0 when it is unknown or not in the
// list. With select set, that entry also becomes the selection. The two Windows families need
// different sources: the 9x family enumerates it, the NT family keeps it in the "device" profile
// value.
int CPrintView::FindDefaultPrinter(BOOL select)
{
    HWND list = m_wndPrinterList.m_hWnd;
    std::wstring name;
    OSVERSIONINFOW version = {sizeof(version)};
    GetVersionExW(&version);
    if (version.dwPlatformId != VER_PLATFORM_WIN32_NT) {
        DWORD needed = 0, returned = 0;
        EnumPrintersW(PRINTER_ENUM_DEFAULT, nullptr, 5, nullptr, 0, &needed, &returned);
        std::vector<BYTE> buffer(needed);
        if (needed && EnumPrintersW(PRINTER_ENUM_DEFAULT, nullptr, 5, buffer.data(), needed, &needed, &returned) &&
            returned > 0) {
            const auto* printer = reinterpret_cast<const PRINTER_INFO_5W*>(buffer.data());
            if (printer->pPrinterName)
                name = printer->pPrinterName;
        }
    } else {
        wchar_t device[261] = {};
        const DWORD length = GetProfileStringW(L"windows", L"device", L"", device, 261);
        // A value longer than the buffer of 260 is not a name this list can hold.
        if (length < 260) {
            name = device;
            // The value has the form "name,driver,port", so "Office,winspool,Ne00:" is cut to
            // "Office". A value without a comma is taken whole.
            const size_t comma = name.find(L',');
            if (comma != std::wstring::npos)
                name.resize(comma);
        }
    }
    int index = 0;
    if (!name.empty()) {
        const int found = FindExact(list, name.c_str());
        index = found >= 0 ? found : 0;
    }
    if (select && list)
        ::SendMessageW(list, CB_SETCURSEL, index, 0);
    return index;
}

// Switches the printer list, setup button and copies together. The setup button is told through a
// property of its own rather than EnableWindow. The print button is updated last.
void CPrintView::EnablePrinterControls(BOOL enable)
{
    m_wndPrinterList.EnableWindow(enable);
    if (m_btnSetup.m_hWnd)
        m_btnSetup.SetProperty(L"BtnEnable", enable ? L"TRUE" : L"FALSE");
    m_wndCopiesLabel.EnableWindow(enable);
    ::EnableWindow(Item(IDC_PRINT_COPIES), enable);
    const int ids[] = {IDC_PRINT_PRINTER_LIST, IDC_PRINT_SETUP, IDC_PRINT_COPIES_LABEL, IDC_PRINT_COPIES};
    for (int id : ids)
        ::InvalidateRect(Item(id), nullptr, TRUE);
    ReportPrintAvailability();
}

void CPrintView::ReportPrintAvailability()
{
    // A burn needs no Windows printer, so those label kinds keep the print button enabled with an
    // empty list.
    if (CQuilloryMainFrm* frame = MainFrame())
        frame->SetPrintEnabled(IsBurnKind() || ComboCount(m_wndPrinterList.m_hWnd) > 0);
}

// Burn kinds hide the whole paper side. The pair of target buttons is hidden and disabled for each
// kind, so this must run after the code in OnEnterStep that shows them.
void CPrintView::ShowPaperControls(BOOL burnKind)
{
    const UINT ids[] = {IDC_PRINT_PAPER_LIST, IDC_PRINT_PRINTER_LIST, IDC_PRINT_SETUP, IDC_PRINT_PRINTER_CAPTION,
                        IDC_PRINT_PAPER_CAPTION, IDC_PRINT_COPIES_LABEL, IDC_PRINT_TARGET_LABEL, IDC_PRINT_COPIES,
                        IDC_PRINT_COPIES_SPIN};
    ShowControls(m_hWnd, ids, static_cast<int>(sizeof(ids) / sizeof(ids[0])), burnKind ? SW_HIDE : SW_SHOW);
    const UINT pair[] = {IDC_PRINT_TARGET_PAPER, IDC_PRINT_TARGET_DRIVE};
    ShowControls(m_hWnd, pair, 2, SW_HIDE);
    EnableControls(m_hWnd, pair, 2, FALSE);
}

void CPrintView::OnPaperTargetChosen()
{
    EnablePrinterControls(ComboCount(m_wndPrinterList.m_hWnd) > 0);
    m_wndPaperList.EnableWindow(TRUE);
}

// The paper list may have no selection yet, so its first entry is taken. That has to happen before
// OnPaperChanged, which reads the selection from the list.
void CPrintView::OnDriveTargetChosen()
{
    EnablePrinterControls(FALSE);
    int selected = ComboSelection(m_wndPaperList.m_hWnd);
    if (selected < 0)
        selected = 0;
    ::SendMessageW(m_wndPaperList.m_hWnd, CB_SETCURSEL, selected, 0);
    MarkEdited();
    OnPaperChanged(TRUE);
    m_wndPaperList.EnableWindow(::IsDlgButtonChecked(m_hWnd, IDC_PRINT_TARGET_PAPER) == BST_CHECKED);
}

// The kept DEVMODE belongs to the previous driver, so it is dropped and the job fetches a new one
// at the next print or setup. This handler answers the user's choice in the list; a selection made
// by CB_SETCURSEL sends no CBN_SELCHANGE and does not come through here.
void CPrintView::OnPrinterChanged()
{
    if (m_pJob)
        m_pJob->DropPrinterSettings();
    MarkEdited();
    SelectEpsonPaper();
}

void CPrintView::OnPaperListChanged()
{
    MarkEdited();
    OnPaperChanged(TRUE);
}

// Carries the list's selection over to the content manager and sizes the sheet picture for it.
// OnEnterStep passes FALSE, as it invalidates the whole view itself when it is done. With no
// selection the paper stays, but the sheet is still measured and redrawn.
void CPrintView::OnPaperChanged(BOOL redraw)
{
    CQuilloryDoc* doc = GetQuilloryDoc();
    if (!doc || !m_pSheet)
        return;
    // Kept because SizeSheetPicture may move or shrink the sheet, and the area it leaves has to be
    // painted as well.
    const RECT oldSheet = m_rcSheet;
    const int index = ComboSelection(m_wndPaperList.m_hWnd);
    m_bEpsonPaper = FALSE;
    if (index >= 0) {
        std::wstring name = ComboText(m_wndPaperList.m_hWnd, index);
        std::transform(name.begin(), name.end(), name.begin(), [](wchar_t c) { return wchar_t(std::towupper(c)); });
        m_bEpsonPaper = ContainsText(name, kEpsonWord);
        doc->m_ContentManager.SelectPaper(index);
    }
    if (LabelKind() == kLightScribeDisc)
        ApplyRadiiForDesign();
    SizeSheetPicture();
    m_pSheet->GetCurrentSlot();
    if (!redraw)
        return;
    m_bPreviewValid = FALSE;
    RedrawPreview(TRUE, TRUE);
    ::InvalidateRect(m_hWnd, &m_rcPreview, FALSE);
    RECT both;
    // Covers the old and the new sheet. If the right edge goes from 200 to 260, painting reaches
    // 264, as the area is widened a little at the right and bottom.
    UnionRect(&both, &oldSheet, &m_rcSheet);
    both.right += 4;
    both.bottom += 3;
    ::InvalidateRect(m_hWnd, &both, FALSE);
}

// A click on the sheet picture selects the slot under it. The casts to short keep coordinates
// negative when the mouse is left of or above the window. Burn kinds have no paper and ignore the
// click.
bool CPrintView::OnLButtonDown(WPARAM, LPARAM lp, LRESULT&)
{
    if (m_pSheet && !IsBurnKind()) {
        int dx = static_cast<short>(LOWORD(lp)) - m_rcSheet.left;
        int dy = static_cast<short>(HIWORD(lp)) - m_rcSheet.top;
        int width = m_rcSheet.right - m_rcSheet.left;
        int height = m_rcSheet.bottom - m_rcSheet.top;
        // A sheet without the orientation flag is shown a quarter turn counter-clockwise.
        if (m_pSheet->GetOrientation() == 0) {
            // Turns the point back into the sheet's own axes. In a picture 400 wide and 300 high,
            // a click at (100, 50) becomes (250, 100) on a sheet 300 wide and 400 high.
            const int x = height - dy;
            dy = dx;
            dx = x;
            std::swap(width, height);
        }
        const int slot = dx >= 0 && dy >= 0 && dx < width && dy < height ? m_pSheet->HitTest(dx, dy, width, height)
                                                                        : -1;
        // The document is marked only when the sheet accepts the slot. The label itself does not
        // change, so just the sheet is redrawn.
        if (slot >= 0 && m_pSheet->SelectSlot(slot)) {
            MarkEdited();
            RedrawPreview(FALSE, TRUE);
            ::InvalidateRect(m_hWnd, &m_rcSheet, FALSE);
        }
    }
    return false; // the click goes on to the default handling
}

int CPrintView::GetCopies()
{
    wchar_t text[16] = {};
    ::GetWindowTextW(Item(IDC_PRINT_COPIES), text, 16);
    // Gives 0 for an empty edit or one that does not start with a number. PrintToPaper raises that
    // to 1, and OnCopiesKillFocus to kMinCopies.
    return _wtoi(text);
}

void CPrintView::SetCopies(int copies)
{
    wchar_t text[16];
    swprintf(text, 16, L"%d", copies);
    ::SetWindowTextW(Item(IDC_PRINT_COPIES), text);
}

// Corrects the number when the edit is left and not while the user types, since a half-typed or
// empty value would otherwise be replaced under the cursor.
void CPrintView::OnCopiesKillFocus()
{
    const int copies = GetCopies();
    if (copies < kMinCopies)
        SetCopies(kMinCopies);
    else if (copies > kMaxCopies)
        SetCopies(kMaxCopies);
    // Tests the value as it was typed, before any correction, so an entry of 0 also marks the
    // document.
    if (copies != 1)
        MarkEdited();
}

// Returns true with a brush in result when the control is one of the view's own, and false to
// leave it to the default colours. The brushes are members because the system keeps using them
// after the message and does not delete them.
bool CPrintView::OnCtlColor(WPARAM wp, LPARAM lp, LRESULT& result)
{
    HDC dc = reinterpret_cast<HDC>(wp);
    HWND control = reinterpret_cast<HWND>(lp);
    if (m_brPanel && (control == Item(IDC_PRINT_TARGET_PAPER) || control == Item(IDC_PRINT_TARGET_DRIVE))) {
        SetBkMode(dc, TRANSPARENT);
        result = reinterpret_cast<LRESULT>(m_brPanel.Get());
        return true;
    }
    struct ListColour {
        HWND combo;
        HBRUSH brush;
        COLORREF colour;
    } const lists[] = {{m_wndPrinterList.m_hWnd, m_brPrinterList.Get(), kPrinterListColour},
                       {m_wndPaperList.m_hWnd, m_brPaperList.Get(), kPaperListColour}};
    for (const ListColour& list : lists) {
        if (!list.combo || !control || !list.brush)
            continue;
        COMBOBOXINFO info = {sizeof(info)};
        // The list that drops down is a window of its own and sends its own colour message. Its
        // handle must be asked from the combo box, as it is not a child that Item could find.
        const bool dropped = ::GetComboBoxInfo(list.combo, &info) && info.hwndList == control;
        if (control != list.combo && !dropped)
            continue;
        // The box's face is filled with the background colour, the dropped list with the brush.
        ::SetTextColor(dc, kWhite);
        SetBkColor(dc, list.colour);
        if (dropped)
            SetBkMode(dc, TRANSPARENT);
        result = reinterpret_cast<LRESULT>(list.brush);
        return true;
    }
    return false;
}

// Sent when the label's content changed: the label preview is drawn again, while the paper sheet
// stays as it is.
bool CPrintView::OnStepUpdate(WPARAM, LPARAM, LRESULT& result)
{
    m_bPreviewValid = FALSE;
    RedrawPreview(TRUE, FALSE);
    ::InvalidateRect(m_hWnd, &m_rcPreview, FALSE);
    result = 0;
    return true;
}

LRESULT CPrintView::WindowProc(UINT message, WPARAM wp, LPARAM lp)
{
    // The bottom bar's Back and Next are the main window's to carry out.
    if (message == WM_COMMAND && (LOWORD(wp) == ID_WIZARD_BACK || LOWORD(wp) == ID_WIZARD_NEXT)) {
        // Posted rather than sent, so this message is finished before the main window changes the
        // step. The message still goes on to the base class afterwards.
        if (HWND main = GetMainHwnd())
            ::PostMessageW(main, WM_COMMAND, wp, lp);
    } else if (message == WM_DRIVE_CHANGED && m_pLightScribeDlg && m_pLightScribeDlg->m_hWnd) {
        m_pLightScribeDlg->EndDialog(IDCANCEL);
    }
    return CBaseStepView::WindowProc(message, wp, lp);
}

std::wstring CPrintView::GetSelectedPrinter()
{
    const int index = ComboSelection(m_wndPrinterList.m_hWnd);
    return index >= 0 ? ComboText(m_wndPrinterList.m_hWnd, index) : std::wstring();
}

// The name must match exactly, case included. Selecting by message does not call OnPrinterChanged,
// so the settings that the setup dialog just returned are not dropped.
BOOL CPrintView::SelectPrinter(const wchar_t* name)
{
    const int index = FindExact(m_wndPrinterList.m_hWnd, name);
    if (index < 0)
        return FALSE;
    ::SendMessageW(m_wndPrinterList.m_hWnd, CB_SETCURSEL, index, 0);
    return TRUE;
}

void CPrintView::FocusPrinterList()
{
    if (m_wndPrinterList.m_hWnd)
        ::SetFocus(m_wndPrinterList.m_hWnd);
}

int CPrintView::GetPaperCount()
{
    return ComboCount(m_wndPaperList.m_hWnd);
}

std::wstring CPrintView::GetPaperName(int index)
{
    return ComboText(m_wndPaperList.m_hWnd, index);
}

// Setting the selection by message sends no notification, so the change is carried out here by
// hand. Marking the document is left to the caller, as SelectEpsonPaper of the job does.
void CPrintView::ChoosePaper(int index)
{
    ::SendMessageW(m_wndPaperList.m_hWnd, CB_SETCURSEL, index, 0);
    OnPaperChanged(TRUE);
}

int CPrintView::ShowPrintMessage(UINT type, UINT stringId, UINT secondId)
{
    return ShowPrintMessageBox(type, stringId, secondId);
}

// Without a job both outputs are left as they were, so the caller should set them beforehand.
void CPrintView::GetLabelPlacement(POINT physical, POINT* position, SIZE* size) const
{
    if (m_pJob)
        m_pJob->GetLabelPlacement(physical, position, size);
}

void CPrintView::OnPrinterSetup()
{
    if (m_pJob)
        m_pJob->OnPrinterSetup();
}

void CPrintView::PrintToPaper()
{
    // The result code is not needed here, because the job has already shown the outcome to the
    // user.
    if (m_pJob)
        m_pJob->PrintToPaper();
}

// Chooses the output by label kind: the two burn kinds have a path each, and all others go to
// paper. Nothing happens before the step has a document and a layout.
void CPrintView::OnPrint()
{
    if (!GetQuilloryDoc() || !m_pLayout)
        return;
    switch (LabelKind()) {
    case kLightScribeDisc:
        PrintLightScribe();
        break;
    case kLabelFlashDisc:
        PrintLabelFlash();
        break;
    default:
        PrintToPaper();
        break;
    }
}
