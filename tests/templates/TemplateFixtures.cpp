/*
 * Gives a test a folder of its own under the system's temporary path and deletes it with all its
 * content when the object goes. The other methods take names relative to that folder and report
 * failure by their return value, so the test decides whether to stop.
 */
#include "TemplateFixtures.h"

#include <shellapi.h>

#include "base/Scrambler.h"

#include <vector>

CTempFolder::CTempFolder()
{
    wchar_t temp[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    static LONG serial = 0;
    wchar_t name[MAX_PATH];
    for (;;) {
        // Process id and counter keep parallel test runs apart. If a folder of that name is left
        // from an earlier process, CreateDirectoryW fails and the next number is tried.
        swprintf(name, MAX_PATH, L"%sqytpl_%lu_%ld", temp, GetCurrentProcessId(), InterlockedIncrement(&serial));
        if (CreateDirectoryW(name, nullptr))
            break;
    }
    m_path = name;
}

CTempFolder::~CTempFolder()
{
    std::vector<wchar_t> from(m_path.begin(), m_path.end());
    // SHFileOperationW expects a list of paths that ends with an additional null, so the single
    // path needs two.
    from.push_back(L'\0');
    from.push_back(L'\0');
    SHFILEOPSTRUCTW op = {};
    op.wFunc = FO_DELETE;
    op.pFrom = from.data();
    op.fFlags = FOF_NOCONFIRMATION | FOF_NOERRORUI | FOF_SILENT;
    SHFileOperationW(&op);
}

bool CTempFolder::Write(const std::wstring& name, const std::string& bytes) const
{
    HANDLE file = CreateFileW(File(name).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    DWORD written = 0;
    // Empty content skips WriteFile; written stays 0 and matches the size, so an empty file counts
    // as a success.
    BOOL ok = bytes.empty() || WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    CloseHandle(file);
    return ok && written == bytes.size();
}

bool CTempFolder::Exists(const std::wstring& name) const
{
    return GetFileAttributesW(File(name).c_str()) != INVALID_FILE_ATTRIBUTES;
}

std::string CTempFolder::Read(const std::wstring& name) const
{
    // A missing file and an empty one both give an empty string; Exists tells them apart.
    std::string bytes;
    HANDLE file = CreateFileW(File(name).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return bytes;
    char chunk[4096];
    DWORD read = 0;
    while (ReadFile(file, chunk, sizeof chunk, &read, nullptr) && read > 0)
        bytes.append(chunk, read);
    CloseHandle(file);
    return bytes;
}

bool CTempFolder::WriteScrambled(const std::wstring& name, const std::string& plain) const
{
    std::string bytes = plain;
    // An empty string has no byte to scramble and is stored as an empty file.
    if (!bytes.empty())
        ScrambleBuffer(reinterpret_cast<unsigned char*>(&bytes[0]), bytes.size());
    return Write(name, bytes);
}

bool CTempFolder::MakeFolder(const std::wstring& name) const
{
    return CreateDirectoryW(File(name).c_str(), nullptr) != 0;
}
