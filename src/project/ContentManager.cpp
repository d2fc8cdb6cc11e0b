/*
 * Keeps the names of the papers, designs and backgrounds that suit the current kind of label, and
 * loads the chosen one into the sheet or the label. Init stores the linked objects and fills the
 * lists; a change of kind reads them again through Reload. Papers and designs are chosen by list
 * index, or by -1 for the name remembered in the document. Backgrounds are handled by path
 * instead, since they may also come from a folder of downloaded pictures.
 */
#include "project/ContentManager.h"

#include <shlobj.h>
#include <shlwapi.h>

#include <cwchar>

#include "base/FilePaths.h"
#include "base/SystemHelpers.h"
#include "engine/LabelLayout.h"
#include "project/LayoutTemplates.h"
#include "project/PaperSheet.h"
#include "project/PaperTemplates.h"
#include "project/QuilloryDoc.h"
#include "project/TemplateIndex.h"

namespace {

constexpr UINT kPlainPaperStringId = 31292;
// Tells ReadIndex which list to read, and so which manager and folder to use.
enum IndexList { kListPapers, kListDesigns, kListBackgrounds };

struct KindPair {
    int labelKind;
    int paperKind;
};
// Both burnable disc kinds share one paper kind. The last row ends the search and is also the
// answer for an unknown label kind.
const KindPair kKindMap[] = {
    {kFrontCover, kPaperKindCover}, {kRearCover, kPaperKindInside}, {kDiscLabel, kPaperKindDisk},
    {kMiniDiscLabel, kPaperKindMiniDisk}, {kInlay, kPaperKindInlay}, {kLightScribeDisc, kPaperKindLightScribeDisk},
    {kLabelFlashDisc, kPaperKindLightScribeDisk}, {999, 999}};

BOOL IsDiscPaperKind(int kind)
{
    return kind == kPaperKindDisk || kind == kPaperKindMiniDisk || kind == kPaperKindLightScribeDisk;
}

// Returns an empty string when the path cannot be resolved or needs MAX_PATH characters or more;
// GetFullPathNameW then reports the size it needs instead of filling the buffer.
std::wstring FullPath(const std::wstring& path)
{
    wchar_t buffer[MAX_PATH];
    DWORD length = GetFullPathNameW(path.c_str(), MAX_PATH, buffer, nullptr);
    std::wstring full = (length > 0 && length < MAX_PATH) ? std::wstring(buffer, length) : std::wstring();
    // Trailing separators go, so that two spellings of a folder compare equal. Three characters
    // are kept because "C:\" without its backslash means something else.
    while (full.size() > 3 && (full.back() == L'\\' || full.back() == L'/'))
        full.pop_back();
    return full;
}

std::wstring FileNameOf(const std::wstring& path)
{
    size_t slash = path.find_last_of(L"\\/");
    return slash == std::wstring::npos ? path : path.substr(slash + 1);
}

std::wstring FolderOf(const std::wstring& path)
{
    size_t slash = path.find_last_of(L"\\/");
    return slash == std::wstring::npos ? std::wstring() : path.substr(0, slash);
}

// Cuts at the last dot only: "Waves.v2.jpg" becomes "Waves.v2".
std::wstring WithoutExtension(const std::wstring& name)
{
    size_t dot = name.find_last_of(L'.');
    return dot == std::wstring::npos ? name : name.substr(0, dot);
}

BOOL HasJpgExtension(const wchar_t* name)
{
    // The length test comes first, as a shorter name would put the pointer before its start. Case
    // is ignored, and ".jpeg" does not match.
    size_t length = wcslen(name);
    return length >= 4 && _wcsicmp(name + length - 4, L".jpg") == 0;
}

} // namespace

CContentManager::CContentManager() = default;

CContentManager::~CContentManager() = default;

// An unknown kind gives 999, which SetLabelKind then submits to CheckLabelKind like any other.
int CContentManager::MapLabelKind(int labelKind)
{
    const KindPair* row = kKindMap;
    for (; row->labelKind != 999; ++row) {
        if (row->labelKind == labelKind)
            return row->paperKind;
    }
    return row->paperKind;
}

