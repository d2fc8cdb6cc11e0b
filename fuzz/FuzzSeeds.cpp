#include "FuzzSeeds.h"

#include <gdiplus.h>

#include <algorithm>
#include <cstring>
#include <cwchar>
#include <memory>

#include "base/Scrambler.h"
#include "engine/LabelLayout.h"
#include "imaging/Picture.h"
#include "project/QuilloryDoc.h"

namespace {

std::string Le16(unsigned v) { return {char(v), char(v >> 8)}; }
std::string Le32(unsigned long v) { return {char(v), char(v >> 8), char(v >> 16), char(v >> 24)}; }
std::string Le64(unsigned long long v) { return Le32(static_cast<unsigned long>(v)) + Le32(static_cast<unsigned long>(v >> 32)); }
std::string Be32(unsigned long v) { return {char(v >> 24), char(v >> 16), char(v >> 8), char(v)}; }
std::string SyncSafe(unsigned long v)
{
    return {char((v >> 21) & 0x7F), char((v >> 14) & 0x7F), char((v >> 7) & 0x7F), char(v & 0x7F)};
}

FuzzSeed Seed(std::string bytes, const wchar_t* extension, const std::wstring& name = L"", const std::wstring& query = L"")
{
    return FuzzSeed{std::move(bytes), name, extension, query};
}

// A job of the kind built from the first shipped design, with a picture and texts the user
// added, saved by the program's own writer.
bool SaveJob(const std::wstring& path, int kind, const std::wstring& picture)
{
    CQuilloryDoc doc;
    doc.m_nStep = 3;
    doc.m_nLabelKind = kind;
    wcscpy(doc.m_szPrinterName, L"PDF");
    wcscpy(doc.m_szTitle, L"Fuzz \x65e5\x672c & <Songs>");
    wcscpy(doc.m_szAuthor, L"The Band");
    wcscpy(doc.m_szDate, L"12/5/2008");
    doc.m_bStylesStored = TRUE;
    doc.m_nTitleStyleCount = doc.m_nSubtitleStyleCount = doc.m_nDateStyleCount = 1;
    for (TextStyleRecord* record : {&doc.m_TitleStyles[0], &doc.m_SubtitleStyles[0], &doc.m_DateStyles[0], &doc.m_ContentStyle}) {
        wcscpy(record->styles.font.face, L"Liberation Sans");
        record->styles.font.pointSize = 14.0f;
        record->styles.face.enabled = TRUE;
        record->styles.paragraph.horizontalAlign = kHostAlignCentre;
    }
    for (int i = 0; i < 6; ++i) {
        TrackInfo track = {};
        swprintf(track.title, kTrackTextChars, L"Song %d \x00e9", i + 1);
        swprintf(track.artist, kTrackTextChars, L"Artist %d", i);
        swprintf(track.length, kTrackTextChars, L"%d:%02d", 3 + i, 7 * i);
        doc.m_Tracks.push_back(track);
    }
    CLabelLayout& layout = doc.m_Layout;
    layout.SetLabelKind(kind);
    doc.m_ContentManager.SetLabelType(kind);
    doc.m_ContentManager.SetDesignApplied(FALSE);
    if (FAILED(doc.m_ContentManager.SelectDesign(0)))
        return false;
    doc.m_ContentManager.SelectPaper(-1);
    layout.SetTrackData(&doc.m_Tracks);
    const RECT box = {100, 4000, 100, 4000};
    layout.AddImageItem(picture.c_str(), &box);
    const RECT textBox = {1000, 2000, 6000, 3000};
    layout.AddTextItem(L"Free text \x05e9", &textBox, 12, 6, 6);
    if (IsDiscShapedKind(kind))
        layout.AddCurvedTextItem(L"Around the disc", 900, 3650, 12);
    return doc.SaveProject(path.c_str()) == S_OK;
}

std::string Bmp(int width, int height, int bpp, unsigned compression, bool topDown, const std::string& pixels,
                const std::string& palette = std::string(), const std::string& masks = std::string())
{
    const unsigned long offset = 14 + 40 + static_cast<unsigned long>(masks.size() + palette.size());
    std::string header = "BM" + Le32(offset + static_cast<unsigned long>(pixels.size())) + Le32(0) + Le32(offset);
    std::string info = Le32(40) + Le32(static_cast<unsigned long>(width)) +
                       Le32(static_cast<unsigned long>(topDown ? -height : height)) + Le16(1) + Le16(unsigned(bpp)) +
                       Le32(compression) + Le32(static_cast<unsigned long>(pixels.size())) + Le32(2835) + Le32(2835) +
                       Le32(static_cast<unsigned long>(palette.size() / 4)) + Le32(0);
    return header + info + masks + palette + pixels;
}

std::string Palette(int colours)
{
    std::string palette;
    for (int i = 0; i < colours; ++i)
        palette += std::string{char(i * 37), char(i * 91), char(255 - i * 13), '\0'};
    return palette;
}

// Rows of a 16 x 8 picture at bpp, padded to four bytes.
std::string Rows(int bpp)
{
    const int width = 16, height = 8;
    const int stride = ((width * bpp + 31) / 32) * 4;
    std::string pixels;
    for (int y = 0; y < height; ++y) {
        std::string row(size_t(stride), '\0');
        for (int i = 0; i < stride; ++i)
            row[size_t(i)] = char((y * 29 + i * 7) & 0xFF);
        pixels += row;
    }
    return pixels;
}

std::string Rle8()
{
    std::string pixels;
    for (int y = 0; y < 8; ++y)
        pixels += std::string{'\x06', char(y), '\x00', '\x04', '\x01', '\x02', '\x03', '\x04', '\x06', char(y + 1), '\0', '\0'};
    pixels += std::string{'\0', '\x02', '\x02', '\x01'}; // a delta
    return pixels + std::string{'\0', '\x01'};
}

std::string Rle4()
{
    std::string pixels;
    for (int y = 0; y < 8; ++y)
        pixels += std::string{'\x08', char(0x12 + y), '\x00', '\x04', '\x34', '\x56', '\x04', char(0x70 + y), '\0', '\0'};
    return pixels + std::string{'\0', '\x01'};
}

std::string EncodedPicture(const wchar_t* mime)
{
    Gdiplus::Bitmap bitmap(24, 16, PixelFormat32bppARGB);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 24; ++x)
            bitmap.SetPixel(x, y, Gdiplus::Color(BYTE(255 - x * 4), BYTE(x * 10), BYTE(y * 15), BYTE(128 + x)));
    CLSID encoder;
    if (GetEncoderClsid(mime, &encoder) < 0)
        return {};
    IStream* stream = nullptr;
    if (FAILED(CreateStreamOnHGlobal(nullptr, TRUE, &stream)))
        return {};
    std::string bytes;
    if (bitmap.Save(stream, &encoder, nullptr) == Gdiplus::Ok) {
        HGLOBAL memory = nullptr;
        STATSTG stat = {};
        if (SUCCEEDED(stream->Stat(&stat, STATFLAG_NONAME)) && SUCCEEDED(GetHGlobalFromStream(stream, &memory))) {
            if (const void* data = GlobalLock(memory)) {
                bytes.assign(static_cast<const char*>(data), size_t(stat.cbSize.QuadPart));
                GlobalUnlock(memory);
            }
        }
    }
    stream->Release();
    return bytes;
}

