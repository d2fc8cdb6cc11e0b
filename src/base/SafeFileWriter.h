// Writes a file through a temporary file in the same folder, so the old file is replaced only by a
// complete new one: a failed write (disk full, file in use, read-only) leaves it as it was.
#pragma once
#include <windows.h>

#include <cstddef>

class CSafeFileWriter {
public:
    CSafeFileWriter() = default;
    CSafeFileWriter(const CSafeFileWriter&) = delete;
    CSafeFileWriter& operator=(const CSafeFileWriter&) = delete;
    // Without a successful Commit the temporary file is removed and the target stays untouched.
    ~CSafeFileWriter();

    // Fails when the target is read-only or a folder, or no temporary file can be made beside it.
    HRESULT Begin(const wchar_t* targetPath);
    HRESULT Write(const void* data, size_t size);
    // Flushes, closes and moves the temporary file over the target.
    HRESULT Commit();
    void Abandon();

    const wchar_t* TempPath() const { return m_tempPath; }

private:
    HANDLE m_file = INVALID_HANDLE_VALUE;
    HRESULT m_failure = S_OK;
    wchar_t m_targetPath[MAX_PATH] = {};
    wchar_t m_tempPath[MAX_PATH] = {};
};

// The whole file in one go through CSafeFileWriter.
HRESULT WriteFileSafely(const wchar_t* targetPath, const void* data, size_t size);

// Reads a whole file of at most maxSize bytes into a fresh buffer (freed with delete[]); a bigger
// file gives HRESULT_FROM_WIN32(ERROR_FILE_TOO_LARGE).
HRESULT ReadWholeFile(const wchar_t* path, size_t maxSize, unsigned char** data, size_t* size);
