#include "output/LightScribeManager.h"

#include "output/LightScribeInterfaces.h"
#include "project/SystemHelpers.h"

namespace {

template <class T> struct ComRelease {
    T* p = nullptr;
    ~ComRelease()
    {
        if (p)
            p->Release();
    }
};

std::wstring TakeBstr(BSTR text)
{
    std::wstring result = text ? std::wstring(text, SysStringLen(text)) : std::wstring();
    SysFreeString(text);
    return result;
}

} // namespace

BOOL CLightScribeManager::IsLightScribeInstalled() const
{
    return IsLabelBurnManagerPresent();
}

HRESULT CLightScribeManager::EnumDrives(int* count)
{
    m_drives.clear();
    if (count)
        *count = 0;
    ComRelease<ILabelBurnManager> manager;
    HRESULT hr = CreateLabelBurnManager(&manager.p);
    if (FAILED(hr))
        return hr;
    if (!manager.p)
        return E_POINTER;
    ComRelease<ILabelBurnDriveList> list;
    hr = manager.p->GetDriveList(&list.p);
    if (FAILED(hr))
        return hr;
    if (!list.p)
        return E_POINTER;
    LONG total = 0;
    hr = list.p->GetCount(&total);
    if (FAILED(hr))
        return hr;
    if (total < 0)
        total = 0;
    for (LONG i = 0; i < total; ++i) {
        LsDriveRecord record;
        record.driveIndex = i;
        ComRelease<ILabelBurnDrive> drive;
        HRESULT result = list.p->GetItem(i, &drive.p);
        if (SUCCEEDED(result) && !drive.p)
            result = E_POINTER;
        if (SUCCEEDED(result))
            result = drive.p->Validate();
        if (FAILED(result)) {
            record.error = result;
            m_drives.push_back(record);
            continue;
        }
        record.ok = 1;
        BSTR text = nullptr;
        if (SUCCEEDED(drive.p->GetDrivePath(&text)))
            record.drivePath = TakeBstr(text);
        text = nullptr;
        if (SUCCEEDED(drive.p->GetInfoText1(&text)))
            record.infoText1 = TakeBstr(text);
        text = nullptr;
        if (SUCCEEDED(drive.p->GetInfoText2(&text)))
            record.infoText2 = TakeBstr(text);
        text = nullptr;
        if (SUCCEEDED(drive.p->GetDisplayName(&text)))
            record.displayName = TakeBstr(text);
        m_drives.push_back(record);
    }
    if (count)
        *count = static_cast<int>(total);
    return S_OK;
}

BOOL CLightScribeManager::SelectDrive(int index)
{
    if (index == -1)
        return FALSE;
    if (index < 0 || index >= static_cast<int>(m_drives.size())) {
        m_nCurrentDrive = -1;
        return FALSE;
    }
    m_nCurrentDrive = index;
    const std::wstring& path = m_drives[index].drivePath;
    m_chCurrentLetter = path.empty() ? 0 : static_cast<char>(path[0]);
    return TRUE;
}

void CLightScribeManager::SelectDriveByLetter(int index, char letter)
{
    if (letter == 0)
        return;
    for (const LsDriveRecord& record : m_drives) {
        if (!record.drivePath.empty() && static_cast<char>(record.drivePath[0]) == letter &&
            record.driveIndex == index)
            SetCurrentDrive(index, letter);
    }
}

void CLightScribeManager::ShowError(HRESULT code) const
{
    // The error catalogue's dialog takes this over; until then the code is shown plainly.
    MessageBoxFormat(MB_OK | MB_ICONEXCLAMATION, L"LightScribe - #0x%.8X", {static_cast<unsigned>(code)});
}
