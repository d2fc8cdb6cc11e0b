/*
 * Asks a detection host over HTTP for a small XML reply and takes a server host, an API address
 * and a disc background path from it. Query chains the steps: online check, bounded download,
 * conversion to UTF-16, XML parse, then checks on host and path before they are stored. The
 * getters run it themselves until one query succeeds, so callers need no set-up call. When no host
 * is known they fall back to the user's registry setting or a built-in default.
 */
#include "project/ScenaraServerInfo.h"

#include <wininet.h>

#include <cstdio>
#include <string>
#include <vector>

#include "base/MsxmlIds.h"
#include "base/Scoped.h"
#include "base/SystemHelpers.h"
#include "base/XmlDocument.h"

namespace {

const wchar_t kProductKey[] = L"Software\\Vantorel\\Quillory\\2.5";
const wchar_t kDefaultDetectHost[] = L"detect.scenara.vantorel.com";
const wchar_t kDefaultServerHost[] = L"www.scenara.vantorel.com";
const wchar_t kDefaultDiscBackgroundPath[] = L"/quillory/DB&AP=quillory&Version=2.5";
const DWORD kMaxReplyBytes = 64 * 1024;

// An empty registry value counts like a missing one, so clearing a setting brings the fallback
// back.
std::wstring ReadSetting(const wchar_t* name, const wchar_t* fallback)
{
    CRegistryValue value(HKEY_CURRENT_USER, kProductKey, name);
    if (value.Read() && value.GetData()[0])
        return value.GetData();
    return fallback;
}

class CNetHandle {
public:
    explicit CNetHandle(HINTERNET handle) : m_handle(handle) {}
    ~CNetHandle()
    {
        if (m_handle)
            InternetCloseHandle(m_handle);
    }
    // A copy would close the same handle a second time.
    CNetHandle(const CNetHandle&) = delete;
    CNetHandle& operator=(const CNetHandle&) = delete;
    operator HINTERNET() const { return m_handle; }

private:
    HINTERNET m_handle;
};

// The detection page's reply bytes; FALSE on any internet failure.
BOOL FetchDetectionReply(std::string& reply)
{
    std::wstring host = CScenaraServerInfo::GetDetectHostSetting();
    INTERNET_PORT port = INTERNET_DEFAULT_HTTP_PORT;
    // A setting may carry its own port: "host:8080" has the colon at index 4, so 8080 is parsed
    // from index 5 and the name is cut to "host". The cut comes last because the port is read from
    // the same string.
    const size_t colon = host.find(L':');
    if (colon != std::wstring::npos) {
        port = static_cast<INTERNET_PORT>(_wtoi(host.c_str() + colon + 1));
        host.resize(colon);
    }
    wchar_t object[256];
    swprintf(object, 256, L"%ls?ap=%ls&version=%ls", L"snserver.jsp", L"quillory", L"2.5");

    CNetHandle session(InternetOpenW(nullptr, INTERNET_OPEN_TYPE_PRECONFIG, nullptr, nullptr, 0));
    if (!session)
        return FALSE;
    CNetHandle connection(InternetConnectW(session, host.c_str(), port, nullptr, nullptr, INTERNET_SERVICE_HTTP, 0, 0));
    if (!connection)
        return FALSE;
    CNetHandle request(HttpOpenRequestW(connection, L"GET", object, nullptr, nullptr, nullptr,
                                        INTERNET_FLAG_EXISTING_CONNECT | INTERNET_FLAG_NO_UI, 0));
    if (!request || !HttpSendRequestW(request, nullptr, 0, nullptr, 0))
        return FALSE;
    DWORD status = 0, size = sizeof(status);
    if (!HttpQueryInfoW(request, HTTP_QUERY_STATUS_CODE | HTTP_QUERY_FLAG_NUMBER, &status, &size, nullptr) ||
        status != 200)
        return FALSE;
    reply.clear();
    char chunk[4096];
    for (;;) {
        DWORD read = 0;
        if (!InternetReadFile(request, chunk, sizeof(chunk), &read))
            return FALSE;
        // A successful read of zero bytes is how WinINet reports the end of the data; only here
        // does the function succeed.
        if (read == 0)
            return TRUE;
        // Tested before appending, so reply never grows past the limit: exactly 65536 bytes still
        // pass, one more fails the whole fetch.
        if (reply.size() + read > kMaxReplyBytes)
            return FALSE;
        reply.append(chunk, read);
    }
}

BOOL SelectText(IXMLDOMDocument* doc, const wchar_t* path, std::wstring& text)
{
    BSTR query = SysAllocString(path);
    CComPtr<IXMLDOMNode> node;
    const HRESULT hr = doc->selectSingleNode(query, node.Receive());
    SysFreeString(query);
    // selectSingleNode answers S_FALSE when nothing matches, which FAILED would let through, hence
    // the comparison with S_OK.
    if (hr != S_OK || !node)
        return FALSE;
    BSTR value = nullptr;
    if (FAILED(node->get_text(&value)))
        return FALSE;
    // A null BSTR is a valid empty string, but std::wstring can't be assigned from a null pointer.
    text = value ? value : L"";
    SysFreeString(value);
    return TRUE;
}

} // namespace

