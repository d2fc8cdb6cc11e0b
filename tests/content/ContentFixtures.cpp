#include "ContentFixtures.h"

#include "support/TestProcess.h"
#include "engine/LabelLayout.h"
#include "engine/LayoutItem.h"

#include <fstream>
#include <sstream>

namespace content {

const wchar_t* const kKindWords[12] = {L"NONE", L"BOOKLET", L"DISK", L"MINI_DISK", L"INLAY", L"WALLET_DISK",
                                       L"SPINE", L"COVER_OR_INSIDE", L"LIGHTSCRIBE_DISK", L"OTHER", L"COVER", L"INSIDE"};

std::wstring Folder(const wchar_t* name) { return qytest::ProgramFolder() + name + L"\\"; }

std::wstring SourceFile(const char* relative)
{
    return qytest::ToWindowsPath(std::string(QY_CONTENT_SOURCE_DIR) + "/" + relative);
}

bool FileExists(const std::wstring& path)
{
    DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

std::vector<std::vector<std::wstring>> ReadTable(const std::wstring& path)
{
    std::vector<std::vector<std::wstring>> rows;
    std::ifstream file(path.c_str());
    std::string line;
    bool header = true;
    while (std::getline(file, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty() || line[0] == '#')
            continue;
        if (header) {
            header = false;
            continue;
        }
        std::vector<std::wstring> row;
        std::stringstream fields(line);
        std::string field;
        while (std::getline(fields, field, '\t'))
            row.push_back(qytest::FromUtf8(field));
        rows.push_back(row);
    }
    return rows;
}

namespace {

// The engine's label rendering when the layout has it; else each item draws itself onto the
// layout's canvas, which is what that rendering does between background and mask.
template <class Layout>
auto DrawLabel(Layout* layout, HDC dc, RECT target, int) -> decltype(layout->Draw(dc, target, TRUE, TRUE), bool())
{
    layout->Draw(dc, target, TRUE, TRUE);
    return true;
}
template <class Layout>
bool DrawLabel(Layout* layout, HDC dc, RECT target, long)
{
    HDC canvasDc = CreateCompatibleDC(dc);
    if (!canvasDc || !layout->GetCanvas())
        return false;
    HGDIOBJ old = SelectObject(canvasDc, layout->GetCanvas());
    RECT page = {0, 0, layout->GetPageWidth(), layout->GetPageHeight()};
    FillRect(canvasDc, &page, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    layout->SetCurrentScale(layout->GetBaseScale());
    for (int i = 0; i < layout->GetItemCount(); ++i)
        layout->GetItemAt(i)->Draw(canvasDc);
    SetStretchBltMode(dc, HALFTONE);
    StretchBlt(dc, target.left, target.top, target.right - target.left, target.bottom - target.top, canvasDc, 0, 0,
               page.right, page.bottom, SRCCOPY);
    SelectObject(canvasDc, old);
    DeleteDC(canvasDc);
    return true;
}

} // namespace

double RenderCoverage(CLabelLayout& layout, int size)
{
    HDC screen = GetDC(nullptr);
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = size;
    info.bmiHeader.biHeight = -size;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HDC dc = CreateCompatibleDC(screen);
    ReleaseDC(nullptr, screen);
    double coverage = -1;
    if (bitmap && dc) {
        HGDIOBJ old = SelectObject(dc, bitmap);
        RECT all = {0, 0, size, size};
        FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
        if (layout.GetPageWidth() > 0 && DrawLabel(&layout, dc, all, 0)) {
            GdiFlush();
            const DWORD* p = static_cast<const DWORD*>(bits);
            int marked = 0;
            for (int i = 0; i < size * size; ++i)
                marked += (p[i] & 0xFFFFFF) != 0xFFFFFF;
            coverage = double(marked) / (size * size);
        }
        SelectObject(dc, old);
    }
    if (dc)
        DeleteDC(dc);
    if (bitmap)
        DeleteObject(bitmap);
    return coverage;
}

} // namespace content