// The name is appended without a separator, so the data folder's path has to end in one.
std::wstring CContentManager::GetContentFolder(const wchar_t* name)
{
    return GetDataFolder() + name;
}

// The document is not among the links: Init accepts a null one, and the remembered names are then
// left as they were.
BOOL CContentManager::HasLinks() const
{
    return m_paperManager && m_layoutManager && m_paperSheet && m_labelLayout;
}

HRESULT CContentManager::Init(CPaperTemplateManager* paperManager, CLayoutTemplateManager* layoutManager,
    CPaperSheet* paperSheet, CLabelLayout* labelLayout, CQuilloryDoc* document)
{
    m_paperManager = paperManager;
    m_layoutManager = layoutManager;
    m_paperSheet = paperSheet;
    m_labelLayout = labelLayout;
    m_document = document;
    // These are pointers into the document's buffers, not copies. SelectDesign and
    // RefreshBackground write through them, so the document must outlive their use.
    if (document)
        m_choices = ContentChoices{document->m_szPaperName, document->m_szDesignName, document->m_szBackgroundName};
    m_papers.clear();
    m_designs.clear();
    m_labelKind = kPaperKindDisk;
    HRESULT hr = Reload();
    if (SUCCEEDED(hr))
        m_initialised = TRUE;
    return hr;
}

HRESULT CContentManager::SetLabelType(int labelKind)
{
    return SetLabelKind(MapLabelKind(labelKind));
}

HRESULT CContentManager::SetLabelKind(int kind)
{
    if (!HasLinks())
        return QY_E_CONTENT;
    // Checked before it is stored, so a refused kind leaves the current kind and its lists
    // untouched.
    HRESULT hr = m_paperManager->CheckLabelKind(kind);
    if (FAILED(hr))
        return hr;
    m_labelKind = kind;
    return Reload();
}

HRESULT CContentManager::ReadIndex(int which, int kind, std::vector<std::wstring>& names)
{
    // Both managers are template indexes, so after the different Begin calls one loop can read
    // either.
    CTemplateIndex* index = which == kListPapers ? static_cast<CTemplateIndex*>(m_paperManager) : m_layoutManager;
    unsigned count = 0;
    HRESULT hr;
    if (which == kListPapers)
        hr = m_paperManager->BeginReadPapers(GetContentFolder(L"papers").c_str(), kind, &count);
    else if (which == kListDesigns)
        hr = m_layoutManager->BeginReadDesigns(GetContentFolder(L"designs").c_str(), kind, &count);
    else
        hr = m_layoutManager->BeginReadBackgrounds(GetContentFolder(L"backgrounds").c_str(), kind, &count);
    if (FAILED(hr))
        return hr;
    CTemplateIndexReadScope scope(*index);
    wchar_t name[260];
    for (unsigned i = 0; i < count; ++i) {
        // A failed read ends the loop early. The names read so far stay in the list, and the
        // result comes from EndRead.
        if (FAILED(index->ReadNext(name)))
            break;
        names.push_back(name);
    }
    return index->EndRead();
}

// Reads papers, then designs, then backgrounds, and stops at the first failure, which leaves the
// lists after it empty.
HRESULT CContentManager::Reload()
{
    if (!HasLinks())
        return QY_E_CONTENT;
    // A kind whose content is missing must not go on offering the previous kind's lists.
    m_papers.clear();
    m_designs.clear();
    m_backgrounds.clear();
    // The old number would point into a list that no longer exists.
    m_selectedDesign = -1;
    // Front covers and insides share their papers, so these are read under a combined kind;
    // designs and backgrounds still use the exact one.
    const int paperKind = (m_labelKind == kPaperKindCover || m_labelKind == kPaperKindInside) ? kPaperKindCoverOrInside : m_labelKind;
    HRESULT hr = ReadIndex(kListPapers, paperKind, m_papers);
    if (FAILED(hr))
        return hr;
    hr = ReadIndex(kListDesigns, m_labelKind, m_designs);
    if (FAILED(hr))
        return hr;
    return ReadIndex(kListBackgrounds, m_labelKind, m_backgrounds);
}

