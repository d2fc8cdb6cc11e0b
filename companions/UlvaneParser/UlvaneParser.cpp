// The update parser library: asks the update service over HTTP and hands its answer out as
// categories of entries with numbered text fields.
//
// The service address is the "ServiceUrl" value of "Software\Vantorel\Ulvane" (per user, then
// machine-wide). The query parameters are sent as the URL's query text. The answer is UTF-8 text:
//   ULVANE/1
//   [3000]            starts an entry of category 3000
//   3002=2.6.0        a field of the current entry
// Blank lines and lines starting with '#' are skipped; anything else makes the whole answer void.
#include <windows.h>
#include <wininet.h>

#include <map>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include "interfaces/UpgradeQuery.h"

namespace {

const wchar_t kSettingsKey[] = L"Software\\Vantorel\\Ulvane";
const wchar_t kDefaultServiceUrl[] = L"http://update.vantorel.com/ulvane/query";
const size_t kMaxAnswerBytes = 256 * 1024;
const size_t kMaxEntries = 1000;
const size_t kMaxFieldChars = 4096;
const DWORD kTimeoutMs = 15000;

const long kStatusNoConnection = -1;
const long kStatusBadReply = -2;
const long kStatusGarbled = -3;
const long kStatusCancelled = -4;

std::wstring ReadServiceUrl()
{
    for (HKEY root : {HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE}) {
        HKEY key = nullptr;
        if (RegOpenKeyExW(root, kSettingsKey, 0, KEY_READ, &key) != ERROR_SUCCESS)
            continue;
        wchar_t buffer[1024] = {};
        DWORD size = sizeof(buffer) - sizeof(wchar_t), type = 0;
        const LONG rc = RegQueryValueExW(key, L"ServiceUrl", nullptr, &type, reinterpret_cast<BYTE*>(buffer), &size);
        RegCloseKey(key);
        if (rc == ERROR_SUCCESS && type == REG_SZ && buffer[0])
            return buffer;
    }
    return kDefaultServiceUrl;
}

std::string ToUtf8(const std::wstring& text)
{
    if (text.empty())
        return {};
    const int n = WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
    std::string out(n, '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()), &out[0], n, nullptr, nullptr);
    return out;
}

std::wstring FromUtf8(const std::string& text, bool* ok)
{
    *ok = true;
    if (text.empty())
        return {};
    const int n = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text.data(), static_cast<int>(text.size()), nullptr, 0);
    if (n <= 0) {
        *ok = false;
        return {};
    }
    std::wstring out(n, L'\0');
    MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text.data(), static_cast<int>(text.size()), &out[0], n);
    return out;
}

std::wstring UrlEncode(const std::wstring& text)
{
    static const char kHex[] = "0123456789ABCDEF";
    std::wstring out;
    for (unsigned char c : ToUtf8(text)) {
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
            c == '.' || c == '~') {
            out += static_cast<wchar_t>(c);
        } else {
            out += L'%';
            out += static_cast<wchar_t>(kHex[c >> 4]);
            out += static_cast<wchar_t>(kHex[c & 15]);
        }
    }
    return out;
}

class CInternetHandle {
public:
    explicit CInternetHandle(HINTERNET handle = nullptr) : m_handle(handle) {}
    ~CInternetHandle()
    {
        if (m_handle)
            InternetCloseHandle(m_handle);
    }
    CInternetHandle(const CInternetHandle&) = delete;
    CInternetHandle& operator=(const CInternetHandle&) = delete;
    operator HINTERNET() const { return m_handle; }

private:
    HINTERNET m_handle;
};

// GET of the address; FALSE without an HTTP answer. status gets the HTTP status.
BOOL HttpGet(const std::wstring& url, DWORD* status, std::string* body)
{
    CInternetHandle session(InternetOpenW(L"UlvaneParser/1.0", INTERNET_OPEN_TYPE_PRECONFIG, nullptr, nullptr, 0));
    if (!session)
        return FALSE;
    DWORD timeout = kTimeoutMs;
    InternetSetOptionW(session, INTERNET_OPTION_CONNECT_TIMEOUT, &timeout, sizeof(timeout));
    InternetSetOptionW(session, INTERNET_OPTION_RECEIVE_TIMEOUT, &timeout, sizeof(timeout));
    InternetSetOptionW(session, INTERNET_OPTION_SEND_TIMEOUT, &timeout, sizeof(timeout));
    const DWORD flags = INTERNET_FLAG_RELOAD | INTERNET_FLAG_NO_CACHE_WRITE | INTERNET_FLAG_NO_UI |
                        INTERNET_FLAG_NO_COOKIES | INTERNET_FLAG_PRAGMA_NOCACHE;
    CInternetHandle request(InternetOpenUrlW(session, url.c_str(), nullptr, 0, flags, 0));
    if (!request)
        return FALSE;
    DWORD code = 0, size = sizeof(code);
    if (!HttpQueryInfoW(request, HTTP_QUERY_STATUS_CODE | HTTP_QUERY_FLAG_NUMBER, &code, &size, nullptr))
        return FALSE;
    *status = code;
    if (!body)
        return TRUE;
    body->clear();
    char chunk[4096];
    for (;;) {
        DWORD read = 0;
        if (!InternetReadFile(request, chunk, sizeof(chunk), &read))
            return FALSE;
        if (read == 0)
            break;
        if (body->size() + read > kMaxAnswerBytes)
            return FALSE;
        body->append(chunk, read);
    }
    return TRUE;
}

