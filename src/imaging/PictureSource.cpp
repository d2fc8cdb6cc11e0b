/*
 * Serves bytes in order from a memory block or an open file through one pair of pointers, m_next
 * and m_end, and recognises a picture's format from its leading bytes. Reads first use up what
 * lies between the pointers; after that a file source refills its buffer or reads straight into
 * the caller's memory. m_position is where the caller stands, and m_filePosition runs ahead of it
 * by the unread bytes of the buffer.
 */
#include "imaging/PictureSource.h"

#include <algorithm>
#include <cstring>

namespace {

// Small reads (RLE bytes, JPEG markers) come from a buffer; large ones go straight to the caller.
constexpr size_t kBufferSize = 64 * 1024;
// ReadFile takes a DWORD; large rows are read in pieces.
constexpr size_t kMaxReadPiece = 16 * 1024 * 1024;

} // namespace

// The file pointer must stand at the start of the file, since both positions begin at 0. The class
// does not close the handle.
CByteSource::CByteSource(HANDLE file, unsigned long long size) : m_file(file), m_size(size) {}

// The whole block acts as a buffer that is already full. Null data gives an empty source, whatever
// size says.
CByteSource::CByteSource(const BYTE* data, size_t size)
    : m_data(data), m_size(data ? size : 0), m_next(data), m_end(data ? data + size : nullptr)
{
}

bool CByteSource::ReadFileAt(BYTE* out, size_t size)
{
    while (size > 0) {
        const DWORD want = static_cast<DWORD>(std::min(size, kMaxReadPiece));
        DWORD got = 0;
        // Zero bytes means the file ended before the size given; without this test the loop would
        // never end.
        if (!ReadFile(m_file, out, want, &got, nullptr) || got == 0)
            return false;
        m_filePosition += got;
        out += got;
        size -= got;
    }
    return true;
}

bool CByteSource::Refill()
{
    if (m_data || m_file == INVALID_HANDLE_VALUE || m_filePosition >= m_size)
        return false;
    if (m_buffer.empty())
        m_buffer.resize(kBufferSize);
    // A file of 100000 bytes fills the buffer with 65536 bytes, then with 34464.
    const size_t want = static_cast<size_t>(std::min<unsigned long long>(kBufferSize, m_size - m_filePosition));
    if (!ReadFileAt(m_buffer.data(), want))
        return false;
    m_next = m_buffer.data();
    m_end = m_next + want;
    return true;
}

bool CByteSource::Read(void* out, size_t size)
{
    if (size > Remaining())
        return false;
    BYTE* to = static_cast<BYTE*>(out);
    while (size > 0) {
        size_t have = static_cast<size_t>(m_end - m_next);
        if (have == 0) {
            if (!m_data && size >= kBufferSize) {
                // The buffer is empty, so the file is at our position.
                if (!ReadFileAt(to, size))
                    return false;
                m_position += size;
                return true;
            }
            if (!Refill())
                return false;
            have = static_cast<size_t>(m_end - m_next);
        }
        const size_t take = std::min(have, size);
        memcpy(to, m_next, take);
        m_next += take;
        m_position += take;
        to += take;
        size -= take;
    }
    return true;
}

bool CByteSource::Seek(unsigned long long position)
{
    // The position just past the last byte is allowed and leaves nothing to read.
    if (position > m_size)
        return false;
    if (m_data) {
        m_next = m_data + position;
        m_position = position;
        return true;
    }
    // Forward within the buffer: no system call.
    if (position >= m_position && position - m_position <= static_cast<unsigned long long>(m_end - m_next)) {
        m_next += position - m_position;
        m_position = position;
        return true;
    }
    LARGE_INTEGER to;
    to.QuadPart = static_cast<LONGLONG>(position);
    if (!SetFilePointerEx(m_file, to, nullptr, FILE_BEGIN))
        return false;
    m_filePosition = position;
    m_position = position;
    // Dropping the buffer makes the next read start at the new file position.
    m_next = m_end = nullptr;
    return true;
}

PictureFormat SniffPictureFormat(const BYTE* head, size_t size)
{
    static const BYTE kPng[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    if (!head)
        return kFormatUnknown;
    if (size >= 2 && head[0] == 'B' && head[1] == 'M')
        return kFormatBmp;
    if (size >= 3 && head[0] == 0xFF && head[1] == 0xD8 && head[2] == 0xFF)
        return kFormatJpeg;
    if (size >= 8 && memcmp(head, kPng, 8) == 0)
        return kFormatPng;
    if (size >= 6 && (memcmp(head, "GIF87a", 6) == 0 || memcmp(head, "GIF89a", 6) == 0))
        return kFormatGif;
    return kFormatUnknown;
}