HRESULT CContentManager::GetDesignNames(std::vector<std::wstring>& names) const
{
    // An empty list is an error, and the caller's vector then keeps its contents.
    if (m_designs.empty())
        return QY_E_CONTENT;
    names = m_designs;
    return 0;
}

HRESULT CContentManager::FillPaperCombo(HWND combo)
{
    // Remembered even when the list is empty or the handle is null, because SelectPaper later sets
    // the selection through it.
    m_paperCombo = combo;
    if (m_papers.empty())
        return QY_E_CONTENT;
    if (combo) {
        SendMessageW(combo, CB_RESETCONTENT, 0, 0);
        const std::wstring plain = LoadStringFromResource(kPlainPaperStringId);
        for (const std::wstring& name : m_papers) {
            std::wstring shown = name;
            // Only the displayed text is replaced: a name with "Plain" and "A4" shows the resource
            // text followed by " (A4)". m_papers keeps the stored name that LoadPaper needs.
            if (name.find(L"Plain") != std::wstring::npos) {
                shown = plain;
                if (name.find(L"A4") != std::wstring::npos)
                    shown += L" (A4)";
                else if (name.find(L"Letter") != std::wstring::npos)
                    shown += L" (Letter)";
            }
            SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(shown.c_str()));
        }
    }
    return SelectPaper(-1);
}

// Loads a paper and carries it through to the label. Index -1 looks for the remembered name and
// falls back to the first paper.
HRESULT CContentManager::SelectPaper(int index)
{
    if (!HasLinks() || m_papers.empty())
        return QY_E_CONTENT;
    if (index == -1) {
        if (m_choices.paperName) {
            for (size_t i = 0; i < m_papers.size(); ++i) {
                if (m_papers[i] == m_choices.paperName) {
                    index = static_cast<int>(i);
                    break;
                }
            }
        }
        if (index < 0) {
            if (m_paperCombo)
                SendMessageW(m_paperCombo, CB_SETCURSEL, 0, 0);
            index = 0;
        }
    }
    // Catches numbers passed in by the caller, such as -2 or one beyond the end; the fallback
    // above always yields a valid index.
    if (index < 0 || static_cast<size_t>(index) >= m_papers.size())
        return QY_E_CONTENT;
    // The order matters: the sheet is built from the paper just loaded, and the disc geometry is
    // updated after that. The first failure stops the chain.
    HRESULT hr = m_paperManager->LoadPaper(m_papers[static_cast<size_t>(index)].c_str(),
        GetContentFolder(L"papers").c_str(), nullptr, nullptr);
    if (FAILED(hr))
        return hr;
    hr = m_paperSheet->BuildFromPaper();
    if (FAILED(hr))
        return hr;
    return m_labelLayout->UpdateDiscGeometry();
}

HRESULT CContentManager::SelectDesign(int index)
{
    if (!HasLinks() || m_designs.empty())
        return QY_E_CONTENT;
    if (index == -1) {
        // The first design is the default and stays so when the remembered name is missing from
        // this kind's list.
        index = 0;
        if (m_choices.designName) {
            for (size_t i = 0; i < m_designs.size(); ++i) {
                if (m_designs[i] == m_choices.designName) {
                    index = static_cast<int>(i);
                    break;
                }
            }
        }
    }
    if (index < 0 || static_cast<size_t>(index) >= m_designs.size())
        return QY_E_CONTENT;
    const std::wstring& name = m_designs[static_cast<size_t>(index)];
    HRESULT hr = m_layoutManager->LoadLayout(name.c_str(), GetContentFolder(L"designs").c_str(), nullptr);
    if (FAILED(hr))
        return hr;
    m_selectedDesign = index;
    if (m_choices.designName) {
        // The buffer must hold 260 characters. It is zeroed first and takes at most 259, so the
        // name stays terminated even when it is cut.
        wmemset(m_choices.designName, 0, 260);
        wcsncpy(m_choices.designName, name.c_str(), 259);
    }
    // The template goes onto the label only until this has succeeded once. Later calls load the
    // layout and remember its name, but leave the label's contents alone.
    if (!m_designApplied) {
        hr = m_labelLayout->LoadFromTemplate();
        if (SUCCEEDED(hr))
            m_designApplied = TRUE;
    }
    return hr;
}

