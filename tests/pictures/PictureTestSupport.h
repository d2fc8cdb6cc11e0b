// What the picture tests watch: the memory the process commits while a picture loads; and BMP
// files built byte by byte.
#pragma once
#include <windows.h>

#include <atomic>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include "imaging/Picture.h"
#include "support/TestProcess.h"

namespace pictest {

// Committed private and mapped memory of this process, sampled on a thread of its own from the
// object's birth until Stop: the peak above what was committed at the start.
class MemoryWatch {
public:
    MemoryWatch();
    ~MemoryWatch();
    MemoryWatch(const MemoryWatch&) = delete;
    MemoryWatch& operator=(const MemoryWatch&) = delete;
    // The largest growth seen, in bytes.
    size_t Stop();

    static size_t Committed();

private:
    size_t m_start;
    std::atomic<size_t> m_peak;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

// Loads hostile picture bytes every way a picture is loaded (from memory, from a file, scaled by
// bands) and expects each to be refused with the error, without memory growing: the refusal
// must come from the header, before anything is decoded.
class RefusalCheck {
public:
    void ExpectRefused(const std::string& bytes, PictureError error);
    // The longest a refusal took, in milliseconds.
    DWORD Slowest() const { return m_slowest; }

private:
    qytest::TempFolder m_folder;
    DWORD m_slowest = 0;
};

// A BMP file: headers as given, then the colour table, masks and pixel bytes.
struct BmpFile {
    DWORD headerSize = 40;
    LONG width = 1;
    LONG height = 1;
    WORD planes = 1;
    WORD bitsPerPixel = 24;
    DWORD compression = 0; // BI_RGB
    DWORD imageSize = 0;
    DWORD coloursUsed = 0;
    DWORD masks[4] = {}; // in the header (52 bytes and more) or after a 40-byte one with bit fields
    std::vector<DWORD> palette; // 0x00RRGGBB
    std::vector<BYTE> pixels;
    LONG bitsOffset = -1; // -1: right after the table
};
std::string MakeBmp(const BmpFile& bmp);

// Rows of pixel bytes padded to four bytes, bottom row first unless topDown.
std::vector<BYTE> PackRows(const std::vector<std::vector<BYTE>>& rows, bool topDown);

} // namespace pictest
