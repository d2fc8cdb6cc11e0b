// Dialog templates in memory, skin bitmaps written as files, and message pumping for the tests.
#pragma once
#include <windows.h>

#include "support/TestProcess.h"

#include <cstdio>
#include <string>
#include <vector>

namespace skintest {

// Lays a dialog template out as one run of WORDs: header, empty menu and class, title, font, then
// the controls in the order of the Item calls. The pointer from Get goes into the vector's own
// storage, so take it after the last Item call and keep the builder alive while it is used.
class TemplateBuilder {
public:
    TemplateBuilder(DWORD style, short cx, short cy, const wchar_t* title = L"Skin")
    {
        DLGTEMPLATE t = {};
        t.style = DS_SETFONT | style;
        t.cx = cx;
        t.cy = cy;
        Add(&t, sizeof(t));
        Word(0);
        Word(0);
        Text(title);
        Word(8);
        Text(L"MS Shell Dlg");
    }
    void Item(WORD atom, const wchar_t* text, DWORD style, short x, short y, short cx, short cy, WORD id)
    {
        // Each item header must start on a DWORD boundary, so an odd WORD count gets one filler.
        // With the title "Skin" the start takes 9 + 2 + 5 + 1 + 13 = 30 WORDs, so the first item
        // needs none.
        if (m_words.size() % 2)
            Word(0);
        DLGITEMTEMPLATE item = {};
        item.style = style | WS_CHILD | WS_VISIBLE;
        item.x = x;
        item.y = y;
        item.cx = cx;
        item.cy = cy;
        item.id = id;
        Add(&item, sizeof(item));
        Word(0xFFFF);
        Word(atom);
        Text(text);
        Word(0);
        // The count is raised in place through a fresh data() pointer, because the appends above
        // may have moved the storage.
        ++reinterpret_cast<DLGTEMPLATE*>(m_words.data())->cdit;
    }
    const DLGTEMPLATE* Get() const { return reinterpret_cast<const DLGTEMPLATE*>(m_words.data()); }

private:
    void Add(const void* data, size_t bytes)
    {
        const WORD* w = static_cast<const WORD*>(data);
        m_words.insert(m_words.end(), w, w + bytes / 2);
    }
    void Word(WORD w) { m_words.push_back(w); }
    void Text(const wchar_t* s)
    {
        for (; *s; ++s)
            Word(static_cast<WORD>(*s));
        Word(0);
    }
    std::vector<WORD> m_words;
};

constexpr WORD kButtonAtom = 0x0080;
constexpr WORD kStaticAtom = 0x0082;

// A 24-bit BMP file; pixel(x, y) gives the COLORREF of each pixel.
template <class F>
bool WriteBmp(const std::wstring& path, int width, int height, F pixel)
{
    // BMP rows are padded to a multiple of four bytes: a width of 5 gives 15 bytes, rounded up to
    // 16.
    const int stride = (width * 3 + 3) & ~3;
    BITMAPFILEHEADER fh = {};
    BITMAPINFOHEADER ih = {};
    ih.biSize = sizeof(ih);
    ih.biWidth = width;
    ih.biHeight = height; // bottom-up
    ih.biPlanes = 1;
    ih.biBitCount = 24;
    ih.biSizeImage = stride * height;
    fh.bfType = 0x4D42;
    fh.bfOffBits = sizeof(fh) + sizeof(ih);
    fh.bfSize = fh.bfOffBits + ih.biSizeImage;
    std::vector<BYTE> rows(size_t(stride) * height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const COLORREF c = pixel(x, y);
            // The callback counts y from the top, while the file stores the bottom row first; y =
            // 0 therefore lands in the last row.
            BYTE* p = &rows[size_t(height - 1 - y) * stride + x * 3];
            p[0] = GetBValue(c);
            p[1] = GetGValue(c);
            p[2] = GetRValue(c);
        }
    FILE* f = _wfopen(path.c_str(), L"wb");
    if (!f)
        return false;
    fwrite(&fh, sizeof(fh), 1, f);
    fwrite(&ih, sizeof(ih), 1, f);
    fwrite(rows.data(), rows.size(), 1, f);
    fclose(f);
    return true;
}

// Runs at least one pass, even for 0 ms. The signed difference keeps the comparison right when the
// tick count wraps to zero.
inline void Pump(DWORD ms)
{
    const DWORD end = GetTickCount() + ms;
    do {
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
        Sleep(5);
    } while (static_cast<LONG>(end - GetTickCount()) > 0);
}

// Pumps until the condition holds or the time is up.
template <class F>
bool PumpUntil(F condition, DWORD timeoutMs)
{
    const DWORD end = GetTickCount() + timeoutMs;
    for (;;) {
        // Messages are handled before the first check, and the condition is checked once more
        // after the last pump before giving up.
        Pump(10);
        if (condition())
            return true;
        if (static_cast<LONG>(end - GetTickCount()) <= 0)
            return false;
    }
}

} // namespace skintest