CScenaraServerInfo& CScenaraServerInfo::GetInstance()
{
    static CScenaraServerInfo instance;
    return instance;
}

std::wstring CScenaraServerInfo::GetDetectHostSetting()
{
    return ReadSetting(L"ScenaraDetectHost", kDefaultDetectHost);
}

std::wstring CScenaraServerInfo::GetDefaultServerHostSetting()
{
    return ReadSetting(L"ScenaraServerHost", kDefaultServerHost);
}

// Accepts letters, digits, dots and hyphens, optionally followed by one colon and a decimal port.
// After the first colon only digits pass, so "a:1:2" fails at its second colon, and "a:" fails the
// final test because 2 < 2 is false. The port's size isn't checked.
BOOL CScenaraServerInfo::IsPlainHost(const std::wstring& text)
{
    if (text.empty() || text.size() > 255 || text[0] == L'.' || text[0] == L'-' || text[0] == L':')
        return FALSE;
    const size_t colon = text.find(L':');
    for (size_t i = 0; i < text.size(); ++i) {
        const wchar_t c = text[i];
        const bool digit = c >= L'0' && c <= L'9';
        if (colon != std::wstring::npos && i > colon) {
            if (!digit)
                return FALSE;
            continue;
        }
        if (i == colon)
            continue;
        if (!digit && !(c >= L'a' && c <= L'z') && !(c >= L'A' && c <= L'Z') && c != L'.' && c != L'-')
            return FALSE;
    }
    return colon == std::wstring::npos || colon + 1 < text.size();
}

// The leading slash lets the path be appended straight to a host. Blanks, control characters,
// backslashes and quotes are refused.
BOOL CScenaraServerInfo::IsServerPath(const std::wstring& text)
{
    if (text.empty() || text[0] != L'/' || text.size() > 2048)
        return FALSE;
    for (wchar_t c : text)
        if (c <= L' ' || c == L'\\' || c == L'"' || c == 0x7F)
            return FALSE;
    return TRUE;
}

BOOL CScenaraServerInfo::Query()
{
    IOnlineStatus* online = m_pOnline ? m_pOnline : GetActiveOnlineStatus();
    if (!online || !online->IsConnected())
        return FALSE;

    std::string reply;
    if (!FetchDetectionReply(reply))
        return FALSE;

    // Declared ahead of doc so that it is destroyed after the document pointer has been released.
    CScopedCom com;
    CComPtr<IXMLDOMDocument> doc;
    if (FAILED(doc.CoCreateInstance(kClsidDomDocument, IID_IXMLDOMDocument)) || !doc)
        return FALSE;
    // The first call only measures. The explicit length means no terminator is counted, and an
    // empty reply skips the call, which fails for a length of 0.
    const int chars = reply.empty() ? 0 : MultiByteToWideChar(CP_ACP, 0, reply.data(), static_cast<int>(reply.size()), nullptr, 0);
    std::wstring text(chars, L'\0');
    if (chars > 0)
        MultiByteToWideChar(CP_ACP, 0, reply.data(), static_cast<int>(reply.size()), &text[0], chars);
    if (!IsXmlPrologAcceptable(text))
        return FALSE;
    BSTR xml = SysAllocString(text.c_str());
    VARIANT_BOOL loaded = VARIANT_FALSE;
    const HRESULT hr = doc->loadXML(xml, &loaded);
    SysFreeString(xml);
    if (hr != S_OK || loaded != VARIANT_TRUE)
        return FALSE;

    // The host and the path make the address the browser opens: only a plain host and a path on
    // it are taken over, anything else counts as missing.
    std::wstring host, api, path;
    if (!SelectText(doc, L"INFO/ServerUrl", host) || !IsPlainHost(host))
        return FALSE;
    serverHost = host;
    if (!SelectText(doc, L"INFO/APIUrl", api))
        return FALSE;
    apiUrl = api;
    if (!SelectText(doc, L"INFO/DiscBackground", path) || !IsServerPath(path))
        return FALSE;
    discBackgroundPath = path;
    return TRUE;
}

void CScenaraServerInfo::GetServerHost(std::wstring& host, BOOL withScheme)
{
    // A failed query leaves the flag FALSE, so the next call tries again; a successful one is not
    // repeated.
    if (!queried)
        queried = Query();
    if (serverHost.empty())
        serverHost = GetDefaultServerHostSetting();
    host = withScheme ? L"http://" + serverHost : serverHost;
}

void CScenaraServerInfo::GetDiscBackgroundPath(std::wstring& path)
{
    if (!queried)
        queried = Query();
    // An empty serverHost is the sign that no host was obtained, and the built-in path then
    // applies.
    if (serverHost.empty())
        discBackgroundPath = kDefaultDiscBackgroundPath;
    path = discBackgroundPath;
}

void CScenaraServerInfo::GetDiscBackgroundUrl(std::wstring& url)
{
    std::wstring path, host;
    // The path has to come first: GetServerHost fills an empty serverHost with the default, and
    // the path's own fallback depends on finding it still empty.
    GetDiscBackgroundPath(path);
    GetServerHost(host, TRUE);
    url = host + path;
}
