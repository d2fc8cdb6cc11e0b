// Update and promotion checker: asks the update parser library beside the program, in the
// background, whether the machine is online, which upgrade and patch are offered and which
// promotion texts to show.
#pragma once
#include <windows.h>

#include <atomic>
#include <string>

#include "base/OnlineStatus.h"

struct IUpgradeQuery;

// TRUE exactly when b is a higher "a.b.c" version than a (parts compared as numbers).
BOOL CompareDottedVersions(const wchar_t* a, const wchar_t* b);

class CUpgradeChecker : public IOnlineStatus {
public:
    CUpgradeChecker();
    CUpgradeChecker(const CUpgradeChecker&) = delete;
    CUpgradeChecker& operator=(const CUpgradeChecker&) = delete;
    ~CUpgradeChecker() override;

    // Loads "UlvaneParser.dll" from the folder given (the data folder) and starts the probe.
    // 0, or 0xE0AF0002 when the library cannot be loaded.
    HRESULT LoadParser(const std::wstring& folder);
    // The probe's answer so far; starts the probe, and the query once the probe found a connection.
    BOOL IsConnected() override;
    // "Upgrade", "Patch", "Plugin", "PromotionRunText" or "PromotionBanner"; the promotion kinds
    // wait for the probe and the query first.
    std::wstring GetInfo(const wchar_t* kind);
    std::wstring GetUpgradeInfo() const;
    std::wstring GetPatchInfo() const;
    void Stop();
    BOOL IsParserLoaded() const { return m_hParser != nullptr; }
    BOOL IsQueryDone() const { return m_bQueryDone; }

    // The value behind key (with its "=") in a text of key=value pairs joined by "&"; 1, or 0
    // when the key is missing (value untouched).
    static BOOL ParseKeyValues(const std::wstring& product, const wchar_t* key, std::wstring& value);
    // The installation's parameter text for the update service: "UpgradeParams" of the product
    // key, per user first, then machine-wide.
    static std::wstring ReadParameterText();
    // Only web addresses are ever handed out as links or promotion addresses: they are opened by
    // the shell or navigated to, and must not name a program or file to run.

private:
    static unsigned __stdcall ProbeInternetThread(void* arg);
    static unsigned __stdcall QueryThread(void* arg);
    HRESULT StartQueryThread();
    void RunQuery();
    std::wstring ReadField(int category, int index, int field) const;
    void SetText(std::wstring& target, const std::wstring& value);
    std::wstring GetText(const std::wstring& source) const;
    static BOOL WaitThread(HANDLE thread, DWORD ms);

    std::wstring m_strUpgrade;
    std::wstring m_strPatch;
    std::wstring m_strPromotionRunText;
    std::wstring m_strPromotionBanner;
    std::atomic<BOOL> m_bConnected{FALSE};
    std::atomic<BOOL> m_bProbeRunning{FALSE};
    std::atomic<BOOL> m_bQueryRunning{FALSE};
    std::atomic<BOOL> m_bProbeDone{FALSE};
    std::atomic<BOOL> m_bCancel{FALSE};
    HANDLE m_hQueryThread = nullptr;
    HANDLE m_hProbeThread = nullptr;
    HMODULE m_hParser = nullptr;
    IUpgradeQuery* m_pQuery = nullptr;
    std::atomic<BOOL> m_bQueryDone{FALSE};
    HANDLE m_hCancelEvent = nullptr; // wakes the query thread's pause between attempts
    mutable CRITICAL_SECTION m_textLock; // the texts are read by the user-interface thread at any time
};
