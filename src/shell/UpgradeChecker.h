// Update and promotion checker: the update parser library beside the program and its
// connectivity probe. The query of the update service comes with the rest of the checker.
#pragma once
#include <windows.h>

#include <atomic>
#include <string>

class CUpgradeChecker {
public:
    CUpgradeChecker() = default;
    CUpgradeChecker(const CUpgradeChecker&) = delete;
    CUpgradeChecker& operator=(const CUpgradeChecker&) = delete;
    virtual ~CUpgradeChecker();

    // Loads "UlvaneParser.dll" from the folder given (the data folder) and starts the probe.
    // 0, or 0xE0AF0002 when the library cannot be loaded.
    HRESULT LoadParser(const std::wstring& folder);
    BOOL IsConnected();
    std::wstring GetInfo(const wchar_t* kind);
    std::wstring GetUpgradeInfo() const { return m_strUpgrade; }
    std::wstring GetPatchInfo() const { return m_strPatch; }
    void Stop();
    BOOL IsParserLoaded() const { return m_hParser != nullptr; }

private:
    static unsigned __stdcall ProbeInternetThread(void* arg);

    std::wstring m_strUpgrade;
    std::wstring m_strPatch;
    std::wstring m_strPromotionRunText;
    std::wstring m_strPromotionBanner;
    std::atomic<BOOL> m_bConnected{FALSE};
    std::atomic<BOOL> m_bProbeRunning{FALSE};
    std::atomic<BOOL> m_bProbeDone{FALSE};
    HANDLE m_hProbeThread = nullptr;
    HMODULE m_hParser = nullptr;
};
