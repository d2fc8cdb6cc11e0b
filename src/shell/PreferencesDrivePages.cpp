// The two drive pages of the preferences: the LightScribe drive, and the LabelFlash drives.
#include "shell/PreferencesPages.h"

#include <windowsx.h>

#include "base/SystemHelpers.h"
#include "output/LabelFlashDriver.h"
#include "shell/PreferencesIds.h"

namespace {

const wchar_t kNoValue[] = L"--";

// Compared after a cast to unsigned, as an HRESULT with the top bit set is a negative number.
constexpr unsigned kUpdateOfferCodes[] = {0xC004022B, 0xC0040239, 0xC004022E, 0xC0040234};

wchar_t DriveLetter(const LsDriveRecord& record)
{
    return record.drivePath.empty() ? L'\0' : record.drivePath[0];
}

// Given a value whose high part is zero, CharUpperW converts that single character instead of a
// string. 'e' and 'E' are the same letter; a null letter matches nothing, not even another null,
// so drives without a path are never taken for each other.
bool SameLetter(wchar_t a, wchar_t b)
{
    return a && b && CharUpperW(reinterpret_cast<LPWSTR>(static_cast<UINT_PTR>(a))) ==
                         CharUpperW(reinterpret_cast<LPWSTR>(static_cast<UINT_PTR>(b)));
}

// Shows the wait cursor while it lives.
class CWaitCursor {
public:
    CWaitCursor() : m_old(SetCursor(LoadCursorW(nullptr, IDC_WAIT))) {}
    // Puts the old cursor back on every way out of the scope, early returns included.
    ~CWaitCursor() { SetCursor(m_old); }
    CWaitCursor(const CWaitCursor&) = delete;
    CWaitCursor& operator=(const CWaitCursor&) = delete;

private:
    HCURSOR m_old;
};

} // namespace

IMPLEMENT_DYNAMIC(CLightScribeDrivePage, CPreferencePage)

BEGIN_MESSAGE_MAP(CLightScribeDrivePage, CPreferencePage)
    ON_CONTROL(CBN_SELCHANGE, IDC_PREF_DRIVES, &CLightScribeDrivePage::OnDriveChange)
END_MESSAGE_MAP()

CLightScribeDrivePage::CLightScribeDrivePage(PreferenceValues& values, CLightScribeManager* manager,
                                             CLabelFlashDriver* labelFlash, BOOL dualDriveCombo)
    : CPreferencePage(IDD_PREF_LIGHTSCRIBE, values), m_pManager(manager), m_pLabelFlash(labelFlash),
      m_bDualDriveCombo(dualDriveCombo)
{
}

BOOL CLightScribeDrivePage::OnInitDialog()
{
    CPreferencePage::OnInitDialog();
    AddTabStop(IDC_PREF_DRIVES);
    m_bmpPicture.Reset(LoadPreferenceBitmap(IDB_PREF_LIGHTSCRIBE, IDB_PREF_LIGHTSCRIBE_LARGE));
    ::SendDlgItemMessageW(m_hWnd, IDC_PREF_LS_PICTURE, STM_SETIMAGE, IMAGE_BITMAP,
                          reinterpret_cast<LPARAM>(m_bmpPicture.Get()));
    FillDriveList();
    if (m_bDualDriveCombo)
        SetItemText(IDC_PREF_DRIVE_CAPTION, LoadStringFromResource(IDS_PREF_LS_DRIVE_IN_PRINT).c_str());
    return TRUE;
}

void CLightScribeDrivePage::EnableDriveList(BOOL enable) const
{
    ::EnableWindow(GetDlgItem(IDC_PREF_DRIVES), enable);
    ::EnableWindow(GetDlgItem(IDC_PREF_DRIVE_CAPTION), enable);
}

