// Rows averaged down as they are decoded, the headers of JPEG, PNG and GIF checked before their
// decoder runs, and those formats decoded from memory through the Windows imaging codecs.
#include <windows.h>
#include <wincodec.h>

#include <algorithm>
#include <cstring>

#include "base/Scoped.h"
#include "imaging/PictureSource.h"

// Rows

CRowScaler::CRowScaler(int sourceWidth, int sourceHeight, int width, int height, DWORD* target)
    : m_sourceWidth(sourceWidth),
      m_sourceHeight(sourceHeight),
      m_width(width),
      m_height(height),
      m_target(target),
      m_copy(width == sourceWidth && height == sourceHeight)
{
    // A plain copy needs no tables. An enlargement gets none either, and Row refuses it before it
    // would look at them.
    if (m_copy || width < 1 || height < 1 || width > sourceWidth || height > sourceHeight)
        return;
    m_columnOf.resize(sourceWidth);
    m_columnWidth.assign(width, 0);
    // Each source column belongs to one target column. From 10 columns to 4 the targets run 0 0 0
    // 1 1 2 2 2 3 3, so the widths are 3, 2, 3 and 2. As width is at most sourceWidth, no target
    // column stays empty and Flush has no zero to divide by.
    for (int x = 0; x < sourceWidth; ++x) {
        const int tx = static_cast<int>(static_cast<long long>(x) * width / sourceWidth);
        m_columnOf[x] = tx;
        ++m_columnWidth[tx];
    }
    m_sums.assign(static_cast<size_t>(width) * 4, 0);
}

bool CRowScaler::Row(int y, const DWORD* pixels)
{
    if (!m_target || y < 0 || y >= m_sourceHeight || m_width > m_sourceWidth || m_height > m_sourceHeight)
        return false;
    // Rows come once each, all one way.
    const int direction = m_lastY < 0 ? 0 : (y > m_lastY ? 1 : -1);
    // The first row sets no direction, the second fixes it, and a repeat or a turn back is
    // refused. That is why one row of sums is enough: a target row once left is not returned to.
    if (m_lastY >= 0 && (y == m_lastY || (m_direction && direction != m_direction)))
        return false;
    if (m_lastY >= 0)
        m_direction = direction;
    m_lastY = y;
    // At equal sizes the row goes straight to its place, counted from the top of the target, so
    // bottom-up files come out upright.
    if (m_copy) {
        memcpy(m_target + static_cast<size_t>(y) * m_width, pixels, static_cast<size_t>(m_width) * 4);
        ++m_rowsWritten;
        return true;
    }
    // Bottom-up from 10 rows to 4, rows 9 and 8 both fall in target row 3. Row 7 maps to 2, and
    // that change makes Flush write row 3 before the new sums begin. On the very first row Flush
    // finds nothing to write.
    const int ty = static_cast<int>(static_cast<long long>(y) * m_height / m_sourceHeight);
    if (ty != m_current) {
        Flush();
        m_current = ty;
    }
    const BYTE* p = reinterpret_cast<const BYTE*>(pixels);
    for (int x = 0; x < m_sourceWidth; ++x, p += 4) {
        uint64_t* s = &m_sums[static_cast<size_t>(m_columnOf[x]) * 4];
        s[0] += p[0];
        s[1] += p[1];
        s[2] += p[2];
        s[3] += p[3];
    }
    ++m_rowsIn;
    return true;
}

void CRowScaler::Flush()
{
    if (m_current < 0 || m_rowsIn == 0)
        return;
    BYTE* out = reinterpret_cast<BYTE*>(m_target + static_cast<size_t>(m_current) * m_width);
    for (int tx = 0; tx < m_width; ++tx) {
        // n is how many source pixels were summed for this target pixel. Adding half of it rounds
        // to the nearest value: a sum of 10 over 4 pixels gives 3 rather than 2. The sums are
        // zeroed on the way, ready for the next target row.
        const uint64_t n = static_cast<uint64_t>(m_columnWidth[tx]) * m_rowsIn;
        uint64_t* s = &m_sums[static_cast<size_t>(tx) * 4];
        for (int c = 0; c < 4; ++c) {
            out[tx * 4 + c] = static_cast<BYTE>((s[c] + n / 2) / n);
            s[c] = 0;
        }
    }
    m_rowsIn = 0;
    ++m_rowsWritten;
}