// MPEG 1 layer III, 48 kHz stereo: 128 kbit/s frames of 384 bytes.
std::string Mp3Frames(int count, int kbps = 128)
{
    const int rates[] = {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320};
    int index = 9;
    for (int i = 1; i < 15; ++i)
        if (rates[i] == kbps)
            index = i;
    std::string frame(size_t(144 * kbps * 1000 / 48000), '\x55');
    frame[0] = char(0xFF);
    frame[1] = char(0xFB);
    frame[2] = char((index << 4) | (1 << 2));
    frame[3] = 0;
    std::string out;
    for (int i = 0; i < count; ++i)
        out += frame;
    return out;
}

std::string Id3Frame(int major, const std::string& id, const std::string& body)
{
    if (major == 2) {
        const size_t n = body.size();
        return id + char(n >> 16) + char(n >> 8) + char(n) + body;
    }
    const std::string size = major == 3 ? Be32(static_cast<unsigned long>(body.size())) : SyncSafe(static_cast<unsigned long>(body.size()));
    return id + size + '\0' + '\0' + body;
}

std::string Id3Tag(int major)
{
    const bool v2 = major == 2;
    const std::string frames = Id3Frame(major, v2 ? "TT2" : "TIT2", std::string("\0Song Title", 11)) +
                               Id3Frame(major, v2 ? "TP1" : "TPE1", std::string("\x01\xFF\xFEX\0Y\0", 7)) +
                               Id3Frame(major, v2 ? "TAL" : "TALB", std::string("\x03\xC3\xA9 Album", 9)) +
                               Id3Frame(major, v2 ? "TCO" : "TCON", std::string("\0(17)", 5)) +
                               Id3Frame(major, v2 ? "TLE" : "TLEN", std::string("\0" "6000", 5));
    return std::string("ID3") + char(major) + '\0' + '\0' + SyncSafe(static_cast<unsigned long>(frames.size() + 32)) + frames +
           std::string(32, '\0');
}

