// The project document's side that talks to its LightScribe manager: making it, the drive
// chosen at start, and the drive choice the project file and print settings keep.
#include "project/QuilloryDoc.h"

#include <vector>

#include "output/LightScribeManager.h"

CLightScribeManager* CQuilloryDoc::NewLightScribeManager()
{
    return new CLightScribeManager();
}

void CQuilloryDoc::LightScribeDeleter::operator()(CLightScribeManager* manager) const
{
    delete manager;
}

int CQuilloryDoc::GetLightScribeDrive(char* letter) const
{
    return m_LightScribe.GetCurrentDrive(letter);
}

void CQuilloryDoc::SetLightScribeDrive(int index, char letter)
{
    m_LightScribe.SetCurrentDrive(index, letter);
}

void CQuilloryDoc::SelectLightScribeDriveByLetter(int index, char letter)
{
    m_LightScribe.SelectDriveByLetter(index, letter);
}

void CQuilloryDoc::InitLightScribeDrive()
{
    int count = 0;
    if (m_LightScribe.IsLightScribeInstalled()) {
        const HRESULT hr = m_LightScribe.EnumDrives(&count);
        if (FAILED(hr)) {
            m_LightScribe.ShowError(hr);
            count = 0;
        }
    }
    const std::vector<LsDriveRecord> drives = count > 0 ? m_LightScribe.GetDrives() : std::vector<LsDriveRecord>();
    if (drives.empty()) {
        m_LightScribe.SetCurrentDrive(-1, 0);
        m_PaperTemplates.HideLightScribePapers();
        return;
    }
    char letter = 0;
    m_LightScribe.GetCurrentDrive(&letter);
    for (const LsDriveRecord& drive : drives) {
        if (letter != 0 && !drive.drivePath.empty() && static_cast<char>(drive.drivePath[0]) == letter)
            return; // the drive restored from the print settings is still there
    }
    const wchar_t first = drives[0].drivePath.empty() ? L'\0' : drives[0].drivePath[0];
    m_LightScribe.SetCurrentDrive(0, static_cast<char>(first));
}