bool CRowScaler::Finish()
{
    // The last target row has no later row to push it out, so it is written here. A second call
    // adds nothing, because Flush has already cleared m_rowsIn.
    if (!m_copy) {
        Flush();
        m_current = -1;
    }
    // The count falls short when the rows stopped early or a whole target row received none. A gap
    // inside a target row does not show, since Flush averages over the rows that came.
    return m_rowsWritten == (m_copy ? m_sourceHeight : m_height);
}

// Headers

namespace {

unsigned Big16(const BYTE* p)
{
    return (p[0] << 8) | p[1];
}

unsigned long Big32(const BYTE* p)
{
    // The first byte is widened before its shift, as 0x80 or more moved up 24 places would not fit
    // a signed int. The bytes 00 00 01 90 give 400.
    return (static_cast<unsigned long>(p[0]) << 24) | (p[1] << 16) | (p[2] << 8) | p[3];
}

unsigned Little16(const BYTE* p)
{
    return p[0] | (p[1] << 8);
}

PictureError JpegHeader(CByteSource& source, int* width, int* height, long long* bytes)
{
    BYTE start[2];
    if (!source.Read(start, 2))
        return kPictureBroken;
    // Segments until a start-of-frame one gives the size.
    for (int guard = 0; guard < 100000; ++guard) {
        BYTE marker[2];
        if (!source.Read(marker, 2) || marker[0] != 0xFF)
            return kPictureBroken;
        BYTE code = marker[1];
        // Extra 0xFF bytes may fill the space before a marker's code.
        while (code == 0xFF) {
            if (!source.ReadByte(&code))
                return kPictureBroken;
        }
        if (code == 0x01 || (code >= 0xD0 && code <= 0xD7))
            continue; // no length
        if (code == 0xD8 || code == 0xD9 || code == 0xDA)
            return kPictureBroken; // a second start, the end or a scan before any frame header
        BYTE length[2];
        if (!source.Read(length, 2) || Big16(length) < 2)
            return kPictureBroken;
        // The stored length includes its own two bytes: 17 leaves 15, which is the 6 read below
        // and 3 for each of three components.
        const unsigned size = Big16(length) - 2;
        // 0xC4, 0xC8 and 0xCC lie among the frame codes but start no frame: they stand for Huffman
        // tables, a reserved code and arithmetic conditioning.
        const bool frame = code >= 0xC0 && code <= 0xCF && code != 0xC4 && code != 0xC8 && code != 0xCC;
        if (!frame) {
            if (!source.Skip(size))
                return kPictureBroken;
            continue;
        }
        BYTE header[6];
        if (size < 6 || !source.Read(header, 6))
            return kPictureBroken;
        // Byte 0 is the sample precision, and the height is stored ahead of the width.
        const int h = static_cast<int>(Big16(header + 1));
        const int w = static_cast<int>(Big16(header + 3));
        const int components = header[5];
        // A height of 0 would come later (DNL), which the decoder does not take.
        if (w < 1 || h < 1 || (components != 1 && components != 3 && components != 4))
            return kPictureBroken;
        // The decoder holds the whole picture; a progressive one its coefficients (2 bytes a
        // sample) besides.
        const bool progressive = code == 0xC2 || code == 0xC6 || code == 0xCA || code == 0xCE;
        *width = w;
        *height = h;
        *bytes = static_cast<long long>(w) * h * components * (progressive ? 3 : 1);
        // 4000 x 3000 with three components counts as 36,000,000 bytes, or 108,000,000 when
        // progressive. The budget itself is applied by DecodeWithCodec.
        return kPictureOk;
    }
    return kPictureBroken;
}

PictureError PngHeader(CByteSource& source, int* width, int* height, long long* bytes)
{
    BYTE head[29];
    if (!source.Read(head, sizeof(head)))
        return kPictureBroken;
    // After the 8 signature bytes comes the first chunk, which must be IHDR with 13 bytes of data:
    // its length is at 8, its type at 12, the width at 16 and the height at 20.
    if (Big32(head + 8) != 13 || memcmp(head + 12, "IHDR", 4) != 0)
        return kPictureBroken;
    const unsigned long w = Big32(head + 16);
    const unsigned long h = Big32(head + 20);
    const int depth = head[24];
    const int type = head[25];
    // The last three bytes are the compression and filter methods, where only 0 is defined, and
    // the interlacing, 0 or 1.
    if (w < 1 || h < 1 || w > 0x7FFFFFFFul || h > 0x7FFFFFFFul || head[26] != 0 || head[27] != 0 || head[28] > 1)
        return kPictureBroken;
    bool valid = false;
    // The depths PNG allows for each colour type: 0 is grey, 3 a palette, 2 RGB, 4 grey with alpha
    // and 6 RGB with alpha.
    switch (type) {
    case 0:
        valid = depth == 1 || depth == 2 || depth == 4 || depth == 8 || depth == 16;
        break;
    case 3:
        valid = depth == 1 || depth == 2 || depth == 4 || depth == 8;
        break;
    case 2:
    case 4:
    case 6:
        valid = depth == 8 || depth == 16;
        break;
    default:
        break;
    }
    if (!valid)
        return kPictureBroken;
    // Apart from the check above, so that a well-formed but huge picture is reported as too large
    // and not as broken.
    if (w > static_cast<unsigned long>(kMaxPictureSide) || h > static_cast<unsigned long>(kMaxPictureSide))
        return kPictureTooLarge;
    *width = static_cast<int>(w);
    *height = static_cast<int>(h);
    // Counted as expanded to four channels (a palette with transparency is).
    *bytes = static_cast<long long>(w) * h * (depth == 16 ? 8 : 4);
    return kPictureOk;
}

// Sub-blocks are a length byte and that many bytes, ended by a length of 0. The bytes 02 AA BB 00
// are one block and the end. False means the source ran out before that end.
bool SkipSubBlocks(CByteSource& source)
{
    for (;;) {
        BYTE size = 0;
        if (!source.ReadByte(&size))
            return false;
        if (size == 0)
            return true;
        if (!source.Skip(size))
            return false;
    }
}

PictureError GifHeader(CByteSource& source, int* width, int* height, long long* bytes)
{
    BYTE head[13];
    if (!source.Read(head, sizeof(head)))
        return kPictureBroken;
    const int w = static_cast<int>(Little16(head + 6));
    const int h = static_cast<int>(Little16(head + 8));
    if (w < 1 || h < 1)
        return kPictureBroken;
    // Bit 7 announces a global colour table, and the low three bits n give it 2^(n+1) entries of 3
    // bytes. With n = 7 that is 3 << 8, or 768 bytes.
    if ((head[10] & 0x80) && !source.Skip(3ull << ((head[10] & 7) + 1)))
        return kPictureBroken;
    // The decoder reads every frame into memory, and the picture at the screen's size.
    long long total = static_cast<long long>(w) * h * 4;
    int frames = 0;
    for (;;) {
        BYTE block = 0;
        if (!source.ReadByte(&block) || block == 0x3B)
            break; // a cut file ends where it ends
        if (block == 0x21) {
            BYTE label = 0;
            if (!source.ReadByte(&label) || !SkipSubBlocks(source))
                break;
        } else if (block == 0x2C) {
            BYTE image[9];
            if (!source.Read(image, sizeof(image)))
                break;
            // Counted before its data is walked, so a file cut inside its first frame still yields
            // a size.
            ++frames;
            // One byte a pixel for each frame, on top of four for the screen. A 500 x 400
            // animation of 10 full frames comes to 800,000 + 2,000,000 bytes.
            total += static_cast<long long>(Little16(image + 4)) * Little16(image + 6);
            // Past the budget the exact total no longer matters. It is still returned with
            // kPictureOk, so DecodeWithCodec refuses the picture while GetPictureFileSize can
            // report its size.
            if (total > kMaxCodecBytes)
                break;
            BYTE codeSize = 0;
            if (((image[8] & 0x80) && !source.Skip(3ull << ((image[8] & 7) + 1))) || !source.ReadByte(&codeSize) ||
                !SkipSubBlocks(source))
                break;
        } else {
            break;
        }
    }
    if (frames == 0)
        return kPictureBroken;
    *width = w;
    *height = h;
    *bytes = total;
    return kPictureOk;
}

} // namespace

