// Our own reader of BMP files, so that no BMP ever reaches the system's decoder: 1, 4, 8, 16, 24
// and 32 bits per pixel, RLE4 and RLE8, bit fields, bottom-up and top-down rows, the OS/2 and
// Windows headers up to version 5. Every size is checked against the file before anything is
// allocated, and the rows are decoded one at a time.
#pragma once
#include <windows.h>

#include "imaging/PictureSource.h"

class CBmpDecoder {
public:
    // Reads the file and info headers and the colour table from the start of the source. With
    // withinBudget, a picture larger than the band budget is refused before its sizes are
    // checked against the file.
    PictureError ReadHeader(CByteSource& source, bool withinBudget = true);
    int Width() const { return m_width; }
    int Height() const { return m_height; }
    // Every row, in the order the file stores them, after a successful ReadHeader.
    PictureError Decode(CByteSource& source, CRowSink& sink);

private:
    struct Channel {
        DWORD mask = 0;
        int shift = 0;
        int bits = 0;
    };
    static bool SetChannel(DWORD mask, int bitsPerPixel, Channel* channel);
    static BYTE ChannelValue(DWORD value, const Channel& channel, BYTE missing);
    void ConvertRow(const BYTE* raw, DWORD* out) const;
    PictureError DecodeRows(CByteSource& source, CRowSink& sink);
    PictureError DecodeRle(CByteSource& source, CRowSink& sink);

    int m_width = 0;
    int m_height = 0;
    bool m_topDown = false;
    int m_bitsPerPixel = 0;
    DWORD m_compression = 0;
    unsigned long long m_stride = 0;
    unsigned long long m_dataSize = 0;
    unsigned long long m_bitsOffset = 0;
    bool m_masked = false;
    Channel m_red, m_green, m_blue, m_alpha;
    DWORD m_palette[256] = {};
};
