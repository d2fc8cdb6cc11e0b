// Where the online content service keeps its disc-background page: asked once of the service's
// detection page, with built-in defaults while the service cannot be reached.
#pragma once
#include <windows.h>

#include <string>

#include "base/OnlineStatus.h"

class CScenaraServerInfo {
public:
    // The process-wide object, made on first use.
    static CScenaraServerInfo& GetInstance();

    // A separate object asking whether the machine is online through the given answerer (null:
    // the active one, the application's update checker).
    explicit CScenaraServerInfo(IOnlineStatus* online = nullptr) : m_pOnline(online) {}
    virtual ~CScenaraServerInfo() = default;

    // Asks the detection page; TRUE when host, API address and disc-background path were read.
    BOOL Query();
    void GetServerHost(std::wstring& host, BOOL withScheme);
    void GetDiscBackgroundPath(std::wstring& path);
    void GetDiscBackgroundUrl(std::wstring& url);

    BOOL IsQueried() const { return queried; }
    const std::wstring& GetApiUrl() const { return apiUrl; }

    // The settings: detection host ("host" or "host:port", port 80 by default) and the server host
    // used when the service named none. "ScenaraDetectHost" / "ScenaraServerHost" of the product
    // key, per user first, then machine-wide.
    static std::wstring GetDetectHostSetting();
    static std::wstring GetDefaultServerHostSetting();

    // A host name with an optional port: nothing that could move the address to another host.
    static BOOL IsPlainHost(const std::wstring& text);
    // A path on the server: starts with "/", no blanks, control characters or backslashes.
    static BOOL IsServerPath(const std::wstring& text);

private:
    BOOL queried = FALSE;
    std::wstring serverHost;
    std::wstring apiUrl;
    std::wstring discBackgroundPath;
    IOnlineStatus* m_pOnline;
};