// Starts again from the first byte, wherever sniffing left the source. The three outputs are
// written only together with kPictureOk.
PictureError ReadCodecHeader(CByteSource& source, PictureFormat format, int* width, int* height, long long* codecBytes)
{
    if (!width || !height || !codecBytes || !source.Seek(0))
        return kPictureBroken;
    switch (format) {
    case kFormatJpeg:
        return JpegHeader(source, width, height, codecBytes);
    case kFormatPng:
        return PngHeader(source, width, height, codecBytes);
    case kFormatGif:
        return GifHeader(source, width, height, codecBytes);
    default:
        return kPictureUnknownFormat;
    }
}

// Decoding through the codecs

namespace {

// Declared here so that no import library has to provide them.
const CLSID kClsidImagingFactory = {0xcacaf262, 0x9370, 0x4615, {0xa1, 0x3b, 0x9f, 0x55, 0x39, 0xda, 0x4c, 0x0a}};
const IID kIidImagingFactory = {0xec5ec8a9, 0xc395, 0x4314, {0x9c, 0x77, 0x54, 0xd7, 0xa9, 0x35, 0xff, 0x70}};
const GUID kFormat32bppBGRA = {0x6fddc324, 0x4e03, 0x4bfe, {0xb1, 0x85, 0x3d, 0x77, 0x76, 0x8d, 0xc9, 0x0f}};
const GUID kContainerPng = {0x1b7cfaf4, 0x713f, 0x473c, {0xbb, 0xcd, 0x61, 0x37, 0x42, 0x5f, 0xae, 0xaf}};
const GUID kContainerJpeg = {0x19e4a5aa, 0x5662, 0x4fc5, {0xa0, 0xc0, 0x17, 0x58, 0x02, 0x8e, 0x10, 0x57}};
const GUID kContainerGif = {0x1f8a5601, 0x7d4d, 0x4cbd, {0x9c, 0x82, 0x1b, 0xc8, 0xd4, 0xee, 0xb9, 0xa5}};

// Band of rows copied out of the decoder at a time.
constexpr size_t kBandBytes = 4 * 1024 * 1024;

} // namespace

