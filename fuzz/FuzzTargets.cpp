#include "FuzzTargets.h"

#include <cwchar>

#include "ListFile.h"
#include "base/Scrambler.h"
#include "base/SystemHelpers.h"
#include "base/XmlDocument.h"
#include "engine/LabelLayout.h"
#include "engine/LayoutItem.h"
#include "imaging/Picture.h"
#include "project/LayoutTemplates.h"
#include "project/LayoutXml.h"
#include "project/M3UPlaylist.h"
#include "project/MediaMetadata.h"
#include "project/PaperSheet.h"
#include "project/PaperTemplates.h"
#include "project/QuilloryDoc.h"
#include "uikit/ErrorCatalogue.h"

// The program's objects a worker reuses from input to input, as the program keeps its document
// and managers for a session.
struct FuzzWorkerState::Objects {
    std::unique_ptr<CQuilloryDoc> doc;
    CLabelLayout layout;
    CPaperTemplateManager papers;
    CLayoutTemplateManager designs;
    HDC dc = nullptr;
    HBITMAP target = nullptr;
    HGDIOBJ previous = nullptr;

    Objects()
    {
        layout.SetLabelKind(kDiscLabel);
        layout.InitPageSize(kDiscLabel);
        HDC screen = GetDC(nullptr);
        layout.Create(screen, layout.GetPageWidth(), layout.GetPageHeight(), kDiscLabel);
        dc = CreateCompatibleDC(screen);
        target = CreateCompatibleBitmap(screen, kViewSize, kViewSize);
        ReleaseDC(nullptr, screen);
        if (dc && target)
            previous = SelectObject(dc, target);
    }
    ~Objects()
    {
        if (dc && previous)
            SelectObject(dc, previous);
        if (target)
            DeleteObject(target);
        if (dc)
            DeleteDC(dc);
    }
    CQuilloryDoc& Doc()
    {
        if (!doc)
            doc.reset(new CQuilloryDoc);
        return *doc;
    }
    // As the layout view shows a label.
    void Draw(CLabelLayout& label)
    {
        if (dc && target)
            label.Draw(dc, RECT{0, 0, kViewSize, kViewSize}, FALSE, FALSE);
    }

    static constexpr int kViewSize = 400;
};

FuzzWorkerState::FuzzWorkerState(std::wstring workerFolder) : folder(std::move(workerFolder))
{
    CreateDirectoryW(folder.c_str(), nullptr);
}

FuzzWorkerState::~FuzzWorkerState() = default;

void FuzzWorkerState::BeginInput()
{
    inputFolder = folder + L"\\i" + std::to_wstring(counter);
    CreateDirectoryW(inputFolder.c_str(), nullptr);
}

void FuzzWorkerState::EndInput()
{
    RemoveFolderTree(inputFolder);
    ++counter;
}

