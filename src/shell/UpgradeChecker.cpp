/*
 * Asks the parser library for upgrades, patches and promotions on background threads. LoadParser
 * loads the library and starts the probe thread; a later IsConnected call starts the query thread
 * once the probe has reported a connection. The query thread stores the texts it picks under a
 * lock, and the Get methods copy them out under the same lock. Stop ends both threads before it
 * frees the query object and the library, because the threads run code inside that library.
 */
#include "shell/UpgradeChecker.h"

#include <process.h>

#include <vector>

#include "base/SystemHelpers.h"
#include "interfaces/UpgradeQuery.h"

namespace {

// The top bit is set, so FAILED() holds for it. It is also the result when the query thread cannot
// be started.
const HRESULT kParserMissing = static_cast<HRESULT>(0xE0AF0002);
const DWORD kProbeWaitMs = 10000;
// The query is at most 5 attempts 2000 ms apart, each bounded by the library's own time-outs.
const DWORD kQueryWaitMs = 30000;
const int kQueryAttempts = 5;
const DWORD kAttemptPauseMs = 2000;
const wchar_t kProductKey[] = L"Software\\Vantorel\\Quillory\\2.5";
const wchar_t kDefaultVersion[] = L"0.00.0000";

// Holds the critical section for the life of the object, so that each return path leaves it.
class CTextLock {
public:
    explicit CTextLock(CRITICAL_SECTION* lock) : m_lock(lock) { EnterCriticalSection(m_lock); }
    ~CTextLock() { LeaveCriticalSection(m_lock); }

private:
    CRITICAL_SECTION* m_lock;
};

// Reads leading digits only: "12b" gives 12 and an empty part 0. A digit is added only while the
// value is below 100000000, so the result stays at or under 999999999 and cannot overflow a 32-bit
// long; "1234567890" gives 123456789.
long VersionPart(const std::wstring& part)
{
    long value = 0;
    for (wchar_t c : part) {
        if (c < L'0' || c > L'9')
            break;
        if (value < 100000000)
            value = value * 10 + (c - L'0');
    }
    return value;
}

void SplitVersion(const wchar_t* text, long parts[3])
{
    const std::wstring s = text ? text : L"";
    const size_t d1 = s.find(L'.');
    const size_t d2 = d1 == std::wstring::npos ? std::wstring::npos : s.find(L'.', d1 + 1);
    parts[0] = VersionPart(s.substr(0, d1));
    parts[1] = d1 == std::wstring::npos ? 0 : VersionPart(s.substr(d1 + 1, d2 == std::wstring::npos ? std::wstring::npos : d2 - d1 - 1));
    parts[2] = d2 == std::wstring::npos ? 0 : VersionPart(s.substr(d2 + 1));
}

} // namespace

// The first differing part decides: "2.9.0" against "2.10.0" is TRUE because 10 is above 9,
// although a text comparison would say otherwise. Equal versions give FALSE.
BOOL CompareDottedVersions(const wchar_t* a, const wchar_t* b)
{
    long pa[3], pb[3];
    SplitVersion(a, pa);
    SplitVersion(b, pb);
    for (int i = 0; i < 3; ++i)
        if (pa[i] != pb[i])
            return pb[i] > pa[i];
    return FALSE;
}

CUpgradeChecker::CUpgradeChecker()
{
    InitializeCriticalSection(&m_textLock);
    // Manual-reset: once set it stays signalled, so a cancel that comes before the query thread
    // reaches its pause still ends that pause at once.
    m_hCancelEvent = CreateEventW(nullptr, TRUE, FALSE, nullptr);
}

CUpgradeChecker::~CUpgradeChecker()
{
    // Comes first, because the query thread uses the event and the lock destroyed below.
    Stop();
    ClearActiveOnlineStatus(this);
    if (m_hCancelEvent)
        CloseHandle(m_hCancelEvent);
    DeleteCriticalSection(&m_textLock);
}

