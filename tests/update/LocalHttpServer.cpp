#include <winsock2.h>
#include <ws2tcpip.h>

#include "LocalHttpServer.h"

namespace {

struct WinsockUser {
    WinsockUser()
    {
        WSADATA data;
        WSAStartup(MAKEWORD(2, 2), &data);
    }
    ~WinsockUser() { WSACleanup(); }
};

class Hold {
public:
    explicit Hold(CRITICAL_SECTION* lock) : m_lock(lock) { EnterCriticalSection(m_lock); }
    ~Hold() { LeaveCriticalSection(m_lock); }

private:
    CRITICAL_SECTION* m_lock;
};

} // namespace

LocalHttpServer::LocalHttpServer()
{
    static WinsockUser winsock;
    InitializeCriticalSection(&m_lock);
}

LocalHttpServer::~LocalHttpServer()
{
    Stop();
    DeleteCriticalSection(&m_lock);
}

bool LocalHttpServer::Start()
{
    m_listen = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    if (m_listen == INVALID_SOCKET)
        return false;
    sockaddr_in addr = {};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = 0;
    int len = sizeof(addr);
    if (bind(m_listen, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) != 0 || listen(m_listen, 16) != 0 ||
        getsockname(m_listen, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
        closesocket(m_listen);
        m_listen = INVALID_SOCKET;
        return false;
    }
    m_port = ntohs(addr.sin_port);
    m_thread = CreateThread(nullptr, 0, ThreadProc, this, 0, nullptr);
    return m_thread != nullptr;
}

void LocalHttpServer::Stop()
{
    if (m_listen != INVALID_SOCKET) {
        closesocket(m_listen);
        m_listen = INVALID_SOCKET;
    }
    if (m_thread) {
        WaitForSingleObject(m_thread, 5000);
        CloseHandle(m_thread);
        m_thread = nullptr;
    }
}

std::wstring LocalHttpServer::BaseUrl() const
{
    return L"http://" + HostWithPort();
}

std::wstring LocalHttpServer::HostWithPort() const
{
    return L"127.0.0.1:" + std::to_wstring(m_port);
}

void LocalHttpServer::SetReply(int status, const std::string& body)
{
    Hold hold(&m_lock);
    m_status = status;
    m_body = body;
}

void LocalHttpServer::SetDelay(DWORD ms)
{
    Hold hold(&m_lock);
    m_delay = ms;
}

std::vector<std::string> LocalHttpServer::Requests() const
{
    Hold hold(&m_lock);
    return m_requests;
}

int LocalHttpServer::RequestCount() const
{
    Hold hold(&m_lock);
    return static_cast<int>(m_requests.size());
}

int LocalHttpServer::ClosedPort()
{
    LocalHttpServer probe;
    if (!probe.Start())
        return 1;
    const int port = probe.Port();
    probe.Stop();
    return port;
}

DWORD WINAPI LocalHttpServer::ThreadProc(void* arg)
{
    static_cast<LocalHttpServer*>(arg)->Serve();
    return 0;
}

void LocalHttpServer::Serve()
{
    for (;;) {
        const SOCKET listener = m_listen;
        if (listener == INVALID_SOCKET)
            return;
        SOCKET client = accept(listener, nullptr, nullptr);
        if (client == INVALID_SOCKET)
            return;
        Answer(client);
        closesocket(client);
    }
}

void LocalHttpServer::Answer(uintptr_t client)
{
    std::string request;
    char buffer[2048];
    while (request.find("\r\n\r\n") == std::string::npos && request.size() < 65536) {
        const int n = recv(client, buffer, sizeof(buffer), 0);
        if (n <= 0)
            return;
        request.append(buffer, n);
    }
    int status;
    std::string body;
    DWORD delay;
    {
        Hold hold(&m_lock);
        m_requests.push_back(request.substr(0, request.find("\r\n")));
        status = m_status;
        body = m_body;
        delay = m_delay;
    }
    if (delay)
        Sleep(delay);
    std::string reply = "HTTP/1.1 " + std::to_string(status) + (status == 200 ? " OK" : " Error") +
                        "\r\nContent-Type: text/plain\r\nContent-Length: " + std::to_string(body.size()) +
                        "\r\nConnection: close\r\n\r\n" + body;
    send(client, reply.data(), static_cast<int>(reply.size()), 0);
    shutdown(client, SD_SEND);
    while (recv(client, buffer, sizeof(buffer), 0) > 0) {
    }
}