// Adds one combo entry for each record, failed ones included, so that entry i is m_drives[i]; the
// details and the OK step index by that. A combo that sorted its entries would break the pairing.
void CLightScribeDrivePage::FillDriveList()
{
    if (!m_pManager)
        return;
    if (m_pManager->IsLightScribeInstalled()) {
        int count = 0;
        const HRESULT hr = m_pManager->EnumDrives(&count);
        if (FAILED(hr))
            m_pManager->ShowError(hr);
    }
    m_drives = m_pManager->GetDrives();
    HWND combo = GetDlgItem(IDC_PREF_DRIVES);
    if (m_drives.empty()) {
        m_pManager->SetCurrentDrive(-1, 0);
        ComboBox_ResetContent(combo);
        EnableDriveList(FALSE);
        return;
    }
    ComboBox_ResetContent(combo);
    const std::wstring unusable = LoadStringFromResource(IDS_PREF_LS_DRIVE_UNUSABLE);
    BOOL offeredUpdate = FALSE;
    for (const LsDriveRecord& record : m_drives) {
        const wchar_t letter = DriveLetter(record);
        const std::wstring& name = record.ok ? record.displayName : unusable;
        // A drive that failed before giving its path has no letter to show.
        const std::wstring entry = letter ? FormatMessageText(L"%c:\\ %s", {static_cast<int>(letter), name}) : name;
        ComboBox_AddString(combo, entry.c_str());
        // One offer at most for each filling, however many drives report such a code.
        if (!record.ok && !offeredUpdate) {
            for (unsigned code : kUpdateOfferCodes) {
                if (static_cast<unsigned>(record.error) == code) {
                    // The manager's display of these codes is the offer to update the software.
                    offeredUpdate = TRUE;
                    m_pManager->ShowError(record.error);
                    break;
                }
            }
        }
    }
    // If this stays 0, no letter matches and the combo is left without a selection.
    char current = 0;
    m_pManager->GetCurrentDrive(&current);
    for (size_t i = 0; i < m_drives.size(); ++i) {
        // The step through unsigned char keeps a char above 127 from widening to a negative value.
        if (SameLetter(DriveLetter(m_drives[i]), static_cast<wchar_t>(static_cast<unsigned char>(current)))) {
            ComboBox_SetCurSel(combo, static_cast<int>(i));
            break;
        }
    }
    EnableDriveList(TRUE);
}

void CLightScribeDrivePage::OnDriveChange()
{
    ShowDriveDetails();
}

// Every field is set to the placeholder first, so each early return below leaves "--" where
// nothing was learned.
void CLightScribeDrivePage::ShowDriveDetails()
{
    CWaitCursor wait;
    // Walks the control ids as one run, so the detail fields must keep consecutive ids between
    // these two.
    for (int id = IDC_PREF_VENDOR; id <= IDC_PREF_LS_VERSION; ++id)
        SetItemText(id, kNoValue);
    const int selected = ComboBox_GetCurSel(GetDlgItem(IDC_PREF_DRIVES));
    if (!m_pManager || selected < 0 || selected >= static_cast<int>(m_drives.size()))
        return;
    const LsDriveRecord& record = m_drives[static_cast<size_t>(selected)];
    if (!record.ok)
        return;
    SetItemText(IDC_PREF_VENDOR, record.infoText1.c_str());
    SetItemText(IDC_PREF_PRODUCT, record.infoText2.c_str());

    // The LabelFlash driver knows every drive; its record of this letter tells the firmware and
    // whether the drive is busy or holds a disc it has claimed.
    BOOL known = FALSE;
    ULONG status = 0;
    ULONG media = 0;
    if (m_pLabelFlash) {
        for (int i = 0; i < m_pLabelFlash->GetAllDriveCount(); ++i) {
            LabelFlashDriveRecord drive = {};
            // Drives are matched by letter, because the two drive tables have their own indexes.
            // The loop runs to the end, so a later match would replace an earlier one.
            if (FAILED(m_pLabelFlash->QueryDrive(i, &drive)) || !SameLetter(drive.chLetter, DriveLetter(record)))
                continue;
            SetItemText(IDC_PREF_REVISION, drive.szRevision);
            known = TRUE;
            status = drive.nStatus;
            media = drive.nMedia;
        }
    }
    std::wstring server;
    if (!m_pManager->IsLightScribeInstalled(&server))
        return;
    // The LightScribe query is left out when the LabelFlash record shows status 2 or a nonzero
    // media value: status 0 with media 0 is queried, status 0 with media 1 is not. A drive the
    // driver does not know is always queried.
    if (!known || (status != 2 && media == 0)) {
        LsDriveInfo info = {};
        const HRESULT hr = m_pManager->QueryDriveState(static_cast<int>(record.driveIndex), &info);
        if (FAILED(hr)) {
            // A media error is not reported to the user here; the number just stays "--".
            if (!CLightScribeManager::IsMediaError(hr))
                m_pManager->ShowError(hr);
        } else if (info.discPresent != 0) {
            // Only the low word counts, read as signed: 0x0001FFFF gives 0xFFFF and shows as -1.
            SetItemText(IDC_PREF_MEDIA_NUMBER,
                        FormatMessageText(L"%d", {static_cast<int>(static_cast<short>(LOWORD(info.number)))}).c_str());
        }
    }
    // A server file without a version keeps "--".
    wchar_t version[kPathChars] = {};
    if (GetFileVersionString(server.c_str(), version, kPathChars))
        SetItemText(IDC_PREF_LS_VERSION, FormatMessageText(L"%s", {version}).c_str());
}