namespace {

// The largest side a background is loaded at (as the label's background loader does).
constexpr int kBackgroundPixels = 4096;

FuzzWorkerState::Objects& ObjectsOf(FuzzWorkerState& state)
{
    if (!state.objects)
        state.objects.reset(new FuzzWorkerState::Objects);
    return *state.objects;
}

std::wstring WriteInput(FuzzWorkerState& state, const std::wstring& name, const std::string& bytes)
{
    const std::wstring path = state.inputFolder + L"\\" + name;
    WriteWholeFileBytes(path, bytes);
    return path;
}

std::wstring Subfolder(FuzzWorkerState& state, const wchar_t* name)
{
    const std::wstring folder = state.inputFolder + L"\\" + name;
    CreateDirectoryW(folder.c_str(), nullptr);
    return folder;
}

std::string Scrambled(std::string bytes)
{
    if (!bytes.empty())
        ScrambleBuffer(reinterpret_cast<unsigned char*>(&bytes[0]), bytes.size());
    return bytes;
}

// A project opened as the user opens one, saved again and shown.
void RunProject(const std::string& bytes, const FuzzSeed&, FuzzWorkerState& state)
{
    FuzzWorkerState::Objects& objects = ObjectsOf(state);
    CQuilloryDoc& doc = objects.Doc();
    const std::wstring path = WriteInput(state, L"job.qyp", bytes);
    if (!doc.OnOpenDocument(path.c_str()))
        return;
    doc.SaveProject((state.inputFolder + L"\\saved.qyp").c_str());
    objects.Draw(doc.m_Layout);
}

// A LAYOUT section on its own, read into a label, written back and drawn.
void RunLayout(const std::string& bytes, const FuzzSeed&, FuzzWorkerState& state)
{
    FuzzWorkerState::Objects& objects = ObjectsOf(state);
    CXmlDocument xml;
    if (xml.LoadFromMemory(bytes.data(), bytes.size()) != S_OK)
        return;
    IXMLDOMNode* node = xml.SelectNode(L"LAYOUT");
    if (!node)
        return;
    CLayoutXml().ReadLayout(&xml, node, &objects.layout);
    node->Release();
    CXmlDocument out;
    IXMLDOMElement* element = nullptr;
    if (SUCCEEDED(out.CreateElement(L"LAYOUT", &element)) && SUCCEEDED(out.AppendChild(element))) {
        CLayoutXml().WriteLayout(&out, element, &objects.layout);
        std::string written;
        out.SaveToBytes(written);
    }
    if (element)
        element->Release();
    objects.Draw(objects.layout);
}

// A paper template as the content manager loads one: the sheet, its preview and the disc radii.
void RunPaper(const std::string& bytes, const FuzzSeed& seed, FuzzWorkerState& state)
{
    FuzzWorkerState::Objects& objects = ObjectsOf(state);
    const std::wstring folder = Subfolder(state, L"papers");
    WriteWholeFileBytes(folder + L"\\" + seed.name + L".qyt", Scrambled(bytes));
    PaperInfo* paper = nullptr;
    int labels = 0;
    if (objects.papers.LoadPaper(seed.name.c_str(), folder.c_str(), &paper, &labels) < 0)
        return;
    CPaperSheet sheet;
    sheet.SetPaperManager(&objects.papers);
    sheet.SetTargetKind(state.counter % 2 ? kInlay : kDiscLabel);
    if (SUCCEEDED(sheet.BuildFromPaper()))
        sheet.PaintPreview();
    objects.layout.SetPaperTemplateManager(&objects.papers);
    objects.layout.UpdateDiscGeometry();
    objects.layout.SetPaperTemplateManager(nullptr);
}

// A design as the content manager applies one: the label built from it and drawn.
void RunDesign(const std::string& bytes, const FuzzSeed& seed, FuzzWorkerState& state)
{
    FuzzWorkerState::Objects& objects = ObjectsOf(state);
    const std::wstring folder = Subfolder(state, L"designs");
    WriteWholeFileBytes(folder + L"\\" + seed.name + L".qyl", Scrambled(bytes));
    LayoutTemplateInfo* design = nullptr;
    if (objects.designs.LoadLayout(seed.name.c_str(), folder.c_str(), &design) < 0)
        return;
    objects.layout.SetLayoutTemplateManager(&objects.designs);
    if (SUCCEEDED(objects.layout.LoadFromTemplate()))
        objects.Draw(objects.layout);
    objects.layout.SetLayoutTemplateManager(nullptr);
}

void RunIndex(const std::string& bytes, const FuzzSeed&, FuzzWorkerState& state)
{
    FuzzWorkerState::Objects& objects = ObjectsOf(state);
    const std::wstring folder = Subfolder(state, L"index");
    std::vector<std::wstring> names;
    switch (state.counter % 3) {
    case 0:
        WriteWholeFileBytes(folder + L"\\DISK.qyi", bytes);
        objects.papers.ReadPaperNames(folder.c_str(), kPaperKindDisk, names);
        break;
    case 1:
        WriteWholeFileBytes(folder + L"\\DISK.qyx", bytes);
        objects.designs.ReadDesignNames(folder.c_str(), kPaperKindDisk, names);
        break;
    default:
        WriteWholeFileBytes(folder + L"\\INSIDE.qyb", bytes);
        objects.designs.ReadBackgroundNames(folder.c_str(), kPaperKindInside, names);
        break;
    }
}

void RunHandOver(const std::string& bytes, const FuzzSeed&, FuzzWorkerState& state)
{
    CQuilloryDoc& doc = ObjectsOf(state).Doc();
    doc.ReadHandOverFile(WriteInput(state, L"handover.ini", bytes).c_str());
}

void RunPlaylist(const std::string& bytes, const FuzzSeed& seed, FuzzWorkerState& state)
{
    CM3UPlaylist playlist;
    if (!playlist.Load(WriteInput(state, L"list" + seed.extension, bytes).c_str()))
        return;
    CPlaylistEntry entry;
    for (BOOL more = playlist.GetFirstEntry(&entry); more; more = playlist.GetNextEntry(&entry)) {
    }
}

// A media file as the track editor imports one: our tags, the system's media stack, its fallback.
void RunMedia(const std::string& bytes, const FuzzSeed& seed, FuzzWorkerState& state)
{
    MediaFileInfo info;
    BOOL truncated = FALSE;
    CWMMetadataReader reader;
    reader.ReadFileInfo(WriteInput(state, L"track" + seed.extension, bytes).c_str(), &info, &truncated);
}

// A picture inserted into the label, or loaded as a background is (the background's fitting to
// the page is drawing, and slow enough to starve the parsers: it is left out).
void RunPicture(const std::string& bytes, const FuzzSeed& seed, FuzzWorkerState& state)
{
    FuzzWorkerState::Objects& objects = ObjectsOf(state);
    const std::wstring path = WriteInput(state, L"picture" + seed.extension, bytes);
    if (state.counter % 2) {
        CPicture background;
        background.Load(path.c_str(), kBackgroundPixels, kBackgroundPixels);
        return;
    }
    CImageItem item;
    item.SetBox(RECT{100, 4000, 100, 4000}, 0, 0);
    if (item.Load(path.c_str(), TRUE) && objects.dc)
        item.Draw(objects.dc);
}

void RunCatalogue(const std::string& bytes, const FuzzSeed& seed, FuzzWorkerState& state)
{
    const HRESULT code = static_cast<HRESULT>(wcstoul(seed.query.c_str(), nullptr, 16));
    std::wstring title, description;
    CErrorCatalogue::Lookup(WriteInput(state, L"errors.xml", bytes).c_str(), code, title, description);
}

// The lists the language library reads at start-up.
void RunLanguages(const std::string& bytes, const FuzzSeed& seed, FuzzWorkerState& state)
{
    ReadListElements(WriteInput(state, seed.name, bytes), seed.query.c_str());
}

std::vector<std::string> Words(std::initializer_list<const char*> words)
{
    return std::vector<std::string>(words.begin(), words.end());
}

const std::vector<std::string> kLayoutWords = Words(
    {"<CAPTION type=\"TITLE\">", "</CAPTION>", "<CONTENT loading=\"BALANCED\" break=\"BY_ROW\" row_spacing=\"0\">",
     "</CONTENT>", "<DECORATION shape=\"ELLIPSE\" color=\"0xff\">", "</DECORATION>", "<IMAGE background=\"x.bmp\">",
     "</IMAGE>", "<BOUNDBOX left=\"-2147483648\" top=\"0\" width=\"4294967295\" height=\"1\" z_order=\"2147483648\"/>",
     "<FONT point_size=\"9999\" font_height=\"2147483647\" alignment=\"4294967295\" face=\"\"/>",
     "<TEXT angle=\"-2147483648\" default=\"x\" curving=\"CURVED\"/>", "<MARGIN left=\"2147483647\"/>",
     "<BOUNDARY hole=\"WRAP\" edge=\"IGNORE\"/>", "<FIELD type=\"SONG\" width=\"-1\"/>", "TITLE", "ARTIST", "DATE",
     "NONE", "STRAIGHT", "CURVED", "SPIRAL", "LEFT", "CENTER", "RIGHT", "TOP", "BOTTOM", "ELLIPSE", "RECTANGLE",
     "WRAP", "IGNORE", "NUMBER", "SONG", "LENGTH", "BY_NATURE", "FRONT_LOADED", "0xffffffff", "true", "TRUE"});

const std::vector<std::string> kProjectWords = [] {
    std::vector<std::string> words = Words(
        {"<APPLICATION step=\"4\"/>", "<PRINTER default=\"x\" copy=\"99\" lightscribe_drive_index=\"-1\"/>",
         "<PROFILE printout=\"INLAY\" paper=\"x\" layout=\"Cover Bold\" background=\"\\\\.\\COM1\" stretch=\"CROP\"/>",
         "<FONT><TITLE alignment=\"-1\"/><TITLE/><TITLE/><TITLE/></FONT>",
         "<INFORMATION title=\"t\" SystemTime=\"0/0/0\"><TRACK/><X/></INFORMATION>", "<LAYOUT version=\"1.0\">",
         "</LAYOUT>", "LIGHTSCRIBE_DISC", "MINI_DISC_LABEL", "FRONT_COVER", "TILE", "18446744073709551611"});
    words.insert(words.end(), kLayoutWords.begin(), kLayoutWords.end());
    return words;
}();

} // namespace