// Members are destroyed in reverse order, so the converter lets go before the frame, decoder and
// stream it draws on.
struct CCodecPicture::Objects {
    CComPtr<IWICImagingFactory> factory;
    CComPtr<IWICStream> stream;
    CComPtr<IWICBitmapDecoder> decoder;
    CComPtr<IWICBitmapFrameDecode> frame;
    CComPtr<IWICFormatConverter> converter;
};

CCodecPicture::CCodecPicture() : m_com(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)), m_objects(new Objects) {}

CCodecPicture::~CCodecPicture()
{
    delete m_objects; // released before COM goes
    // Balances only a call that succeeded, S_FALSE included. On a thread already in a
    // multithreaded apartment CoInitializeEx fails, and that initialisation belongs to someone
    // else. Construction and destruction must happen on the same thread.
    if (SUCCEEDED(m_com))
        CoUninitialize();
}

PictureError CCodecPicture::Open(PictureFormat format, const BYTE* data, size_t size, int headerWidth, int headerHeight)
{
    const GUID* container = format == kFormatJpeg  ? &kContainerJpeg
                            : format == kFormatPng ? &kContainerPng
                            : format == kFormatGif ? &kContainerGif
                                                   : nullptr;
    if (!container || !data || size == 0 || size > kMaxEncodedBytes)
        return kPictureUnknownFormat;
    // The stream set up below refers to data without copying it, so the caller must keep those
    // bytes until this object is destroyed.
    Objects& o = *m_objects;
    if (FAILED(o.factory.CoCreateInstance(kClsidImagingFactory, kIidImagingFactory)) ||
        FAILED(o.factory->CreateStream(o.stream.Receive())) ||
        FAILED(o.stream->InitializeFromMemory(const_cast<BYTE*>(data), static_cast<DWORD>(size))))
        return kPictureNoMemory;
    // The decoder of the format the header showed, never one the codecs guess.
    if (FAILED(o.factory->CreateDecoder(*container, nullptr, o.decoder.Receive())) ||
        FAILED(o.decoder->Initialize(o.stream.Get(), WICDecodeMetadataCacheOnDemand)) ||
        FAILED(o.decoder->GetFrame(0, o.frame.Receive())))
        return kPictureUnreadable;
    UINT w = 0;
    UINT h = 0;
    if (FAILED(o.frame->GetSize(&w, &h)) || w < 1 || h < 1)
        return kPictureUnreadable;
    // Never larger than the header that was checked against the budget.
    if (w > static_cast<UINT>(kMaxPictureSide) || h > static_cast<UINT>(kMaxPictureSide) ||
        static_cast<long long>(w) * h > static_cast<long long>(headerWidth) * headerHeight)
        return kPictureTooLarge;
    // Whatever the frame's own pixel format, Decode gets four bytes a pixel in the order blue,
    // green, red, alpha, which is what a DWORD of a 32-bit DIB holds.
    if (FAILED(o.factory->CreateFormatConverter(o.converter.Receive())) ||
        FAILED(o.converter->Initialize(o.frame.Get(), kFormat32bppBGRA, WICBitmapDitherTypeNone, nullptr, 0.0,
                                       WICBitmapPaletteTypeCustom)))
        return kPictureUnreadable;
    m_width = static_cast<int>(w);
    m_height = static_cast<int>(h);
    return kPictureOk;
}

