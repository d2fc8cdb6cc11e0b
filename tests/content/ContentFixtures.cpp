#include "ContentFixtures.h"

#include "base/SystemHelpers.h"
#include "engine/LabelLayout.h"
#include "engine/LayoutItem.h"
#include "support/TestProcess.h"
#include "LabelRender.h"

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

bool IsMarked(DWORD pixel)
{
    // Not white, with room for the noise of a JPEG.
    return (pixel & 0xFF) < 230 || ((pixel >> 8) & 0xFF) < 230 || ((pixel >> 16) & 0xFF) < 230;
}

double RenderCoverage(CLabelLayout& layout, int size)
{
    HDC screen = GetDC(nullptr);
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIB32(screen, size, size, &bits);
    HDC dc = CreateCompatibleDC(screen);
    ReleaseDC(nullptr, screen);
    double coverage = -1;
    if (bitmap && dc) {
        HGDIOBJ old = SelectObject(dc, bitmap);
        RECT all = {0, 0, size, size};
        FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
        // A wide page keeps its proportions inside the square, as in the thumbnails.
        RECT target = all;
        if (layout.GetPageWidth() > layout.GetPageHeight()) {
            int height = MulDiv(size, layout.GetPageHeight(), layout.GetPageWidth());
            target.top = (size - height) / 2;
            target.bottom = target.top + height;
        }
        if (layout.GetPageWidth() > 0 && labelrender::Draw(layout, dc, target)) {
            GdiFlush();
            const DWORD* p = static_cast<const DWORD*>(bits);
            int marked = 0;
            for (int i = 0; i < size * size; ++i)
                marked += IsMarked(p[i]);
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
