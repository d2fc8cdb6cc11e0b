// The one way to LightScribe drives: whether the software is installed, the drive list and the
// current drive. Printing, the media check and the update command join it with the print session.
#pragma once
#include <windows.h>

#include <string>
#include <vector>

// One LightScribe drive as the print manager lists it.
struct LsDriveRecord {
    BYTE ok = 0;             // 1 when the drive validated
    HRESULT error = S_OK;    // the failed validation's code
    std::wstring drivePath;  // first character: the drive letter
    std::wstring infoText1;
    std::wstring infoText2;
    std::wstring displayName;
    LONG driveIndex = 0;
};

// No LightScribe drive is usable (none current, none present, or an index out of range).
constexpr HRESULT QY_E_LS_NO_DRIVE = static_cast<HRESULT>(0xC0040231);

class CLightScribeManager {
public:
    CLightScribeManager() = default;
    CLightScribeManager(const CLightScribeManager&) = delete;
    CLightScribeManager& operator=(const CLightScribeManager&) = delete;
    virtual ~CLightScribeManager() = default;

    // The print manager's server is registered and its file exists.
    BOOL IsLightScribeInstalled() const;
    // Rebuilds the drive list; count is the print manager's count, usable drives or not.
    HRESULT EnumDrives(int* count);
    std::vector<LsDriveRecord> GetDrives() const { return m_drives; }
    // -1 gives FALSE and changes nothing; an index without a record makes no drive current.
    BOOL SelectDrive(int index);
    void SetCurrentDrive(int index, char letter)
    {
        m_nCurrentDrive = index;
        m_chCurrentLetter = letter;
    }
    int GetCurrentDrive(char* letter = nullptr) const
    {
        if (letter)
            *letter = m_chCurrentLetter;
        return m_nCurrentDrive;
    }
    // After a project is loaded: (index, letter) becomes current only when a listed drive has both.
    void SelectDriveByLetter(int index, char letter);
    void ShowError(HRESULT code) const;

private:
    std::vector<LsDriveRecord> m_drives;
    int m_nCurrentDrive = -1;
    char m_chCurrentLetter = 0;
};
