// A tiny HTTP server on 127.0.0.1 for the tests: answers every request with one configured reply
// and remembers the request lines it was sent.
#pragma once
#include <windows.h>

#include <cstdint>

#include <string>
#include <vector>

class LocalHttpServer {
public:
    LocalHttpServer();
    ~LocalHttpServer();
    LocalHttpServer(const LocalHttpServer&) = delete;
    LocalHttpServer& operator=(const LocalHttpServer&) = delete;

    bool Start();
    void Stop();
    int Port() const { return m_port; }
    std::wstring BaseUrl() const; // "http://127.0.0.1:port"
    std::wstring HostWithPort() const; // "127.0.0.1:port"

    void SetReply(int status, const std::string& body);
    // Every answer waits this long first.
    void SetDelay(DWORD ms);
    std::vector<std::string> Requests() const; // "GET /path?query HTTP/1.1"
    int RequestCount() const;

    // A port on which nothing listens (taken and released at once).
    static int ClosedPort();

private:
    static DWORD WINAPI ThreadProc(void* arg);
    void Serve();
    void Answer(uintptr_t client);

    uintptr_t m_listen = ~uintptr_t(0); // the listening SOCKET
    HANDLE m_thread = nullptr;
    int m_port = 0;
    mutable CRITICAL_SECTION m_lock;
    int m_status = 200;
    DWORD m_delay = 0;
    std::string m_body;
    std::vector<std::string> m_requests;
};