std::string Id3v1()
{
    std::string tag = "TAG";
    for (const char* field : {"Old Title", "Old Artist", "Old Album"}) {
        std::string f(field);
        f.resize(30, '\0');
        tag += f;
    }
    return tag + "2001" + std::string(30, '\0') + char(13);
}

std::string XingFrame(const char* tag, unsigned long frames, unsigned long bytes)
{
    std::string frame = Mp3Frames(1);
    const std::string info = std::string(tag) + Be32(3) + Be32(frames) + Be32(bytes);
    frame.replace(36, info.size(), info);
    return frame;
}

std::string AsfGuid(unsigned long d1, unsigned d2, unsigned d3, const char (&d4)[9])
{
    return Le32(d1) + Le16(d2) + Le16(d3) + std::string(d4, 8);
}

std::string AsfObject(const std::string& id, const std::string& body)
{
    return id + Le64(24 + body.size()) + body;
}

std::string AsfString(const std::wstring& text)
{
    std::string out;
    for (wchar_t c : text)
        out += std::string{char(c), char(c >> 8)};
    return out + std::string(2, '\0');
}

std::string AsfFile()
{
    const std::string headerId = AsfGuid(0x75B22630, 0x668E, 0x11CF, "\xA6\xD9\x00\xAA\x00\x62\xCE\x6C");
    const std::string contentId = AsfGuid(0x75B22633, 0x668E, 0x11CF, "\xA6\xD9\x00\xAA\x00\x62\xCE\x6C");
    const std::string extendedId = AsfGuid(0xD2D0A440, 0xE307, 0x11D2, "\x97\xF0\x00\xA0\xC9\x5E\xA8\x50");
    const std::string propertiesId = AsfGuid(0x8CABDCA1, 0xA947, 0x11CF, "\x8E\xE4\x00\xC0\x0C\x20\x53\x65");
    const std::string dataId = AsfGuid(0x75B22636, 0x668E, 0x11CF, "\xA6\xD9\x00\xAA\x00\x62\xCE\x6C");
    const std::string title = AsfString(L"WMA Title"), author = AsfString(L"WMA Artist");
    const std::string content =
        AsfObject(contentId, Le16(unsigned(title.size())) + Le16(unsigned(author.size())) + Le16(0) + Le16(0) + Le16(0) + title + author);
    const std::string name = AsfString(L"WM/AlbumTitle"), value = AsfString(L"WMA Album");
    const std::string genreName = AsfString(L"WM/Genre"), genre = AsfString(L"Jazz");
    const std::string extended = AsfObject(extendedId, Le16(2) + Le16(unsigned(name.size())) + name + Le16(0) +
                                                           Le16(unsigned(value.size())) + value + Le16(unsigned(genreName.size())) +
                                                           genreName + Le16(0) + Le16(unsigned(genre.size())) + genre);
    const unsigned long long preroll = 3000, duration = 185000;
    const std::string properties =
        AsfObject(propertiesId, std::string(16, '\x11') + Le64(0) + Le64(0) + Le64(1) + Le64((duration + preroll) * 10000) +
                                    Le64((duration + preroll) * 10000) + Le64(preroll) + Le32(2) + Le32(3200) + Le32(3200) +
                                    Le32(160000));
    const std::string objects = properties + content + extended;
    const std::string header = headerId + Le64(30 + objects.size()) + Le32(3) + "\x01\x02" + objects;
    const std::string data = dataId + Le64(50 + 3200) + std::string(16, '\x11') + Le64(1) + "\x01\x01" + std::string(3200, '\x82');
    return header + data;
}

