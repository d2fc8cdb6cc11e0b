#include "shell/UpgradeChecker.h"

#include <process.h>

namespace {

const HRESULT kParserMissing = static_cast<HRESULT>(0xE0AF0002);
const DWORD kProbeWaitMs = 10000;

} // namespace

CUpgradeChecker::~CUpgradeChecker()
{
    Stop();
}

HRESULT CUpgradeChecker::LoadParser(const std::wstring& folder)
{
    Stop();
    std::wstring path = folder;
    if (!path.empty() && path.back() != L'\\')
        path += L'\\';
    path += L"UlvaneParser.dll";
    if (folder.empty() || GetFileAttributesW(path.c_str()) == INVALID_FILE_ATTRIBUTES)
        return kParserMissing;
    m_hParser = LoadLibraryExW(path.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
    if (!m_hParser)
        return kParserMissing;
    IsConnected();
    return S_OK;
}

BOOL CUpgradeChecker::IsConnected()
{
    if (m_hParser && !m_bProbeRunning && !m_bProbeDone) {
        DWORD code = 0;
        const bool active = m_hProbeThread && GetExitCodeThread(m_hProbeThread, &code) && code == STILL_ACTIVE;
        if (!active) {
            if (m_hProbeThread)
                CloseHandle(m_hProbeThread);
            m_hProbeThread = reinterpret_cast<HANDLE>(_beginthreadex(nullptr, 0, ProbeInternetThread, this, 0, nullptr));
        }
    }
    return m_bConnected;
}

unsigned __stdcall CUpgradeChecker::ProbeInternetThread(void* arg)
{
    auto* self = static_cast<CUpgradeChecker*>(arg);
    self->m_bProbeRunning = TRUE;
    typedef int(__cdecl * ConnectedProc)();
    auto connected = reinterpret_cast<ConnectedProc>(GetProcAddress(self->m_hParser, "IsInterNetConnected"));
    self->m_bConnected = connected ? connected() == 1 : FALSE;
    self->m_bProbeRunning = FALSE;
    self->m_bProbeDone = TRUE;
    return 0;
}

std::wstring CUpgradeChecker::GetInfo(const wchar_t* kind)
{
    if (!kind)
        return {};
    const std::wstring k = kind;
    if (k == L"Patch")
        return m_strPatch;
    if (k == L"Upgrade")
        return m_strUpgrade;
    if (k == L"PromotionRunText" || k == L"PromotionBanner") {
        if (m_hProbeThread)
            WaitForSingleObject(m_hProbeThread, kProbeWaitMs);
        IsConnected();
        return k == L"PromotionRunText" ? m_strPromotionRunText : m_strPromotionBanner;
    }
    return {};
}

void CUpgradeChecker::Stop()
{
    if (m_hProbeThread) {
        // The library call cannot be interrupted; it is not left running against a freed library.
        WaitForSingleObject(m_hProbeThread, kProbeWaitMs);
        CloseHandle(m_hProbeThread);
        m_hProbeThread = nullptr;
    }
    if (m_hParser && !m_bProbeRunning) {
        FreeLibrary(m_hParser);
        m_hParser = nullptr;
    }
    m_bProbeDone = FALSE;
    m_bConnected = FALSE;
}
