/*
 * Writes data to a new file beside the target and renames it over the target once everything is on
 * disk. Begin picks the name and opens the file, Write appends to it, and Commit flushes, closes
 * and moves it, in that order. The first failure is kept in m_failure, so later writes refuse and
 * Commit discards the work. Abandon is the clean-up that Begin, Commit and the destructor share.
 * The free functions at the end handle whole buffers, the writing one through the class.
 */
#include "base/SafeFileWriter.h"

#include <cwchar>
#include <new>

namespace {

HRESULT LastErrorResult()
{
    // Error 0 would turn into S_OK and pass for success, so it becomes E_FAIL.
    const DWORD error = GetLastError();
    return error ? HRESULT_FROM_WIN32(error) : E_FAIL;
}

} // namespace

CSafeFileWriter::~CSafeFileWriter()
{
    Abandon();
}

void CSafeFileWriter::Abandon()
{
    // The handle goes first: the file was opened without sharing, so it cannot be deleted while
    // open. Both members are reset, which makes a second call do nothing.
    if (m_file != INVALID_HANDLE_VALUE) {
        CloseHandle(m_file);
        m_file = INVALID_HANDLE_VALUE;
    }
    if (m_tempPath[0]) {
        DeleteFileW(m_tempPath);
        m_tempPath[0] = L'\0';
    }
}

HRESULT CSafeFileWriter::Begin(const wchar_t* targetPath)
{
    Abandon();
    m_failure = S_OK;
    if (!targetPath || !targetPath[0])
        return m_failure = E_INVALIDARG;
    // The full path is fixed here, so a later change of the current folder cannot send Commit
    // elsewhere. A result of MAX_PATH or more is the size needed, not a length written.
    const DWORD length = GetFullPathNameW(targetPath, MAX_PATH, m_targetPath, nullptr);
    if (length == 0 || length >= MAX_PATH) {
        m_targetPath[0] = L'\0';
        return m_failure = HRESULT_FROM_WIN32(ERROR_FILENAME_EXCED_RANGE);
    }
    // Writing in place would fail on these, so replacing them must fail too.
    const DWORD attributes = GetFileAttributesW(m_targetPath);
    if (attributes != INVALID_FILE_ATTRIBUTES &&
        (attributes & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_DIRECTORY)))
        return m_failure = HRESULT_FROM_WIN32(ERROR_ACCESS_DENIED);

    // "<target>.~XXXXXXXX.tmp" beside the target; CREATE_NEW so an existing file is never taken.
    const DWORD seed = GetTickCount() ^ (GetCurrentProcessId() << 16) ^ static_cast<DWORD>(reinterpret_cast<UINT_PTR>(this));
    for (DWORD attempt = 0; attempt < 32; ++attempt) {
        // The multiplier is odd, so each of the 32 attempts gets a different tag.
        const DWORD tag = (seed + attempt * 2654435761u) ^ (GetCurrentThreadId() << 8);
        if (swprintf(m_tempPath, MAX_PATH, L"%ls.~%08lX.tmp", m_targetPath, static_cast<unsigned long>(tag)) < 0) {
            m_tempPath[0] = L'\0';
            return m_failure = HRESULT_FROM_WIN32(ERROR_FILENAME_EXCED_RANGE);
        }
        m_file = CreateFileW(m_tempPath, GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (m_file != INVALID_HANDLE_VALUE)
            return S_OK;
        const DWORD error = GetLastError();
        // This name belongs to somebody else's file; left in place, Abandon would delete that
        // file.
        m_tempPath[0] = L'\0';
        if (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS)
            return m_failure = error ? HRESULT_FROM_WIN32(error) : E_FAIL;
    }
    return m_failure = HRESULT_FROM_WIN32(ERROR_FILE_EXISTS);
}