// Enumerates again, since drives may have come or gone while the dialog was open, and finds the
// choice by letter in the new list. If the combo showed D and E and only E is left, choosing E now
// gives index 0.
void CLightScribeDrivePage::OnOK()
{
    if (!m_pManager || !m_pManager->IsLightScribeInstalled())
        return;
    const int selected = ComboBox_GetCurSel(GetDlgItem(IDC_PREF_DRIVES));
    // Read from m_drives, the list the combo was filled from, before the new enumeration.
    const wchar_t chosen =
        selected >= 0 && selected < static_cast<int>(m_drives.size()) ? DriveLetter(m_drives[size_t(selected)]) : 0;
    int count = 0;
    if (FAILED(m_pManager->EnumDrives(&count)))
        count = 0;
    const std::vector<LsDriveRecord> drives = count > 0 ? m_pManager->GetDrives() : std::vector<LsDriveRecord>();
    if (drives.empty()) {
        m_pManager->SetCurrentDrive(-1, 0);
        EnableDriveList(FALSE);
        return;
    }
    // The first drive is taken when nothing was chosen or the chosen letter is gone.
    size_t index = 0;
    for (size_t i = 0; i < drives.size(); ++i) {
        if (SameLetter(DriveLetter(drives[i]), chosen)) {
            index = i;
            break;
        }
    }
    m_pManager->SetCurrentDrive(static_cast<int>(index), static_cast<char>(DriveLetter(drives[index])));
}

IMPLEMENT_DYNAMIC(CDriveInfoPage, CPreferencePage)

BEGIN_MESSAGE_MAP(CDriveInfoPage, CPreferencePage)
    ON_CONTROL(CBN_SELCHANGE, IDC_PREF_DRIVES, &CDriveInfoPage::OnDriveChange)
END_MESSAGE_MAP()

CDriveInfoPage::CDriveInfoPage(PreferenceValues& values, CLabelFlashDriver* driver)
    : CPreferencePage(IDD_PREF_LABELFLASH, values), m_pDriver(driver)
{
}

BOOL CDriveInfoPage::OnInitDialog()
{
    CPreferencePage::OnInitDialog();
    if (HWND picture = GetDlgItem(IDC_PREF_LF_PICTURE)) {
        RECT client, rc;
        GetClientRect(&client);
        ::GetWindowRect(picture, &rc);
        // Centred across the page: a client width of 400 and a picture of 300 give a left edge of
        // 50.
        const int width = rc.right - rc.left;
        ::SetWindowPos(picture, nullptr, (client.right - width) / 2, 6, 0, 0,
                       SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    FillDriveList();
    AddTabStop(IDC_PREF_DRIVES);
    return TRUE;
}

// A drive whose record can't be read is skipped, so combo positions and driver indexes can differ.
// If drive 1 of 0 to 2 fails, drive 2 becomes entry 1, and its item data still says 2.
void CDriveInfoPage::FillDriveList()
{
    HWND combo = GetDlgItem(IDC_PREF_DRIVES);
    ComboBox_ResetContent(combo);
    if (!m_pDriver)
        return;
    for (int i = 0; i < m_pDriver->GetDriveCount(); ++i) {
        LabelFlashDriveRecord drive = {};
        if (FAILED(m_pDriver->GetDrive(i, &drive)))
            continue;
        const std::wstring entry = FormatMessageText(
            L"%c:\\ %8s%16s%5s", {static_cast<int>(drive.chLetter), drive.szVendor, drive.szProduct, drive.szRevision});
        const int item = ComboBox_AddString(combo, entry.c_str());
        ComboBox_SetItemData(combo, item, i);
    }
    const int current = m_pDriver->GetCurrentDrive();
    for (int item = 0; item < ComboBox_GetCount(combo); ++item) {
        if (static_cast<int>(ComboBox_GetItemData(combo, item)) == current) {
            ComboBox_SetCurSel(combo, item);
            break;
        }
    }
    ShowDriveDetails(current);
    // OK without a change then selects the same drive again.
    m_values.nLabelFlashDrive = current;
}

void CDriveInfoPage::OnDriveChange()
{
    HWND combo = GetDlgItem(IDC_PREF_DRIVES);
    const int item = ComboBox_GetCurSel(combo);
    if (item < 0)
        return;
    // The driver's index from the item data, not the combo position.
    m_values.nLabelFlashDrive = static_cast<int>(ComboBox_GetItemData(combo, item));
    ShowDriveDetails(m_values.nLabelFlashDrive);
}

// With no driver or a failed lookup, all three fields fall back to "--".
void CDriveInfoPage::ShowDriveDetails(int driveIndex)
{
    LabelFlashDriveRecord drive = {};
    const bool known = m_pDriver && SUCCEEDED(m_pDriver->GetDrive(driveIndex, &drive));
    SetItemText(IDC_PREF_VENDOR, known ? drive.szVendor : kNoValue);
    SetItemText(IDC_PREF_PRODUCT, known ? drive.szProduct : kNoValue);
    SetItemText(IDC_PREF_REVISION, known ? drive.szRevision : kNoValue);
}
