#include "imaging/BmpDecoder.h"

#include <algorithm>
#include <climits>
#include <vector>

namespace {

constexpr DWORD kRgb = 0;
constexpr DWORD kRle8 = 1;
constexpr DWORD kRle4 = 2;
constexpr DWORD kBitFields = 3;
constexpr DWORD kAlphaBitFields = 6;
// Uncompressed rows are read about this much at a time.
constexpr size_t kChunkBytes = 1024 * 1024;

DWORD U16(const BYTE* p)
{
    return p[0] | (p[1] << 8);
}

DWORD U32(const BYTE* p)
{
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<DWORD>(p[3]) << 24);
}

DWORD Opaque(BYTE red, BYTE green, BYTE blue)
{
    return 0xFF000000u | (static_cast<DWORD>(red) << 16) | (static_cast<DWORD>(green) << 8) | blue;
}

bool IsHeaderSize(DWORD size)
{
    // OS/2 1.x, BITMAPINFOHEADER, its two bit-field extensions, BITMAPV4HEADER, BITMAPV5HEADER.
    return size == 12 || size == 40 || size == 52 || size == 56 || size == 108 || size == 124;
}

} // namespace

bool CBmpDecoder::SetChannel(DWORD mask, int bitsPerPixel, Channel* channel)
{
    *channel = Channel();
    if (mask == 0)
        return true;
    if (bitsPerPixel == 16 && mask > 0xFFFF)
        return false;
    int shift = 0;
    while (!(mask & (1u << shift)))
        ++shift;
    const DWORD bits = mask >> shift;
    // Only masks of one run of bits; v + 1 wraps to 0 for a full 32-bit mask.
    if (bits & (bits + 1))
        return false;
    int count = 0;
    for (DWORD v = bits; v; v >>= 1)
        ++count;
    channel->mask = mask;
    channel->shift = shift;
    channel->bits = count;
    return true;
}

BYTE CBmpDecoder::ChannelValue(DWORD value, const Channel& channel, BYTE missing)
{
    if (channel.bits == 0)
        return missing;
    const DWORD v = (value & channel.mask) >> channel.shift;
    if (channel.bits >= 8)
        return static_cast<BYTE>(v >> (channel.bits - 8));
    const DWORD max = (1u << channel.bits) - 1;
    return static_cast<BYTE>((v * 255 + max / 2) / max);
}

