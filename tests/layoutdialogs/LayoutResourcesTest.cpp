// Both language resource libraries carry the layout dialogs' templates and strings, and both
// title font resource libraries the font dialog's template.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "support/TestProcess.h"
#include "views/LayoutDialogIds.h"

namespace {

struct Library {
    HMODULE module = nullptr;
    explicit Library(const std::wstring& path) : module(LoadLibraryExW(path.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE)) {}
    ~Library()
    {
        if (module)
            FreeLibrary(module);
    }
    bool HasDialog(int id) const { return FindResourceW(module, MAKEINTRESOURCEW(id), RT_DIALOG) != nullptr; }
    std::wstring String(UINT id) const
    {
        wchar_t text[256] = {};
        LoadStringW(module, id, text, 256);
        return text;
    }
};

} // namespace

TEST(LayoutResources, EveryLanguageHasTheDialogsAndTheirTexts)
{
    for (const wchar_t* name : {L"ENUQYRes.dll", L"DEUQYRes.dll"}) {
        Library library(qytest::ProgramFolder() + name);
        ASSERT_NE(nullptr, library.module) << qytest::ToUtf8(name);
        for (int id : {IDD_FILL_MODE, IDD_GALLERY, IDD_TEXT_INPUT})
            EXPECT_TRUE(library.HasDialog(id)) << qytest::ToUtf8(name) << " template " << id;
        for (UINT id : {IDS_FILL_STRETCH, IDS_FILL_FIT, IDS_FILL_CROP, IDS_FILL_TILE, IDS_GALLERY_ONLINE_TIP})
            EXPECT_FALSE(library.String(id).empty()) << qytest::ToUtf8(name) << " string " << id;
    }
    EXPECT_EQ(L"Kacheln", Library(qytest::ProgramFolder() + L"DEUQYRes.dll").String(IDS_FILL_TILE));
}

TEST(LayoutResources, TheFontDialogTemplateIsInEachTitleFontLibrary)
{
    constexpr int kTitleFontTemplate = 100;
    for (const wchar_t* path : {L"Typorel.dll", L"Lexivane\\ENU\\TyporelRes.dll", L"Lexivane\\DEU\\TyporelRes.dll"}) {
        Library library(qytest::ProgramFolder() + path);
        ASSERT_NE(nullptr, library.module) << qytest::ToUtf8(path);
        EXPECT_TRUE(library.HasDialog(kTitleFontTemplate)) << qytest::ToUtf8(path);
    }
}