// Puts the fixed entries first and the downloaded pictures after them, so a caller can tell them
// apart by position.
HRESULT CContentManager::GetBackgroundList(std::vector<std::wstring>& paths, int* fixedCount)
{
    if (m_backgrounds.empty())
        return QY_E_CONTENT;
    paths.clear();
    const std::wstring folder = GetContentFolder(L"backgrounds");
    const BOOL disc = IsDiscPaperKind(m_labelKind);
    if (disc)
        paths.push_back(folder + L"\\Scenara_Download.jpg");
    paths.push_back(std::wstring());
    for (const std::wstring& name : m_backgrounds)
        paths.push_back(folder + L"\\" + name);
    // Counted before the downloads are added. Five backgrounds give 7 for a disc kind, which has
    // two entries in front, and 6 for any other.
    if (fixedCount)
        *fixedCount = static_cast<int>(paths.size());
    std::wstring download;
    // A missing download folder is no error; the list then ends with the fixed entries.
    if (disc && SUCCEEDED(GetDownloadFolder(download)))
        CollectJpegFiles((download + L"\\Downloaded Effects\\Disc Backgrounds").c_str(), paths);
    return 0;
}

HRESULT CContentManager::ApplyBackground(const wchar_t* path)
{
    if (!m_labelLayout)
        return E_FAIL;
    if (!path) {
        m_labelLayout->ClearBackground();
        // Also a success code, but different from the 0 for a loaded picture, so a caller can tell
        // clearing from loading.
        return 1;
    }
    return m_labelLayout->LoadBackgroundImage(path, nullptr) ? 0 : E_FAIL;
}

// Brings the remembered background in line with the current kind. The return value is 0 in any
// case; whether a picture was applied is told through the pointer, which may be null.
HRESULT CContentManager::RefreshBackground(int* applied)
{
    int result = 0;
    wchar_t* current = m_choices.backgroundName;
    if (current && current[0]) {
        const std::wstring folder = GetContentFolder(L"backgrounds");
        std::wstring path = current;
        const std::wstring fileName = FileNameOf(path);
        BOOL matched = FALSE;
        // Only a shipped picture of another kind is swapped for this kind's one; a picture of the
        // user's own stays what it is.
        if (_wcsicmp(FullPath(FolderOf(path)).c_str(), FullPath(folder).c_str()) == 0) {
            const std::wstring title = WithoutExtension(fileName);
            const size_t underscore = title.find_last_of(L'_');
            // A title needs something before its last underscore to be swapped. With
            // "Disc_Waves.jpg" remembered and "Inlay_Waves.jpg" in the list, both end in "Waves"
            // and the second takes over.
            if (underscore != std::wstring::npos && underscore > 0) {
                const std::wstring suffix = title.substr(underscore + 1);
                for (const std::wstring& name : m_backgrounds) {
                    const std::wstring other = WithoutExtension(name);
                    const size_t mark = other.find_last_of(L'_');
                    // A listed name without an underscore is compared by its whole title.
                    const std::wstring otherSuffix = mark == std::wstring::npos ? other : other.substr(mark + 1);
                    if (_wcsicmp(otherSuffix.c_str(), suffix.c_str()) == 0) {
                        path = folder + L"\\" + name;
                        // The buffer can be cleared here because path and fileName hold their own
                        // copies.
                        wmemset(current, 0, 260);
                        wcsncpy(current, path.c_str(), 259);
                        matched = TRUE;
                        break;
                    }
                }
            }
        }
        // Without a swap, the picture counts as listed when its bare file name is in this kind's
        // list; here, unlike above, case matters.
        BOOL listed = matched;
        for (size_t i = 0; !listed && i < m_backgrounds.size(); ++i)
            listed = m_backgrounds[i] == fileName;
        // Reported as applied only when the picture really went onto the label.
        if (listed && IsExistingFile(path.c_str()) && SUCCEEDED(ApplyBackground(path.c_str())))
            result = 1;
    }
    if (applied)
        *applied = result;
    return 0;
}