PictureError CBmpDecoder::ReadHeader(CByteSource& source, bool withinBudget)
{
    *this = CBmpDecoder();
    BYTE file[14];
    if (!source.Seek(0) || !source.Read(file, sizeof(file)))
        return kPictureBroken;
    if (file[0] != 'B' || file[1] != 'M')
        return kPictureUnknownFormat;
    m_bitsOffset = U32(file + 10);

    BYTE info[124] = {};
    if (!source.Read(info, 4))
        return kPictureBroken;
    const DWORD headerSize = U32(info);
    if (!IsHeaderSize(headerSize) || !source.Read(info + 4, headerSize - 4))
        return kPictureBroken;
    long long width = 0;
    long long height = 0;
    DWORD planes = 0;
    DWORD colours = 0;
    DWORD imageSize = 0;
    size_t entrySize = 4;
    if (headerSize == 12) {
        width = U16(info + 4);
        height = U16(info + 6);
        planes = U16(info + 8);
        m_bitsPerPixel = static_cast<int>(U16(info + 10));
        entrySize = 3;
    } else {
        width = static_cast<LONG>(U32(info + 4));
        height = static_cast<LONG>(U32(info + 8));
        planes = U16(info + 12);
        m_bitsPerPixel = static_cast<int>(U16(info + 14));
        m_compression = U32(info + 16);
        imageSize = U32(info + 20);
        colours = U32(info + 32);
    }
    if (planes != 1 || width < 1 || height == 0)
        return kPictureBroken;
    // In 64 bits, so that the height INT_MIN turns positive as well.
    m_topDown = height < 0;
    const long long rows = m_topDown ? -height : height;
    if (withinBudget && (width > kMaxPictureSide || rows > kMaxPictureSide || width * rows > kMaxBandPixels))
        return kPictureTooLarge;
    if (rows > INT_MAX)
        return kPictureBroken;

    const int bpp = m_bitsPerPixel;
    bool known = false;
    switch (m_compression) {
    case kRgb:
        known = bpp == 1 || bpp == 4 || bpp == 8 || bpp == 24 || (headerSize > 12 && (bpp == 16 || bpp == 32));
        break;
    case kRle8:
        known = bpp == 8 && !m_topDown;
        break;
    case kRle4:
        known = bpp == 4 && !m_topDown;
        break;
    case kBitFields:
    case kAlphaBitFields:
        known = bpp == 16 || bpp == 32;
        break;
    default:
        // JPEG or PNG inside a BMP, Huffman, RLE24: never handed on.
        break;
    }
    if (!known)
        return kPictureBroken;

    unsigned long long tableStart = 14 + headerSize;
    if (m_compression == kBitFields || m_compression == kAlphaBitFields) {
        DWORD masks[4] = {};
        const int count = m_compression == kAlphaBitFields ? 4 : 3;
        if (headerSize == 40) {
            BYTE extra[16];
            if (!source.Read(extra, count * 4))
                return kPictureBroken;
            for (int i = 0; i < count; ++i)
                masks[i] = U32(extra + 4 * i);
            tableStart += count * 4;
        } else {
            for (int i = 0; i < 3; ++i)
                masks[i] = U32(info + 40 + 4 * i);
            if (headerSize >= 56)
                masks[3] = U32(info + 52);
        }
        if (!SetChannel(masks[0], bpp, &m_red) || !SetChannel(masks[1], bpp, &m_green) ||
            !SetChannel(masks[2], bpp, &m_blue) || !SetChannel(masks[3], bpp, &m_alpha))
            return kPictureBroken;
        m_masked = true;
    } else if (bpp == 16) {
        SetChannel(0x7C00, 16, &m_red);
        SetChannel(0x03E0, 16, &m_green);
        SetChannel(0x001F, 16, &m_blue);
        m_masked = true;
    }

    // The pixels may not start inside the headers (nor past the end of the file).
    if (m_bitsOffset < tableStart || m_bitsOffset > source.Size())
        return kPictureBroken;
    std::fill(std::begin(m_palette), std::end(m_palette), Opaque(0, 0, 0));
    if (bpp <= 8) {
        // A colour table shorter than declared leaves the other entries black.
        const unsigned long long entries = std::min<unsigned long long>(
            {colours ? colours : (1u << bpp), 1ull << bpp, (m_bitsOffset - tableStart) / entrySize});
        BYTE table[256 * 4];
        if (!source.Read(table, static_cast<size_t>(entries) * entrySize))
            return kPictureBroken;
        for (size_t i = 0; i < entries; ++i) {
            const BYTE* e = table + i * entrySize;
            m_palette[i] = Opaque(e[2], e[1], e[0]);
        }
    }

    m_stride = (static_cast<unsigned long long>(width) * bpp + 31) / 32 * 4;
    const unsigned long long available = source.Size() - m_bitsOffset;
    if (m_compression == kRle8 || m_compression == kRle4) {
        if (imageSize > available)
            return kPictureBroken;
        m_dataSize = imageSize ? imageSize : available;
    } else {
        // A file shorter than its rows is refused, not read past its end.
        if (m_stride > available / static_cast<unsigned long long>(rows))
            return kPictureBroken;
        m_dataSize = m_stride * static_cast<unsigned long long>(rows);
    }
    if (width > INT_MAX)
        return kPictureBroken;
    m_width = static_cast<int>(width);
    m_height = static_cast<int>(rows);
    return kPictureOk;
}

void CBmpDecoder::ConvertRow(const BYTE* raw, DWORD* out) const
{
    const int w = m_width;
    switch (m_bitsPerPixel) {
    case 1:
        for (int x = 0; x < w; ++x)
            out[x] = m_palette[(raw[x >> 3] >> (7 - (x & 7))) & 1];
        break;
    case 4:
        for (int x = 0; x < w; ++x)
            out[x] = m_palette[(raw[x >> 1] >> ((x & 1) ? 0 : 4)) & 0x0F];
        break;
    case 8:
        for (int x = 0; x < w; ++x)
            out[x] = m_palette[raw[x]];
        break;
    case 24:
        for (int x = 0; x < w; ++x, raw += 3)
            out[x] = Opaque(raw[2], raw[1], raw[0]);
        break;
    default: {
        const int bytes = m_bitsPerPixel / 8;
        for (int x = 0; x < w; ++x, raw += bytes) {
            const DWORD v = bytes == 2 ? U16(raw) : U32(raw);
            if (!m_masked) {
                out[x] = 0xFF000000u | (v & 0x00FFFFFF); // the fourth byte of plain 32-bit rows is unused
                continue;
            }
            out[x] = (static_cast<DWORD>(ChannelValue(v, m_alpha, 0xFF)) << 24) |
                     (static_cast<DWORD>(ChannelValue(v, m_red, 0)) << 16) |
                     (static_cast<DWORD>(ChannelValue(v, m_green, 0)) << 8) | ChannelValue(v, m_blue, 0);
        }
        break;
    }
    }
}

