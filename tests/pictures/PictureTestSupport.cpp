/*
 * Measures how far the memory of the process grows while pictures load, checks that bad bytes are
 * refused, and builds BMP files in memory. A MemoryWatch takes its baseline when made, its thread
 * then raises the peak, and Stop ends the thread and returns the growth. ExpectRefused runs its
 * load attempts under one such watch and keeps the longest time over all calls. MakeBmp joins
 * headers, masks, colour table and pixel bytes, and PackRows brings separate rows into the padded
 * form those pixel bytes need.
 */
#include "PictureTestSupport.h"

#include <algorithm>

#include <gtest/gtest.h>

#include "support/TestFiles.h"
#include "support/TestProcess.h"

namespace pictest {

size_t MemoryWatch::Committed()
{
    size_t total = 0;
    MEMORY_BASIC_INFORMATION info;
    const BYTE* at = reinterpret_cast<const BYTE*>(0x10000);
    // Goes region by region; the query fails past the end of the user address space, which ends
    // the walk.
    while (VirtualQuery(at, &info, sizeof(info)) == sizeof(info)) {
        // Image memory is left out, so a DLL mapped during a load does not count as growth by its
        // image.
        if (info.State == MEM_COMMIT && (info.Type == MEM_PRIVATE || info.Type == MEM_MAPPED))
            total += info.RegionSize;
        const BYTE* next = static_cast<const BYTE*>(info.BaseAddress) + info.RegionSize;
        // The address would wrap round at the top of the address space and the walk start again.
        if (next <= at)
            break;
        at = next;
    }
    return total;
}

MemoryWatch::MemoryWatch() : m_start(Committed()), m_peak(0)
{
    m_thread = std::thread([this] {
        while (!m_stop) {
            const size_t now = Committed();
            // Compared before subtracting: the sizes are unsigned, and memory below the baseline
            // would wrap to a huge growth.
            if (now > m_start && now - m_start > m_peak)
                m_peak = now - m_start;
            Sleep(1);
        }
    });
}

MemoryWatch::~MemoryWatch()
{
    // Destroying a thread that is still joinable would terminate the process.
    Stop();
}

size_t MemoryWatch::Stop()
{
    m_stop = true;
    // False on a second call, so the destructor can call Stop again after a test has done so.
    if (m_thread.joinable())
        m_thread.join();
    // A last sample after the join, when the thread no longer writes the peak: it sees memory
    // still held by a load too quick to be sampled.
    const size_t now = Committed();
    if (now > m_start && now - m_start > m_peak)
        m_peak = now - m_start;
    return m_peak;
}

void RefusalCheck::ExpectRefused(const std::string& bytes, PictureError error)
{
    const std::wstring path = m_folder.File(L"hostile.pic");
    qytest::WriteFileBytes(path, bytes);
    const DWORD start = GetTickCount();
    // Started after the file is written, so that work is not counted.
    MemoryWatch memory;
    CPicture fromMemory, fromFile;
    EXPECT_FALSE(fromMemory.LoadFromMemory(bytes.data(), bytes.size()));
    EXPECT_EQ(error, fromMemory.LastError());
    EXPECT_FALSE(fromFile.Load(path.c_str(), 5669, 5669));
    EXPECT_EQ(error, fromFile.LastError());
    EXPECT_FALSE(fromFile.IsLoaded());
    EXPECT_EQ(nullptr, LoadScaledByBands(path.c_str(), 2, 2, nullptr));
    // Decoding the 12000 x 9000 JPEG at 4 bytes a pixel would take 432 MB, far above these 8 MB.
    EXPECT_LT(memory.Stop(), 8u << 20);
    const DWORD took = GetTickCount() - start;
    m_slowest = std::max(m_slowest, took);
    EXPECT_LT(took, 30000u); // a watchdog, not a speed target
}

namespace {

void Put16(std::string& out, DWORD v)
{
    out += static_cast<char>(v & 0xFF);
    out += static_cast<char>((v >> 8) & 0xFF);
}

void Put32(std::string& out, DWORD v)
{
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}

} // namespace

std::string MakeBmp(const BmpFile& bmp)
{
    std::string info;
    // The 12-byte header has 16-bit sizes and no compression field, and its colours take three
    // bytes instead of four.
    if (bmp.headerSize == 12) {
        Put32(info, 12);
        Put16(info, static_cast<DWORD>(bmp.width));
        Put16(info, static_cast<DWORD>(bmp.height));
        Put16(info, bmp.planes);
        Put16(info, bmp.bitsPerPixel);
    } else {
        Put32(info, bmp.headerSize);
        Put32(info, static_cast<DWORD>(bmp.width));
        Put32(info, static_cast<DWORD>(bmp.height));
        Put16(info, bmp.planes);
        Put16(info, bmp.bitsPerPixel);
        Put32(info, bmp.compression);
        Put32(info, bmp.imageSize);
        Put32(info, 2835);
        Put32(info, 2835);
        Put32(info, bmp.coloursUsed);
        Put32(info, 0);
        if (bmp.headerSize >= 52)
            for (int i = 0; i < 3; ++i)
                Put32(info, bmp.masks[i]);
        if (bmp.headerSize >= 56)
            Put32(info, bmp.masks[3]);
        // Fills longer headers with zeros up to the size they claim.
        info.resize(bmp.headerSize, '\0');
        // With a 40-byte header the masks follow it, ahead of the colour table: three for
        // compression 3, four with alpha for 6.
        if (bmp.headerSize == 40 && (bmp.compression == 3 || bmp.compression == 6))
            for (int i = 0; i < (bmp.compression == 6 ? 4 : 3); ++i)
                Put32(info, bmp.masks[i]);
    }
    for (DWORD colour : bmp.palette) {
        info += static_cast<char>(colour & 0xFF);
        info += static_cast<char>((colour >> 8) & 0xFF);
        info += static_cast<char>((colour >> 16) & 0xFF);
        if (bmp.headerSize != 12)
            info += '\0';
    }
    const DWORD natural = static_cast<DWORD>(14 + info.size());
    // Counted from the start of the file: a 40-byte header and two colours give 14 + 40 + 8 = 62.
    // A given offset is written as it is, and only a larger one adds padding.
    const DWORD offset = bmp.bitsOffset < 0 ? natural : static_cast<DWORD>(bmp.bitsOffset);
    if (offset > natural)
        info.resize(offset - 14, '\0');
    std::string out = "BM";
    Put32(out, static_cast<DWORD>(14 + info.size() + bmp.pixels.size()));
    Put32(out, 0);
    Put32(out, offset);
    out += info;
    out.append(reinterpret_cast<const char*>(bmp.pixels.data()), bmp.pixels.size());
    return out;
}

std::vector<BYTE> PackRows(const std::vector<std::vector<BYTE>>& rows, bool topDown)
{
    std::vector<BYTE> out;
    for (size_t i = 0; i < rows.size(); ++i) {
        const std::vector<BYTE>& row = rows[topDown ? i : rows.size() - 1 - i];
        out.insert(out.end(), row.begin(), row.end());
        // Rounding the total works because each row starts on a multiple of four: a first row of 5
        // bytes gives (5 + 3) / 4 * 4 = 8.
        out.resize((out.size() + 3) / 4 * 4, 0);
    }
    return out;
}

} // namespace pictest
