// The pieces every picture goes through before its pixels are kept: the bytes of a plain file or
// of memory, the header checked against fixed budgets before anything is allocated, and a sink
// that averages the decoded rows down to the size kept.
#pragma once
#include <windows.h>

#include <cstdint>
#include <vector>

#include "imaging/Picture.h"

// Budgets. A picture that needs more is refused from its header, before any pixel is decoded.
// Rows decoded by our own readers one at a time: the whole source is never held.
constexpr long long kMaxBandPixels = 256LL * 1024 * 1024;
constexpr int kMaxPictureSide = 65535;
// What the system's decoders hold of one picture while it is decoded (they decode it whole).
constexpr long long kMaxCodecBytes = 192LL * 1024 * 1024;
// A JPEG, PNG or GIF is read into memory before it is decoded.
constexpr unsigned long long kMaxEncodedBytes = 64ULL * 1024 * 1024;
// The pixels kept at 32 bits: at the picture's own size when the caller set no limits, and in
// any case.
constexpr long long kMaxWholeBytes = 64LL * 1024 * 1024;
constexpr long long kMaxKeptBytes = 128LL * 1024 * 1024;

enum PictureFormat { kFormatUnknown, kFormatBmp, kFormatJpeg, kFormatPng, kFormatGif };

// Sequential reads from an open file or from memory, never past the size given.
class CByteSource {
public:
    CByteSource(HANDLE file, unsigned long long size);
    CByteSource(const BYTE* data, size_t size);
    CByteSource(const CByteSource&) = delete;
    CByteSource& operator=(const CByteSource&) = delete;

    unsigned long long Size() const { return m_size; }
    unsigned long long Position() const { return m_position; }
    unsigned long long Remaining() const { return m_size - m_position; }
    // The bytes when they are in memory, else null.
    const BYTE* Data() const { return m_data; }

    // Exactly size bytes, or false.
    bool Read(void* out, size_t size);
    bool ReadByte(BYTE* out)
    {
        if (m_next == m_end && !Refill())
            return false;
        *out = *m_next++;
        ++m_position;
        return true;
    }
    bool Seek(unsigned long long position);
    bool Skip(unsigned long long count) { return count <= Remaining() && Seek(m_position + count); }

private:
    bool Refill();
    bool ReadFileAt(BYTE* out, size_t size);

    HANDLE m_file = INVALID_HANDLE_VALUE;
    const BYTE* m_data = nullptr;
    unsigned long long m_size = 0;
    unsigned long long m_position = 0;
    unsigned long long m_filePosition = 0; // where the next ReadFile starts
    std::vector<BYTE> m_buffer;
    const BYTE* m_next = nullptr; // unread bytes of the buffer, or of the data
    const BYTE* m_end = nullptr;
};

// Receives the decoded rows of a picture as 32-bit BGRA pixels (alpha in the top byte), each row
// once, in top-down or bottom-up order.
class CRowSink {
public:
    virtual ~CRowSink() = default;
    virtual bool Row(int y, const DWORD* pixels) = 0;
};

// Averages source rows into a top-down w x h target as they come (a box filter), holding one
// target row of sums; w and h are at most the source's size.
class CRowScaler : public CRowSink {
public:
    CRowScaler(int sourceWidth, int sourceHeight, int width, int height, DWORD* target);
    bool Row(int y, const DWORD* pixels) override;
    // Writes the last target row; true when every target row was written.
    bool Finish();

private:
    void Flush();

    int m_sourceWidth;
    int m_sourceHeight;
    int m_width;
    int m_height;
    DWORD* m_target;
    bool m_copy;
    std::vector<int> m_columnOf;
    std::vector<int> m_columnWidth;
    std::vector<uint64_t> m_sums;
    int m_current = -1;
    int m_rowsIn = 0;
    int m_rowsWritten = 0;
    int m_lastY = -1;
    int m_direction = 0;
};

// What a picture's first bytes say it is.
PictureFormat SniffPictureFormat(const BYTE* head, size_t size);

// Size of a JPEG, PNG or GIF from its header, and the memory the system's decoder will hold for
// it (the source is read from its start).
PictureError ReadCodecHeader(CByteSource& source, PictureFormat format, int* width, int* height,
                             long long* codecBytes);

// A JPEG, PNG or GIF decoded from memory through the Windows imaging codecs, by the decoder of
// that format only. The data must outlive the object.
class CCodecPicture {
public:
    CCodecPicture();
    ~CCodecPicture();
    CCodecPicture(const CCodecPicture&) = delete;
    CCodecPicture& operator=(const CCodecPicture&) = delete;

    // The header's size, checked before, bounds the picture the decoder may report.
    PictureError Open(PictureFormat format, const BYTE* data, size_t size, int headerWidth, int headerHeight);
    int Width() const { return m_width; }
    int Height() const { return m_height; }
    PictureError Decode(CRowSink& sink);

private:
    struct Objects;
    HRESULT m_com;
    Objects* m_objects;
    int m_width = 0;
    int m_height = 0;
};