HRESULT CUpgradeChecker::LoadParser(const std::wstring& folder)
{
    // Ends the threads of an earlier load and resets the flags, so the method can be called again
    // on the same object.
    Stop();
    std::wstring path = folder;
    if (!path.empty() && path.back() != L'\\')
        path += L'\\';
    path += L"UlvaneParser.dll";
    // Only the library beside the program: never one found along the search path.
    if (folder.empty() || GetFileAttributesW(path.c_str()) == INVALID_FILE_ATTRIBUTES)
        return kParserMissing;
    // With this flag the libraries it depends on are looked for first in its own folder. Windows
    // defines that only for an absolute path, so the folder passed in must be absolute.
    m_hParser = LoadLibraryExW(path.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
    if (!m_hParser)
        return kParserMissing;
    SetActiveOnlineStatus(this);
    IsConnected();
    return S_OK;
}

// Called repeatedly to move the work on; it never waits for the probe. The first call normally
// returns FALSE, since the probe has only just started.
BOOL CUpgradeChecker::IsConnected()
{
    if (m_hParser && !m_bProbeRunning && !m_bProbeDone) {
        DWORD code = 0;
        // The thread sets m_bProbeRunning itself, a little after it is created. Asking for its
        // exit code covers that gap, so a second call does not start a second probe.
        const bool active = m_hProbeThread && GetExitCodeThread(m_hProbeThread, &code) && code == STILL_ACTIVE;
        if (!active) {
            if (m_hProbeThread)
                CloseHandle(m_hProbeThread);
            m_hProbeThread = reinterpret_cast<HANDLE>(_beginthreadex(nullptr, 0, ProbeInternetThread, this, 0, nullptr));
        }
    }
    // The query thread's handle is kept after the thread ends, even when the query failed, so
    // there is one query per load until Stop clears the handle.
    if (m_bConnected && !m_pQuery && !m_hQueryThread)
        StartQueryThread();
    return m_bConnected;
}

// Only an answer of exactly 1 counts as online; a library without the export counts as offline.
// The answer is stored before m_bProbeDone, so whoever sees the probe done also sees its result.
unsigned __stdcall CUpgradeChecker::ProbeInternetThread(void* arg)
{
    auto* self = static_cast<CUpgradeChecker*>(arg);
    self->m_bProbeRunning = TRUE;
    auto connected = reinterpret_cast<IsInterNetConnectedProc>(GetProcAddress(self->m_hParser, "IsInterNetConnected"));
    self->m_bConnected = connected ? connected() == 1 : FALSE;
    self->m_bProbeRunning = FALSE;
    self->m_bProbeDone = TRUE;
    return 0;
}

HRESULT CUpgradeChecker::StartQueryThread()
{
    if (m_hQueryThread) {
        WaitThread(m_hQueryThread, INFINITE);
        CloseHandle(m_hQueryThread);
        m_hQueryThread = nullptr;
    }
    m_hQueryThread = reinterpret_cast<HANDLE>(_beginthreadex(nullptr, 0, QueryThread, this, 0, nullptr));
    return m_hQueryThread ? S_OK : kParserMissing;
}

unsigned __stdcall CUpgradeChecker::QueryThread(void* arg)
{
    auto* self = static_cast<CUpgradeChecker*>(arg);
    self->m_bQueryRunning = TRUE;
    self->RunQuery();
    self->m_bQueryRunning = FALSE;
    return 0;
}

// Asks twice: first without a buffer for the length, then for the text. A length of 0 or above
// 65536 gives an empty text. The buffer has one character more than the length and its end is set
// to zero, so the result is terminated even if the library fills it all.
std::wstring CUpgradeChecker::ReadField(int category, int index, int field) const
{
    DWORD length = 0;
    if (!m_pQuery->GetField(category, index, field, nullptr, &length) || length == 0 || length > 65536)
        return {};
    std::vector<wchar_t> buffer(length + 1, L'\0');
    DWORD size = length;
    if (!m_pQuery->GetField(category, index, field, buffer.data(), &size))
        return {};
    buffer[length] = L'\0';
    return buffer.data();
}

void CUpgradeChecker::RunQuery()
{
    if (m_pQuery) {
        m_pQuery->Release();
        m_pQuery = nullptr;
    }
    auto create = reinterpret_cast<CreateUpgradeObjProc>(GetProcAddress(m_hParser, "CreateUpgradeObj"));
    IUpgradeQuery* query = create ? create() : nullptr;
    if (!query)
        return;
    m_pQuery = query;

    const std::wstring params = ReadParameterText();
    // ParseKeyValues leaves its target untouched when a key is missing, so these defaults remain
    // in that case.
    std::wstring product, version = kDefaultVersion, build = kDefaultVersion, channel, versionType, language,
                          customer, sr, device;
    ParseKeyValues(params, L"Product=", product);
    ParseKeyValues(params, L"Version=", version);
    ParseKeyValues(params, L"DisplayBuildNumber=", build);
    ParseKeyValues(params, L"Channel=", channel);
    ParseKeyValues(params, L"VersionType=", versionType);
    ParseKeyValues(params, L"Language=", language);
    ParseKeyValues(params, L"CustomerNO=", customer);
    ParseKeyValues(params, L"SR=", sr);
    ParseKeyValues(params, L"Device=", device);
    const size_t d1 = version.find(L'.');
    const std::wstring major = version.substr(0, d1);
    std::wstring minor;
    if (d1 != std::wstring::npos) {
        const size_t d2 = version.find(L'.', d1 + 1);
        minor = version.substr(d1 + 1, d2 == std::wstring::npos ? std::wstring::npos : d2 - d1 - 1);
    }
    // The build number serves as the third part: Version=2.5 with DisplayBuildNumber=1234 gives
    // 2.5.1234, which the entries below are compared with.
    const std::wstring own = major + L"." + minor + L"." + build;

    query->SetParameter(L"PRODUCTNAME", product.c_str());
    query->SetParameter(L"PRODUCTVERSION", version.c_str());
    query->SetParameter(L"MAJORVER", major.c_str());
    query->SetParameter(L"MINORVER", minor.c_str());
    query->SetParameter(L"VERSIONTYPE", versionType.c_str());
    query->SetParameter(L"CHANNEL", channel.c_str());
    query->SetParameter(L"VENDORNAME", customer.c_str());
    query->SetParameter(L"LANGUAGE", language.c_str());
    query->SetParameter(L"BUILDNO", build.c_str());
    query->SetParameter(L"SR", sr.c_str());
    query->SetParameter(L"DEVICE", device.c_str());

    bool ready = false;
    // The first attempt has no pause before it, so five attempts have four pauses, 8000 ms in all.
    // The pause waits on the cancel event instead of sleeping, and Stop can cut it short.
    for (int attempt = 0; attempt < kQueryAttempts; ++attempt) {
        if (m_bCancel)
            break;
        if (attempt > 0 && WaitForSingleObject(m_hCancelEvent, kAttemptPauseMs) == WAIT_OBJECT_0)
            break;
        if (m_bCancel)
            break;
        if (query->Query(1, 0, 1) == kUpgradeAnswerReady) {
            ready = true;
            break;
        }
    }
    if (ready || m_bCancel)
        query->Cancel();
    // Without an answer the stored texts stay as they were and m_bQueryDone stays FALSE.
    if (!ready) {
        query->Release();
        m_pQuery = nullptr;
        return;
    }

    // Upgrades: an "AlwaysUpgrade" entry wins over ordinary ones; otherwise the highest version
    // above our own. Entries whose link is not a web address are never offered.
    std::wstring upgrade;
    // An "AlwaysUpgrade" entry is not compared with our own version: with 2.5.100 installed, such
    // an entry for 2.5.50 beats an ordinary one for 2.7.0, wherever it stands in the list. Among
    // several, the highest version wins, and the earlier one on a tie.
    bool alwaysTaken = false;
    std::wstring alwaysVersion = kDefaultVersion, highest = own;
    const int upgrades = query->GetCount(kUpgradeCategory);
    for (int i = 0; i < upgrades && !m_bCancel; ++i) {
        const std::wstring link = ReadField(kUpgradeCategory, i, kUpgradeFieldLink);
        if (!IsWebAddress(link))
            continue;
        const std::wstring type = ReadField(kUpgradeCategory, i, kUpgradeFieldType);
        const std::wstring entryVersion = ReadField(kUpgradeCategory, i, kUpgradeFieldVersion);
        if (type == L"AlwaysUpgrade") {
            if (!alwaysTaken || CompareDottedVersions(alwaysVersion.c_str(), entryVersion.c_str())) {
                alwaysTaken = true;
                alwaysVersion = entryVersion;
                upgrade = link;
            }
        } else if (!alwaysTaken && CompareDottedVersions(highest.c_str(), entryVersion.c_str())) {
            highest = entryVersion;
            upgrade = link;
        }
    }
    SetText(m_strUpgrade, upgrade);

    const int patches = query->GetCount(kPatchCategory);
    // Each newer patch with a web address replaces the one before it, so the last such entry of
    // the list stays.
    for (int i = 0; i < patches && !m_bCancel; ++i) {
        const std::wstring entryVersion = ReadField(kPatchCategory, i, kPatchFieldVersion);
        if (!CompareDottedVersions(own.c_str(), entryVersion.c_str()))
            continue;
        const std::wstring link = ReadField(kPatchCategory, i, kPatchFieldLink);
        if (IsWebAddress(link))
            SetText(m_strPatch, link);
    }

    const int promotions = query->GetCount(kPromotionCategory);
    for (int i = 0; i < promotions; ++i) {
        const std::wstring kind = ReadField(kPromotionCategory, i, kPromotionFieldKind);
        const std::wstring content = ReadField(kPromotionCategory, i, kPromotionFieldContent);
        if (!IsWebAddress(content))
            continue;
        if (kind == L"RunText")
            SetText(m_strPromotionRunText, content);
        else if (kind == L"Banner")
            SetText(m_strPromotionBanner, content);
    }
    // Set after the texts are stored, so that a reader who finds it TRUE need not wait for them.
    m_bQueryDone = TRUE;
}

void CUpgradeChecker::SetText(std::wstring& target, const std::wstring& value)
{
    CTextLock hold(&m_textLock);
    target = value;
}

// Takes the member by reference and copies it while the lock is held; reading it before the call
// would race with SetText.
std::wstring CUpgradeChecker::GetText(const std::wstring& source) const
{
    CTextLock hold(&m_textLock);
    return source;
}

std::wstring CUpgradeChecker::GetUpgradeInfo() const
{
    return GetText(m_strUpgrade);
}

std::wstring CUpgradeChecker::GetPatchInfo() const
{
    return GetText(m_strPatch);
}

// Patch and upgrade texts are returned as they stand, empty until the query has found one. A null
// or unknown kind gives an empty text.
std::wstring CUpgradeChecker::GetInfo(const wchar_t* kind)
{
    if (!kind)
        return {};
    const std::wstring k = kind;
    if (k == L"Patch")
        return GetPatchInfo();
    if (k == L"Upgrade")
        return GetUpgradeInfo();
    if (k == L"PromotionRunText" || k == L"PromotionBanner") {
        // Waits for the probe, lets IsConnected start the query on its result, then waits for the
        // query: up to 40 seconds on the calling thread. After both threads have ended their
        // handles stay signalled, so further calls do not wait even if the query failed.
        if (!m_bQueryDone) {
            if (m_hProbeThread)
                WaitThread(m_hProbeThread, kProbeWaitMs);
            IsConnected();
            if (m_hQueryThread)
                WaitThread(m_hQueryThread, kQueryWaitMs);
        }
        return GetText(k == L"PromotionRunText" ? m_strPromotionRunText : m_strPromotionBanner);
    }
    return {};
}

BOOL CUpgradeChecker::WaitThread(HANDLE thread, DWORD ms)
{
    return WaitForSingleObject(thread, ms) == WAIT_OBJECT_0;
}

void CUpgradeChecker::Stop()
{
    // A thread still inside the library after its wait keeps the library loaded: freeing it
    // under the thread would crash the program.
    bool threadsEnded = true;
    if (m_hQueryThread) {
        // The flag stops the loops, the event wakes the pause; the query thread needs both to end
        // early.
        m_bCancel = TRUE;
        SetEvent(m_hCancelEvent);
        if (WaitThread(m_hQueryThread, kQueryWaitMs))
            CloseHandle(m_hQueryThread);
        else
            threadsEnded = false;
        m_hQueryThread = nullptr;
        // The event does not reset itself; left set, it would end the first pause of a query
        // started after a later LoadParser.
        ResetEvent(m_hCancelEvent);
        m_bCancel = FALSE;
    }
    if (m_hProbeThread) {
        if (WaitThread(m_hProbeThread, kProbeWaitMs))
            CloseHandle(m_hProbeThread);
        else
            threadsEnded = false;
        m_hProbeThread = nullptr;
    }
    // Dropping the pointers makes the two blocks below skip their release.
    if (!threadsEnded) {
        m_pQuery = nullptr;
        m_hParser = nullptr;
    }
    if (m_pQuery) {
        m_pQuery->Release();
        m_pQuery = nullptr;
    }
    if (m_hParser) {
        FreeLibrary(m_hParser);
        m_hParser = nullptr;
    }
    m_bProbeDone = FALSE;
    m_bProbeRunning = FALSE;
    m_bConnected = FALSE;
    m_bQueryDone = FALSE;
}

// The value ends at the next "&" or at the end of the text: in "CSR=1&SR=2" the key "SR=" first
// matches inside "CSR=", is passed over there, and then yields "2".
BOOL CUpgradeChecker::ParseKeyValues(const std::wstring& product, const wchar_t* key, std::wstring& value)
{
    if (!key || !*key)
        return 0;
    const std::wstring k = key;
    // Only a whole key counts: "SR=" is not found inside "CSR=".
    for (size_t pos = product.find(k); pos != std::wstring::npos; pos = product.find(k, pos + 1)) {
        if (pos != 0 && product[pos - 1] != L'&')
            continue;
        const size_t start = pos + k.size();
        const size_t end = product.find(L'&', start);
        value = product.substr(start, end == std::wstring::npos ? std::wstring::npos : end - start);
        return 1;
    }
    return 0;
}

std::wstring CUpgradeChecker::ReadParameterText()
{
    CRegistryValue value(HKEY_CURRENT_USER, kProductKey, L"UpgradeParams");
    return value.Read() ? value.GetData() : L"";
}