bool MakeFuzzTargets(const std::wstring& program, const std::wstring& work, std::vector<FuzzTarget>& targets,
                     std::wstring& failure)
{
    targets.clear();
    const std::vector<FuzzSeed> projects = MakeProjectSeeds(work, failure);
    if (projects.empty())
        return false;
    std::vector<FuzzSeed> pictures = MakePictureSeeds(failure);
    if (pictures.empty())
        return false;
    targets.push_back({"project", "CQuilloryDoc::OnOpenDocument, SaveProject, CLabelLayout::Draw", FuzzInputKind::kText,
                       RunProject, projects, kProjectWords});
    targets.push_back({"layout", "CLayoutXml::ReadLayout, WriteLayout, CLabelLayout::Draw", FuzzInputKind::kText,
                       RunLayout, MakeLayoutSeeds(projects), kLayoutWords});
    targets.push_back({"paper", "CPaperTemplateManager::LoadPaper, CPaperSheet::BuildFromPaper, PaintPreview",
                       FuzzInputKind::kText, RunPaper, MakeTemplateSeeds(program, L"papers", L".qyt", 8),
                       Words({"<LABEL type=\"DISK\">", "</LABEL>", "<MATRIX top=\"0\" left=\"0\" width=\"12000\" height=\"12000\" shape=\"ELLIPSE\">",
                              "</MATRIX>", "<FOLD axis=\"VERTICAL\" offset=\"-1\"/>", "<CUT axis=\"VERTICAL\" offset=\"5\" remove=\"MORE_THAN\"/>",
                              "LANDSCAPE", "LETTER", "A3", "INLAY", "BOOKLET", "LIGHTSCRIBE_DISK", "RECTANGLE"})});
    targets.push_back({"design", "CLayoutTemplateManager::LoadLayout, CLabelLayout::LoadFromTemplate, Draw",
                       FuzzInputKind::kText, RunDesign, MakeTemplateSeeds(program, L"designs", L".qyl", 8), kLayoutWords});
    targets.push_back({"index", "CTemplateIndex BeginRead / ReadNext / EndRead (papers, designs, backgrounds)",
                       FuzzInputKind::kText, RunIndex, MakeIndexSeeds(program),
                       Words({";\r", ";\r\n", "LightScribe", "\r", ";", "ab;\r\n"})});
    targets.push_back({"handover", "CQuilloryDoc::ReadHandOverFile", FuzzInputKind::kText, RunHandOver,
                       MakeHandOverSeeds(),
                       Words({"[GENERAL]\r\n", "[HEADER]\r\nCaller=..\\..\\x\r\n", "TrackNumber=2147483647\r\n",
                              "SnapShotFilePath=\\\\.\\COM1\\x.png\r\n", "SnapShotFilePath=C:\\windows\\x.png\r\n",
                              "[TRACK.1]\r\n", "Printout=LIGHTSCRIBE_DISC\r\n", "Date=31/02/2024\r\n"})});
    targets.push_back({"m3u", "CM3UPlaylist::Load, GetFirstEntry / GetNextEntry", FuzzInputKind::kText, RunPlaylist,
                       MakePlaylistSeeds(), Words({"#EXTM3U", "#EXTINF:", "#EXTINF:-2147483648,", "\r\n", ",", "\\", "/", ":"})});
    targets.push_back({"media", "CWMMetadataReader::ReadFileInfo (our tags, the system's media stack)",
                       FuzzInputKind::kBinary, RunMedia, MakeMediaSeeds(),
                       Words({"ID3", "TIT2", "TPE1", "Xing", "Info", "VBRI", "\xFF\xFB\x90\x00", "TAG"})});
    targets.push_back({"picture", "CImageItem::Load, CPicture::Load as for backgrounds", FuzzInputKind::kBinary,
                       RunPicture, pictures, Words({"BM", "\x89PNG\r\n\x1a\n", "IHDR", "IDAT", "\xFF\xD8\xFF", "GIF89a"})});
    targets.push_back({"catalogue", "CErrorCatalogue::Lookup", FuzzInputKind::kText, RunCatalogue,
                       MakeCatalogueSeeds(program), Words({"<root>", "</root>", "<title>", "</title>", "<description>",
                                                           "\\r\\n", "<eE0AB0002>", "</eE0AB0002>"})});
    targets.push_back({"languages", "the language library's list reader (ReadListElements)", FuzzInputKind::kText,
                       RunLanguages, MakeLanguageSeeds(program),
                       Words({"<Language code=\"X\" langid=\"0xFFFFFFFF\" name=\"\" library=\"..\\..\\x.dll\"/>",
                              "<Path name=\"Help\" value=\"\\\\.\\COM1\"/>", "<Entry code=\"ENU\"/>", "&amp;", "&#"})});
    for (const FuzzTarget& target : targets) {
        if (target.seeds.empty()) {
            failure = L"no seeds for " + std::wstring(target.name, target.name + strlen(target.name));
            return false;
        }
    }
    return true;
}
