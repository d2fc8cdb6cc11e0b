// The language library: which languages exist, which resource library each uses, and the named
// paths of the current language. The program folder is the folder above this library's own.
#include <windows.h>

#include <string>
#include <vector>

#include "interfaces/Lexivane.h"
#include "ListFile.h"

namespace {

// Language chosen first at start; it gives way when the lists do not offer it.
const wchar_t kDefaultLanguage[] = L"ENU";

// One offered language. The code identifies it regardless of case, langId 0 means that none was
// given, and library is relative to the program folder.
struct Language {
    std::wstring code;
    LANGID langId = 0;
    std::wstring displayName;
    std::wstring library;
};

// The value is kept as read; GetPathAt fills in the language and the folder when asked.
struct NamedPath {
    std::wstring name;
    std::wstring value;
};

// At most 259 characters go into a 260-character buffer; the caller terminates it as well.
void CopyOut(wchar_t* buffer, const std::wstring& text)
{
    if (!buffer)
        return;
    // One place is reserved for the terminator: with 260 characters of room, a text of 300 is cut
    // to 259 and the zero goes to index 259.
    const size_t count = text.size() < kLexivaneBufferChars - 1 ? text.size() : kLexivaneBufferChars - 1;
    text.copy(buffer, count);
    buffer[count] = L'\0';
}

// A missing attribute reads as empty text, so callers test only for emptiness.
std::wstring Attribute(const ListAttributes& attributes, const wchar_t* name)
{
    const auto it = attributes.find(name);
    return it == attributes.end() ? std::wstring() : it->second;
}

std::wstring ProgramFolder()
{
    HMODULE self = nullptr;
    // The address of this function identifies the library that contains it, whatever name it was
    // loaded under. The reference count is left alone, so there is no handle to free.
    GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                       reinterpret_cast<LPCWSTR>(&ProgramFolder), &self);
    wchar_t path[MAX_PATH] = {};
    const DWORD len = GetModuleFileNameW(self, path, MAX_PATH);
    if (len == 0 || len >= MAX_PATH)
        return {};
    std::wstring folder(path, len);
    // The first pass removes the file name and the second the library's own folder:
    // "C:\App\Lang\x.dll" becomes "C:\App\Lang", then "C:\App". A path with too few separators
    // gives an empty result.
    for (int up = 0; up < 2; ++up) {
        const size_t slash = folder.find_last_of(L"\\/");
        if (slash == std::wstring::npos)
            return {};
        folder.resize(slash);
    }
    return folder + L"\\";
}

// Ignores case, and a null code matches nothing.
bool SameCode(const std::wstring& a, const wchar_t* b)
{
    return b && lstrcmpiW(a.c_str(), b) == 0;
}

// Holds the lists and two language states: m_current is the selected language, while m_applied
// changes only when ApplyLanguage succeeds.
class CLexivane final : public ILexivane {
public:
    CLexivane(const wchar_t* resourceList, const wchar_t* referenceList, const wchar_t* startMenuList,
              int startWithSystemLanguage, int readLists)
        : m_programFolder(ProgramFolder())
    {
        // With readLists zero all lists stay empty, so the default code remains selected although
        // FindLanguage cannot find it.
        if (readLists) {
            if (resourceList)
                ReadLanguages(resourceList);
            if (referenceList)
                ReadPaths(referenceList);
            if (startMenuList) {
                for (const auto& e : ReadListElements(startMenuList, L"Entry"))
                    m_startMenuLanguages.push_back(Attribute(e, L"lang"));
            }
        }
        m_current = kDefaultLanguage;
        // The lists must be read before this point. The default is replaced by the first listed
        // language when it is not offered, and a matching system language then overrides both if
        // the caller asked for it.
        if (!FindLanguage(m_current.c_str()) && !m_languages.empty())
            m_current = m_languages.front().code;
        if (startWithSystemLanguage) {
            const std::wstring system = SystemLanguage();
            if (!system.empty())
                m_current = system;
        }
    }

    int GetVersion() override { return 0x0100; }

    int GetLanguageCount() override { return static_cast<int>(m_languages.size()); }

    BOOL GetAppliedLanguage(wchar_t* code) override
    {
        CopyOut(code, m_applied);
        // False until ApplyLanguage has succeeded once; the buffer then receives an empty string.
        // Selecting another language later does not change the answer.
        return !m_applied.empty();
    }

    BOOL GetLanguageAt(int index, wchar_t* code, wchar_t* displayName) override
    {
        if (index < 0 || index >= GetLanguageCount())
            return FALSE;
        CopyOut(code, m_languages[index].code);
        CopyOut(displayName, m_languages[index].displayName);
        return TRUE;
    }

    BOOL SetLanguage(const wchar_t* code) override
    {
        const Language* language = FindLanguage(code);
        if (!language)
            return FALSE;
        // Stores the spelling from the list, not the caller's: selecting "enu" when the list says
        // "ENU" gives "ENU". An unknown code leaves the selection as it was.
        m_current = language->code;
        return TRUE;
    }

    BOOL GetResourceLibraryPath(wchar_t* path) override
    {
        const Language* language = FindLanguage(m_current.c_str());
        // Fails when the selected language is not listed, names no library, or the program folder
        // could not be found. The buffer is emptied so that no old path is used.
        if (!language || language->library.empty() || m_programFolder.empty()) {
            CopyOut(path, L"");
            return FALSE;
        }
        CopyOut(path, m_programFolder + language->library);
        return TRUE;
    }