bool ParseNumber(const std::string& text, int* value)
{
    if (text.empty() || text.size() > 6)
        return false;
    int v = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return false;
        v = v * 10 + (c - '0');
    }
    *value = v;
    return true;
}

struct Entry {
    std::map<int, std::wstring> fields;
};

// The answer's entries by category; false for an answer that does not follow the format.
bool ParseAnswer(const std::string& text, std::map<int, std::vector<Entry>>* out)
{
    std::map<int, std::vector<Entry>> result;
    std::vector<Entry>* current = nullptr;
    size_t entries = 0;
    size_t pos = 0;
    bool first = true;
    if (text.compare(0, 3, "\xEF\xBB\xBF") == 0)
        pos = 3;
    while (pos <= text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(pos, end - pos);
        pos = end + 1;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (first) {
            if (line != "ULVANE/1")
                return false;
            first = false;
            continue;
        }
        if (line.empty() || line[0] == '#')
            continue;
        if (line.find('\0') != std::string::npos)
            return false;
        if (line[0] == '[') {
            int category = 0;
            if (line.back() != ']' || !ParseNumber(line.substr(1, line.size() - 2), &category))
                return false;
            if (++entries > kMaxEntries)
                return false;
            current = &result[category];
            current->emplace_back();
            continue;
        }
        const size_t eq = line.find('=');
        int field = 0;
        if (!current || eq == std::string::npos || !ParseNumber(line.substr(0, eq), &field))
            return false;
        bool ok = true;
        std::wstring value = FromUtf8(line.substr(eq + 1), &ok);
        if (!ok || value.size() > kMaxFieldChars)
            return false;
        for (wchar_t c : value)
            if (c < 0x20)
                return false;
        current->back().fields[field] = std::move(value);
    }
    if (first)
        return false;
    *out = std::move(result);
    return true;
}

class CUlvaneQuery final : public IUpgradeQuery {
public:
    void __stdcall SetParameter(const wchar_t* name, const wchar_t* value) override
    {
        if (!name || !*name)
            return;
        for (auto& p : m_params)
            if (p.first == name) {
                p.second = value ? value : L"";
                return;
            }
        m_params.emplace_back(name, value ? value : L"");
    }
    void __stdcall Cancel() override { InterlockedExchange(&m_cancel, 1); }
    long __stdcall Query(int, int, int) override
    {
        if (m_ready)
            return kUpgradeAnswerReady;
        if (InterlockedCompareExchange(&m_cancel, 0, 0))
            return kStatusCancelled;
        std::wstring url = ReadServiceUrl();
        wchar_t sep = url.find(L'?') == std::wstring::npos ? L'?' : L'&';
        for (const auto& p : m_params) {
            url += sep;
            url += UrlEncode(p.first) + L"=" + UrlEncode(p.second);
            sep = L'&';
        }
        DWORD status = 0;
        std::string body;
        if (!HttpGet(url, &status, &body))
            return kStatusNoConnection;
        if (status != 200)
            return kStatusBadReply;
        if (!ParseAnswer(body, &m_answer))
            return kStatusGarbled;
        m_ready = true;
        return kUpgradeAnswerReady;
    }
    long __stdcall Reserved() override { return 0; }
    int __stdcall GetCount(int category) override
    {
        const auto it = m_answer.find(category);
        return it == m_answer.end() ? 0 : static_cast<int>(it->second.size());
    }
    BOOL __stdcall GetField(int category, int index, int field, wchar_t* buffer, DWORD* length) override
    {
        if (!length)
            return FALSE;
        const auto it = m_answer.find(category);
        if (it == m_answer.end() || index < 0 || index >= static_cast<int>(it->second.size()))
            return FALSE;
        const auto& fields = it->second[index].fields;
        const auto f = fields.find(field);
        if (f == fields.end())
            return FALSE;
        const DWORD needed = static_cast<DWORD>(f->second.size() + 1);
        if (!buffer) {
            *length = needed;
            return TRUE;
        }
        if (*length < needed) {
            *length = needed;
            return FALSE;
        }
        lstrcpynW(buffer, f->second.c_str(), static_cast<int>(needed));
        *length = needed;
        return TRUE;
    }
    void __stdcall Release() override { delete this; }

private:
    std::vector<std::pair<std::wstring, std::wstring>> m_params;
    std::map<int, std::vector<Entry>> m_answer;
    volatile LONG m_cancel = 0;
    bool m_ready = false;
};

} // namespace

extern "C" int __cdecl IsInterNetConnected()
{
    std::wstring url = ReadServiceUrl();
    url += url.find(L'?') == std::wstring::npos ? L"?probe=1" : L"&probe=1";
    DWORD status = 0;
    return HttpGet(url, &status, nullptr) ? 1 : 0;
}

extern "C" IUpgradeQuery* __cdecl CreateUpgradeObj()
{
    return new (std::nothrow) CUlvaneQuery();
}