// Walks a folder tree depth first. The counter is passed by reference, so the limit holds for the
// whole tree and not for each folder.
void CContentManager::CollectJpegFilesIn(const std::wstring& folder, int depth, std::vector<std::wstring>& paths, size_t& taken)
{
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW((folder + L"\\*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE)
        return;
    do {
        // Leaves by break, not return, so that FindClose still runs.
        if (taken >= kMaxCollectedPictures)
            break;
        // In a do loop, continue goes to the condition, so the search still moves on to the next
        // entry.
        if (wcscmp(found.cFileName, L".") == 0 || wcscmp(found.cFileName, L"..") == 0)
            continue;
        // Junctions and links could lead anywhere, also back into this folder.
        if (found.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT)
            continue;
        const std::wstring path = folder + L"\\" + found.cFileName;
        if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
            // The root has depth 0. Folders at the maximum depth are still read, but not their
            // subfolders.
            if (depth < kMaxPictureFolderDepth)
                CollectJpegFilesIn(path, depth + 1, paths, taken);
        } else if (HasJpgExtension(found.cFileName)) {
            paths.push_back(path);
            ++taken;
        }
    } while (FindNextFileW(search, &found));
    FindClose(search);
}

// Only a null folder is an error. A missing folder, a file or a link counts as an empty one and
// returns 0.
HRESULT CContentManager::CollectJpegFiles(const wchar_t* folder, std::vector<std::wstring>& paths)
{
    if (!folder)
        return E_FAIL;
    std::wstring root = folder;
    while (root.size() > 3 && (root.back() == L'\\' || root.back() == L'/'))
        root.pop_back();
    // The root is tested here because the walk tests only the entries it finds inside a folder.
    const DWORD attributes = GetFileAttributesW(root.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_DIRECTORY) ||
        (attributes & FILE_ATTRIBUTE_REPARSE_POINT))
        return 0;
    size_t taken = 0;
    CollectJpegFilesIn(root, 0, paths, taken);
    return 0;
}

// Accepts only the download folder or one below it. The conditions run from left to right, so
// GetDownloadFolder has filled its path before the comparison reads it.
HRESULT CContentManager::CollectDownloadedPictures(const wchar_t* folder, std::vector<std::wstring>& paths)
{
    std::wstring download;
    if (!folder || !IsPlainFolderPath(folder) || FAILED(GetDownloadFolder(download)) || !IsPathSameOrBelow(folder, download.c_str()))
        return E_FAIL;
    return CollectJpegFiles(FullPath(folder).c_str(), paths);
}

// Tries a folder beside the shared documents first, then one inside the user's own documents.
HRESULT CContentManager::GetDownloadFolder(std::wstring& folder)
{
    folder.clear();
    wchar_t path[MAX_PATH] = {};
    if (SUCCEEDED(SHGetFolderPathW(nullptr, CSIDL_COMMON_DOCUMENTS | CSIDL_FLAG_CREATE, nullptr, SHGFP_TYPE_CURRENT, path))) {
        // A trailing backslash has to go first, or PathRemoveFileSpecW would remove only that.
        // "C:\Users\Public\Documents" is cut to "C:\Users\Public".
        PathRemoveBackslashW(path);
        PathRemoveFileSpecW(path);
        folder = std::wstring(path) + L"\\Vantorel";
    }
    // Any result other than 0 from the write check leads to the user's folder.
    if (folder.empty() || IsFolderWritable(folder.c_str()) != 0) {
        folder.clear();
        if (SUCCEEDED(SHGetFolderPathW(nullptr, CSIDL_PERSONAL | CSIDL_FLAG_CREATE, nullptr, SHGFP_TYPE_CURRENT, path))) {
            PathRemoveBackslashW(path);
            folder = std::wstring(path) + L"\\Vantorel";
        }
    }
    // The chosen folder must already exist. On failure the string may still hold a path, so
    // callers go by the result.
    return !folder.empty() && IsExistingFolder(folder.c_str()) ? 0 : E_FAIL;
}