    // The buffer keeps what the caller put there when the system language is not offered.
    BOOL GetSystemLanguage(wchar_t* code) override
    {
        const std::wstring system = SystemLanguage();
        if (system.empty())
            return FALSE;
        CopyOut(code, system);
        return TRUE;
    }

    int GetPathCount() override { return static_cast<int>(m_paths.size()); }

    BOOL GetPathAt(int index, wchar_t* name, wchar_t* value) override
    {
        if (index < 0 || index >= GetPathCount())
            return FALSE;
        CopyOut(name, m_paths[index].name);
        std::wstring resolved = m_paths[index].value;
        // Replaces each marker, 7 characters long, with the selected code: "Help\$(Lang)\a.htm"
        // becomes "Help\ENU\a.htm". This happens on each call, so the paths follow SetLanguage.
        for (size_t at; (at = resolved.find(L"$(Lang)")) != std::wstring::npos;)
            resolved.replace(at, 7, m_current);
        // A drive letter with a colon or two leading backslashes marks a full path. Anything else,
        // including a single leading backslash, is put behind the program folder.
        const bool absolute = resolved.size() >= 2 && (resolved[1] == L':' || (resolved[0] == L'\\' && resolved[1] == L'\\'));
        CopyOut(value, absolute ? resolved : m_programFolder + resolved);
        return TRUE;
    }

    // Succeeds only if the selected language has a start menu entry; otherwise the language
    // applied before stays in force.
    BOOL ApplyLanguage() override
    {
        for (const auto& code : m_startMenuLanguages) {
            if (SameCode(code, m_current.c_str())) {
                m_applied = m_current;
                return TRUE;
            }
        }
        return FALSE;
    }

private:
    void ReadLanguages(const wchar_t* path)
    {
        for (const auto& e : ReadListElements(path, L"Language")) {
            Language language;
            language.code = Attribute(e, L"code");
            // Base 0 accepts decimal and 0x notation. A missing attribute gives 0, which
            // SystemLanguage skips when it compares primary languages.
            language.langId = static_cast<LANGID>(wcstoul(Attribute(e, L"langid").c_str(), nullptr, 0));
            language.displayName = Attribute(e, L"name");
            language.library = Attribute(e, L"library");
            // Entries without a code are dropped, and for a repeated code the first entry wins.
            if (language.code.empty() || FindLanguage(language.code.c_str()))
                continue;
            // Ensures that a language list shown to the user has no blank line.
            if (language.displayName.empty())
                language.displayName = language.code;
            m_languages.push_back(std::move(language));
        }
    }

    void ReadPaths(const wchar_t* path)
    {
        for (const auto& e : ReadListElements(path, L"Path")) {
            NamedPath named{Attribute(e, L"name"), Attribute(e, L"value")};
            // A path needs a name to be kept, but its value may be empty.
            if (!named.name.empty())
                m_paths.push_back(std::move(named));
        }
    }

    // The pointer leads into m_languages and would become invalid if the vector grew. The list is
    // filled only during construction, and callers copy what they need.
    const Language* FindLanguage(const wchar_t* code) const
    {
        for (const auto& language : m_languages) {
            if (SameCode(language.code, code))
                return &language;
        }
        return nullptr;
    }

    // The user interface language of the system as one of the offered codes: the exact language
    // id first, then the same primary language, then Windows' own three-letter name.
    std::wstring SystemLanguage() const
    {
        const LANGID ui = GetUserDefaultUILanguage();
        for (const auto& language : m_languages) {
            if (language.langId == ui)
                return language.code;
        }
        // The exact match is tried over the whole list first, so a near match listed earlier
        // cannot win. Here 0x0C07 (German, Austria) accepts an entry with 0x0407 (German,
        // Germany), because both have the primary language 0x07.
        for (const auto& language : m_languages) {
            if (language.langId && PRIMARYLANGID(language.langId) == PRIMARYLANGID(ui))
                return language.code;
        }
        wchar_t abbrev[16] = {};
        // Last resort for entries whose langid is missing or different: Windows' abbreviation,
        // such as ENU for US English, is compared with the codes.
        if (GetLocaleInfoW(MAKELCID(ui, SORT_DEFAULT), LOCALE_SABBREVLANGNAME, abbrev, 16) > 0) {
            if (const Language* language = FindLanguage(abbrev))
                return language->code;
        }
        return {};
    }

    // Ends with a backslash, or is empty when the folder could not be determined.
    std::wstring m_programFolder;
    std::vector<Language> m_languages;
    std::vector<NamedPath> m_paths;
    std::vector<std::wstring> m_startMenuLanguages;
    std::wstring m_current;
    std::wstring m_applied;
};

} // namespace

// The objects live as long as the process: the program never releases them.
extern "C" ILexivane* __cdecl GetLexivane(const wchar_t* resourceList,
                                                                 const wchar_t* referenceList,
                                                                 const wchar_t* startMenuList,
                                                                 int startWithSystemLanguage, int readLists)
{
    // Each call reads the lists again and returns a separate object, so a language selected on one
    // is not seen by another.
    return new CLexivane(resourceList, referenceList, startMenuList, startWithSystemLanguage, readLists);
}