PictureError CCodecPicture::Decode(CRowSink& sink)
{
    if (!m_objects->converter || m_width < 1 || m_height < 1)
        return kPictureUnreadable;
    const UINT stride = static_cast<UINT>(m_width) * 4;
    // As many whole rows as fit in kBandBytes, but at least one. A width of 4000 has a stride of
    // 16,000 and gets 262 rows a band.
    const int bandRows = static_cast<int>(std::max<size_t>(1, std::min<size_t>(m_height, kBandBytes / stride)));
    std::vector<BYTE> band(static_cast<size_t>(stride) * bandRows);
    for (int y = 0; y < m_height; y += bandRows) {
        // The last band is usually shorter: 3000 rows in bands of 262 leave 118 for the twelfth.
        const int rows = std::min(bandRows, m_height - y);
        const WICRect rect = {0, y, m_width, rows};
        if (FAILED(m_objects->converter->CopyPixels(&rect, stride, stride * rows, band.data())))
            return kPictureUnreadable;
        for (int r = 0; r < rows; ++r) {
            // Rows go out top-down, one by one, as the sink's order check demands. The pointer is
            // good only during the call, because the next band overwrites the buffer.
            if (!sink.Row(y + r, reinterpret_cast<const DWORD*>(band.data() + static_cast<size_t>(stride) * r)))
                return kPictureBroken;
        }
    }
    return kPictureOk;
}
