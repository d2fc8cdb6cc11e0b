// The print options a user sets once for the machine, kept per user in the registry.
#include "project/QuilloryDoc.h"

#include "base/SystemHelpers.h"

namespace {

// Moves the machine-wide print options between the document's members and values under one
// registry key. LoadPrintSettings overwrites a member only when its value is found, so whatever
// the member held before stays for an absent one. The LightScribe drive is kept as two values, an
// index and a letter, and passes through SetLightScribeDrive and GetLightScribeDrive instead of
// plain members.
const wchar_t kPrintSettingsKey[] = L"Software\\Vantorel\\Quillory\\2.5";

} // namespace

void CQuilloryDoc::LoadPrintSettings()
{
    CRegistryKey key;
    if (!key.Open(HKEY_CURRENT_USER, kPrintSettingsKey, 1))
        return;
    DWORD value = 0;
    if (key.QueryDword(L"Printout", &value))
        m_nLabelKind = static_cast<int>(value);
    if (key.QueryDword(L"X_Offset", &value))
        m_nOffsetX = static_cast<int>(value);
    if (key.QueryDword(L"Y_Offset", &value))
        m_nOffsetY = static_cast<int>(value);
    // The index is only held here, because the drive is set once its letter is known too. Without
    // a stored letter the index is ignored; a letter without an index goes in with -1.
    int driveIndex = -1;
    if (key.QueryDword(L"LightScribe_Drive_Index", &value))
        driveIndex = static_cast<int>(value);
    DWORD drivePath = 0;
    const BOOL hasDrivePath = key.QueryDword(L"LightScribe_Drive_Path", &drivePath);
    if (key.QueryDword(L"LightScribe_Print_Quality", &value))
        m_nLsPrintQuality = static_cast<int>(value);
    if (key.QueryDword(L"LightScribe_Label_Mode", &value))
        m_nLsLabelMode = static_cast<int>(value);
    if (key.QueryDword(L"Outline", &value))
        m_bOutline = value != 0;
    if (key.QueryDword(L"HideTrack", &value))
        m_bHideTrackList = value != 0;
    // The constructor checks this drive against the drives present.
    if (hasDrivePath)
        SetLightScribeDrive(driveIndex, static_cast<char>(drivePath & 0xFF));
    key.Close();
}

void CQuilloryDoc::SavePrintSettings()
{
    CRegistryKey key;
    // The key does not exist before the first save, so it is created and opened again. If that
    // fails too, nothing is stored and the caller is not told.
    if (!key.Open(HKEY_CURRENT_USER, kPrintSettingsKey, 0)) {
        CreateRegistryKey(HKEY_CURRENT_USER, kPrintSettingsKey);
        if (!key.Open(HKEY_CURRENT_USER, kPrintSettingsKey, 0))
            return;
    }
    char letter = 0;
    const int driveIndex = GetLightScribeDrive(&letter);
    key.SetDword(L"Printout", static_cast<DWORD>(m_nLabelKind));
    key.SetDword(L"IsSystemDefault", m_bIsSystemDefault ? 1 : 0);
    key.SetString(L"CurrentLang", m_szCurrentLang);
    // Offsets may be negative: -5 is stored as 0xFFFFFFFB, and the cast back to int on loading
    // gives -5 again.
    key.SetDword(L"X_Offset", static_cast<DWORD>(m_nOffsetX));
    key.SetDword(L"Y_Offset", static_cast<DWORD>(m_nOffsetY));
    key.SetDword(L"LightScribe_Drive_Index", static_cast<DWORD>(driveIndex));
    key.SetDword(L"LightScribe_Print_Quality", static_cast<DWORD>(m_nLsPrintQuality));
    key.SetDword(L"LightScribe_Label_Mode", static_cast<DWORD>(m_nLsLabelMode));
    key.SetDword(L"LightScribe_Drive_Path", driveIndex < 0 ? 0 : static_cast<BYTE>(letter));
    key.SetDword(L"Outline", m_bOutline ? 1 : 0);
    key.SetDword(L"HideTrack", m_bHideTrackList ? 1 : 0);
    key.Close();
}