std::string Wav(unsigned long milliseconds)
{
    const unsigned long bytes = milliseconds * 16;
    return "RIFF" + Le32(36 + bytes) + "WAVE" + "fmt " + Le32(16) + Le16(1) + Le16(1) + Le32(8000) + Le32(16000) + Le16(2) +
           Le16(16) + "data" + Le32(bytes) + std::string(bytes, '\0');
}

std::wstring FileStem(const std::wstring& name)
{
    const size_t dot = name.find_last_of(L'.');
    return dot == std::wstring::npos ? name : name.substr(0, dot);
}

// Files of a folder matching a pattern, in name order.
std::vector<std::wstring> FilesMatching(const std::wstring& folder, const wchar_t* pattern)
{
    std::vector<std::wstring> names;
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW((folder + L"\\" + pattern).c_str(), &found);
    if (search == INVALID_HANDLE_VALUE)
        return names;
    do {
        if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
            names.push_back(found.cFileName);
    } while (FindNextFileW(search, &found));
    FindClose(search);
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace

std::string ReadWholeFileBytes(const std::wstring& path)
{
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return {};
    std::string bytes;
    LARGE_INTEGER size = {};
    if (GetFileSizeEx(file, &size) && size.QuadPart > 0 && size.QuadPart < (64 << 20)) {
        bytes.resize(size_t(size.QuadPart));
        DWORD read = 0;
        if (!ReadFile(file, &bytes[0], DWORD(bytes.size()), &read, nullptr))
            read = 0;
        bytes.resize(read);
    }
    CloseHandle(file);
    return bytes;
}

bool WriteWholeFileBytes(const std::wstring& path, const std::string& bytes)
{
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    DWORD written = 0;
    const bool ok = bytes.empty() || (WriteFile(file, bytes.data(), DWORD(bytes.size()), &written, nullptr) &&
                                      written == bytes.size());
    CloseHandle(file);
    return ok;
}

void RemoveFolderTree(const std::wstring& folder)
{
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW((folder + L"\\*").c_str(), &found);
    if (search != INVALID_HANDLE_VALUE) {
        do {
            const std::wstring name = found.cFileName;
            if (name == L"." || name == L"..")
                continue;
            const std::wstring path = folder + L"\\" + name;
            if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
                RemoveFolderTree(path);
            else
                DeleteFileW(path.c_str());
        } while (FindNextFileW(search, &found));
        FindClose(search);
    }
    RemoveDirectoryW(folder.c_str());
}

std::vector<FuzzSeed> MakeProjectSeeds(const std::wstring& work, std::wstring& failure)
{
    std::vector<FuzzSeed> seeds;
    const std::wstring picture = work + L"\\seed-picture.bmp";
    if (!WriteWholeFileBytes(picture, Bmp(16, 8, 24, 0, false, Rows(24)))) {
        failure = L"the seed picture cannot be written";
        return seeds;
    }
    for (int kind : {int(kDiscLabel), int(kInlay), int(kMiniDiscLabel)}) {
        const std::wstring path = work + L"\\seed.qyp";
        if (SaveJob(path, kind, picture))
            seeds.push_back(Seed(ReadWholeFileBytes(path), L".qyp"));
        DeleteFileW(path.c_str());
    }
    if (seeds.empty()) {
        failure = L"no project could be saved";
        return seeds;
    }
    seeds.push_back(Seed("<?xml version=\"1.0\"?><PROJECT version=\"1.0.00\"><APPLICATION step=\"2\"/>"
                         "<PROFILE printout=\"DISC_LABEL\" paper=\"\" layout=\"\" background=\"\" stretch=\"TILE\"/>"
                         "<INFORMATION title=\"t\" author=\"a\" date=\"1/1/2000\" SystemTime=\"31/02/2024\">"
                         "<TRACK name=\"n\" artist=\"a\" length=\"1:00\"/></INFORMATION>"
                         "<LAYOUT version=\"1.0\"/></PROJECT>",
                         L".qyp"));
    return seeds;
}

std::vector<FuzzSeed> MakeLayoutSeeds(const std::vector<FuzzSeed>& projects)
{
    std::vector<FuzzSeed> seeds;
    for (const FuzzSeed& project : projects) {
        const size_t start = project.bytes.find("<LAYOUT");
        const size_t end = project.bytes.find("</LAYOUT>");
        if (start != std::string::npos && end != std::string::npos)
            seeds.push_back(Seed(project.bytes.substr(start, end + 9 - start), L".xml"));
    }
    return seeds;
}

std::vector<FuzzSeed> MakeTemplateSeeds(const std::wstring& program, const wchar_t* folder, const wchar_t* extension,
                                        size_t most)
{
    std::vector<FuzzSeed> seeds;
    const std::wstring path = program + folder;
    for (const std::wstring& name : FilesMatching(path, (std::wstring(L"*") + extension).c_str())) {
        std::string bytes = ReadWholeFileBytes(path + L"\\" + name);
        if (bytes.empty())
            continue;
        UnscrambleBuffer(reinterpret_cast<unsigned char*>(&bytes[0]), bytes.size());
        seeds.push_back(Seed(bytes, extension, FileStem(name)));
        if (seeds.size() >= most)
            break;
    }
    return seeds;
}

std::vector<FuzzSeed> MakeIndexSeeds(const std::wstring& program)
{
    std::vector<FuzzSeed> seeds;
    for (const wchar_t* pattern : {L"papers\\DISK.qyi", L"papers\\BOOKLET.qyi", L"designs\\DISK.qyx", L"backgrounds\\DISK.qyb"}) {
        std::string bytes = ReadWholeFileBytes(program + pattern);
        if (!bytes.empty())
            seeds.push_back(Seed(bytes, L".qyi"));
    }
    seeds.push_back(Seed("AAA-Plain Disc (A4);\r\nLightScribe;\r\nThird paper;\r\n", L".qyi"));
    seeds.push_back(Seed("ABC;DEF;\r\nX;\r\n", L".qyi"));
    return seeds;
}

std::vector<FuzzSeed> MakeHandOverSeeds()
{
    std::vector<FuzzSeed> seeds;
    const std::string full = "[HEADER]\r\nCaller=Brennick\r\n[GENERAL]\r\nSnapShotFilePath=C:\\out\\shot.png\r\n"
                             "Printout=INLAY\r\nBackground=C:\\pictures\\back.jpg\r\nTitle=Summer Songs\r\n"
                             "Author=The Band\r\nDate=12/5/2008\r\nTrackNumber=3\r\nPrinter=LIGHTSCRIBE\r\n"
                             "[TRACK.1]\r\nName=One\r\nArtist=A\r\nLength=3:01\r\n[TRACK.2]\r\nName=Two\r\n"
                             "[TRACK.3]\r\nName=Three\r\nArtist=C\r\nLength=4:00\r\n";
    seeds.push_back(Seed(full, L".ini"));
    std::string wide = "\xFF\xFE";
    for (char c : full)
        wide += std::string{c, '\0'};
    seeds.push_back(Seed(wide, L".ini"));
    seeds.push_back(Seed("[GENERAL]\r\nTitle=Only\r\nTrackNumber=999\r\n", L".ini"));
    return seeds;
}

std::vector<FuzzSeed> MakePlaylistSeeds()
{
    std::vector<FuzzSeed> seeds;
    seeds.push_back(Seed("#EXTM3U\r\n#EXTINF:3725,Artist - Song\r\nC:\\Music\\song.mp3\r\n#EXTINF:-1,Stream\r\n"
                         "http://example.test/stream\r\n#EXTINF:200,Third\r\n..\\rel\\third.wma\r\n",
                         L".m3u"));
    seeds.push_back(Seed("\xEF\xBB\xBF#EXTM3U\n#EXTINF:61,\xE6\x97\xA5\xE6\x9C\xAC\nmusic/\xE6\x97\xA5.mp3\n#EXTINF:5,b\nb.mp3", L".m3u8"));
    std::string wide = "\xFF\xFE";
    for (char c : std::string("#EXTM3U\r\n#EXTINF:10,Wide\r\nwide.mp3\r\n"))
        wide += std::string{c, '\0'};
    seeds.push_back(Seed(wide, L".m3u"));
    return seeds;
}

std::vector<FuzzSeed> MakeMediaSeeds()
{
    std::vector<FuzzSeed> seeds;
    seeds.push_back(Seed(Id3Tag(3) + Mp3Frames(40) + Id3v1(), L".mp3"));
    seeds.push_back(Seed(Id3Tag(4) + XingFrame("Xing", 40, 41 * 384) + Mp3Frames(40, 64), L".mp3"));
    seeds.push_back(Seed(Id3Tag(2) + XingFrame("Info", 30, 31 * 384) + Mp3Frames(30), L".mp3"));
    seeds.push_back(Seed(Mp3Frames(60, 192), L".mp3"));
    seeds.push_back(Seed(AsfFile(), L".wma"));
    seeds.push_back(Seed(Wav(300), L".wav"));
    return seeds;
}

std::vector<FuzzSeed> MakePictureSeeds(std::wstring& failure)
{
    std::vector<FuzzSeed> seeds;
    seeds.push_back(Seed(Bmp(16, 8, 24, 0, false, Rows(24)), L".bmp"));
    seeds.push_back(Seed(Bmp(16, 8, 32, 0, true, Rows(32)), L".bmp"));
    seeds.push_back(Seed(Bmp(16, 8, 8, 0, false, Rows(8), Palette(256)), L".bmp"));
    seeds.push_back(Seed(Bmp(16, 8, 4, 0, false, Rows(4), Palette(16)), L".bmp"));
    seeds.push_back(Seed(Bmp(16, 8, 1, 0, true, Rows(1), Palette(2)), L".bmp"));
    seeds.push_back(Seed(Bmp(16, 8, 16, 0, false, Rows(16)), L".bmp"));
    // Bit fields: 5-6-5 and 32-bit with alpha, as masks after the header.
    seeds.push_back(Seed(Bmp(16, 8, 16, 3, false, Rows(16), "", Le32(0xF800) + Le32(0x07E0) + Le32(0x001F)), L".bmp"));
    seeds.push_back(
        Seed(Bmp(16, 8, 32, 3, false, Rows(32), "", Le32(0x00FF0000) + Le32(0x0000FF00) + Le32(0x000000FF)), L".bmp"));
    seeds.push_back(Seed(Bmp(16, 8, 8, 1, false, Rle8(), Palette(16)), L".bmp"));
    seeds.push_back(Seed(Bmp(16, 8, 4, 2, false, Rle4(), Palette(16)), L".bmp"));
    for (const auto& format : {std::make_pair(L"image/png", L".png"), std::make_pair(L"image/jpeg", L".jpg"),
                               std::make_pair(L"image/gif", L".gif")}) {
        std::string bytes = EncodedPicture(format.first);
        if (bytes.empty()) {
            failure = std::wstring(L"GDI+ cannot write ") + format.first;
            return {};
        }
        seeds.push_back(Seed(bytes, format.second));
    }
    return seeds;
}

std::vector<FuzzSeed> MakeCatalogueSeeds(const std::wstring& program)
{
    std::vector<FuzzSeed> seeds;
    const wchar_t* const codes[] = {L"E0AB0002", L"E0BA0001", L"A0AA000A", L"80004005"};
    const std::string shipped = ReadWholeFileBytes(program + L"Lexivane\\ENU\\ErrorMessage.xml");
    for (size_t i = 0; i < 4; ++i) {
        if (!shipped.empty())
            seeds.push_back(Seed(shipped, L".xml", L"", codes[i]));
    }
    seeds.push_back(Seed("<?xml version=\"1.0\" encoding=\"UTF-8\"?><root><eE0AB0002><title>T</title>"
                         "<description>  line\\r\\n  two\\n\\n</description></eE0AB0002></root>",
                         L".xml", L"", codes[0]));
    return seeds;
}

std::vector<FuzzSeed> MakeLanguageSeeds(const std::wstring& program)
{
    std::vector<FuzzSeed> seeds;
    const struct {
        const wchar_t* file;
        const wchar_t* element;
    } lists[] = {{L"MUIResource.xml", L"Language"}, {L"MUIReference.xml", L"Path"}, {L"MUIStartMenu.xml", L"Entry"}};
    for (const auto& list : lists) {
        const std::string bytes = ReadWholeFileBytes(program + L"Lexivane\\" + list.file);
        if (!bytes.empty())
            seeds.push_back(Seed(bytes, L".xml", list.file, list.element));
    }
    return seeds;
}