HRESULT CSafeFileWriter::Write(const void* data, size_t size)
{
    if (FAILED(m_failure))
        return m_failure;
    if (m_file == INVALID_HANDLE_VALUE)
        return m_failure = E_UNEXPECTED;
    const unsigned char* bytes = static_cast<const unsigned char*>(data);
    while (size > 0) {
        // At most 1 MiB per call: 0x280000 bytes go out as 0x100000, 0x100000 and 0x80000.
        const DWORD chunk = size > 0x100000 ? 0x100000 : static_cast<DWORD>(size);
        DWORD written = 0;
        if (!WriteFile(m_file, bytes, chunk, &written, nullptr))
            return m_failure = LastErrorResult();
        if (written != chunk)
            return m_failure = HRESULT_FROM_WIN32(ERROR_DISK_FULL);
        bytes += chunk;
        size -= chunk;
    }
    return S_OK;
}

HRESULT CSafeFileWriter::Commit()
{
    if (FAILED(m_failure)) {
        const HRESULT failure = m_failure;
        Abandon();
        return failure;
    }
    if (m_file == INVALID_HANDLE_VALUE)
        return E_UNEXPECTED;
    HRESULT result = S_OK;
    if (!FlushFileBuffers(m_file))
        result = LastErrorResult();
    // A failing close counts too, but it does not overwrite an earlier flush error.
    if (!CloseHandle(m_file) && SUCCEEDED(result))
        result = LastErrorResult();
    m_file = INVALID_HANDLE_VALUE;
    if (SUCCEEDED(result) &&
        !MoveFileExW(m_tempPath, m_targetPath, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        result = LastErrorResult();
    if (SUCCEEDED(result))
        m_tempPath[0] = L'\0'; // it is the target now
    else
        m_failure = result;
    // After success the handle and the temporary name are already reset, so this does nothing;
    // after a failure it deletes the temporary file.
    Abandon();
    return result;
}

HRESULT WriteFileSafely(const wchar_t* targetPath, const void* data, size_t size)
{
    CSafeFileWriter writer;
    HRESULT result = writer.Begin(targetPath);
    if (SUCCEEDED(result))
        result = writer.Write(data, size);
    // When a step fails, the writer's destructor removes the temporary file on return.
    if (SUCCEEDED(result))
        result = writer.Commit();
    return result;
}

HRESULT ReadWholeFile(const wchar_t* path, size_t maxSize, unsigned char** data, size_t* size)
{
    if (data)
        *data = nullptr;
    if (size)
        *size = 0;
    if (!path || !data || !size)
        return E_INVALIDARG;
    HANDLE file = CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return LastErrorResult();
    HRESULT result = S_OK;
    LARGE_INTEGER length = {};
    unsigned char* buffer = nullptr;
    if (!GetFileSizeEx(file, &length))
        result = LastErrorResult();
    else if (static_cast<ULONGLONG>(length.QuadPart) > maxSize)
        result = HRESULT_FROM_WIN32(ERROR_FILE_TOO_LARGE);
    else {
        const size_t n = static_cast<size_t>(length.QuadPart);
        // The extra byte holds a closing zero that is not counted in size, so an empty file gives
        // a valid one-byte buffer and size 0.
        buffer = new (std::nothrow) unsigned char[n + 1];
        if (!buffer)
            result = E_OUTOFMEMORY;
        size_t done = 0;
        while (SUCCEEDED(result) && done < n) {
            DWORD got = 0;
            const DWORD want = (n - done) > 0x100000 ? 0x100000 : static_cast<DWORD>(n - done);
            if (!ReadFile(file, buffer + done, want, &got, nullptr))
                result = LastErrorResult();
            else if (got == 0)
                result = HRESULT_FROM_WIN32(ERROR_HANDLE_EOF); // shrank while reading
            done += got;
        }
        if (SUCCEEDED(result)) {
            buffer[n] = 0;
            *data = buffer;
            *size = n;
            // The caller owns the buffer now; the delete[] below then sees null and frees only a
            // buffer that failed to fill.
            buffer = nullptr;
        }
    }
    delete[] buffer;
    CloseHandle(file);
    return result;
}