PictureError CBmpDecoder::Decode(CByteSource& source, CRowSink& sink)
{
    if (m_width < 1 || m_height < 1 || !source.Seek(m_bitsOffset))
        return kPictureBroken;
    if (m_compression == kRle8 || m_compression == kRle4)
        return DecodeRle(source, sink);
    return DecodeRows(source, sink);
}

PictureError CBmpDecoder::DecodeRows(CByteSource& source, CRowSink& sink)
{
    if (m_stride > kChunkBytes * 64)
        return kPictureTooLarge;
    const size_t stride = static_cast<size_t>(m_stride);
    const int rowsPerChunk = static_cast<int>(std::max<size_t>(1, std::min<size_t>(m_height, kChunkBytes / stride)));
    std::vector<BYTE> chunk(stride * rowsPerChunk);
    std::vector<DWORD> row(m_width);
    for (int i = 0; i < m_height;) {
        const int count = std::min(rowsPerChunk, m_height - i);
        if (!source.Read(chunk.data(), stride * count))
            return kPictureBroken;
        for (int r = 0; r < count; ++r, ++i) {
            ConvertRow(chunk.data() + stride * r, row.data());
            if (!sink.Row(m_topDown ? i : m_height - 1 - i, row.data()))
                return kPictureBroken;
        }
    }
    return kPictureOk;
}

PictureError CBmpDecoder::DecodeRle(CByteSource& source, CRowSink& sink)
{
    const bool four = m_compression == kRle4;
    // Pixels the codes skip (deltas, an early end) keep the first colour of the table.
    const DWORD background = m_palette[0];
    std::vector<DWORD> row(m_width, background);
    unsigned long long left = m_dataSize;
    int x = 0;
    int line = 0; // from the bottom
    const auto next = [&](BYTE* b) {
        if (left == 0)
            return false;
        --left;
        return source.ReadByte(b);
    };
    const auto endLine = [&]() {
        // Line ends beyond the last row change nothing.
        bool ok = true;
        if (line < m_height) {
            ok = sink.Row(m_height - 1 - line, row.data());
            std::fill(row.begin(), row.end(), background);
            ++line;
        }
        x = 0;
        return ok;
    };
    const auto index = [&](const BYTE* data, int i) -> BYTE {
        return four ? ((i & 1) ? data[i >> 1] & 0x0F : data[i >> 1] >> 4) : data[i];
    };
    for (;;) {
        BYTE count = 0;
        BYTE code = 0;
        if (!next(&count) || !next(&code)) // data ended without its end code
            return line >= m_height ? kPictureOk : kPictureBroken;
        if (count > 0) {
            // A run: a code that writes past its row or above the last row is a broken file.
            if (line >= m_height || x + count > m_width)
                return kPictureBroken;
            for (int i = 0; i < count; ++i)
                row[x++] = m_palette[four ? ((i & 1) ? code & 0x0F : code >> 4) : code];
            continue;
        }
        switch (code) {
        case 0:
            if (!endLine())
                return kPictureBroken;
            break;
        case 1:
            while (line < m_height) {
                if (!endLine())
                    return kPictureBroken;
            }
            return kPictureOk;
        case 2: {
            BYTE dx = 0;
            BYTE dy = 0;
            if (!next(&dx) || !next(&dy))
                return kPictureBroken;
            const int to = x + dx;
            if (to > m_width || line + dy > m_height)
                return kPictureBroken;
            for (int i = 0; i < dy; ++i) {
                if (!endLine())
                    return kPictureBroken;
            }
            x = to;
            break;
        }
        default: {
            // Literal pixels, padded to a 16-bit boundary.
            const int n = code;
            if (line >= m_height || x + n > m_width)
                return kPictureBroken;
            const int bytes = four ? (n + 1) / 2 : n;
            BYTE data[256];
            for (int i = 0; i < bytes; ++i) {
                if (!next(&data[i]))
                    return kPictureBroken;
            }
            for (int i = 0; i < n; ++i)
                row[x++] = m_palette[index(data, i)];
            if (bytes & 1) {
                BYTE pad = 0;
                next(&pad);
            }
            break;
        }
        }
    }
}
