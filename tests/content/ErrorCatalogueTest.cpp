// The error catalogues in the program folder have a title and description for every result code
// the program can show.
#include <gtest/gtest.h>

#include "base/ValueWords.h"
#include "base/XmlDocument.h"
#include "output/LightScribeManager.h"
#include "output/LightScribePages.h"
#include "project/ContentManager.h"
#include "project/LayoutTemplates.h"
#include "project/PaperTemplates.h"
#include "project/TemplateIndex.h"
#include "support/TestProcess.h"

#include <cstdio>

namespace {

// A code missing from this list is not checked, so a result code newly shown to the user needs a
// line here as well as an entry in each language's catalogue. The bare numbers are cast because a
// literal such as 0xA0000001 is unsigned and too large for the signed HRESULT.
const HRESULT kShownCodes[] = {
    // The program's own codes.
    static_cast<HRESULT>(0xA0000001), static_cast<HRESULT>(0xA0000002), QY_E_PAPER_LABEL_INDEX,
    QY_E_PAPER_TOO_MANY_LABELS, QY_E_PAPER_LABEL_KIND, QY_E_PAPER_NAME, QY_E_PAPER_ARGUMENT, QY_E_PAPER_NO_MEMORY,
    QY_E_PAPER_NO_ROOT, QY_E_PAPER_LABEL_FORM, QY_E_PAPER_SIZE, QY_E_PAPER_INDEX, static_cast<HRESULT>(0xE0AB0001),
    QY_E_XML_FILE, QY_E_XML_PARSE, QY_E_LAYOUT_ARGUMENT, QY_E_LAYOUT_NO_ROOT, QY_E_LAYOUT_FORM, QY_E_LAYOUT_CHILD,
    QY_E_LAYOUT_CONTENT, QY_E_LAYOUT_DECORATION, QY_E_LAYOUT_BOUNDBOX, QY_E_LAYOUT_FONT, QY_E_LAYOUT_TEXT,
    QY_E_LAYOUT_MARGIN, QY_E_LAYOUT_BOUNDARY, QY_E_LAYOUT_FIELD, QY_E_LAYOUT_INDEX, static_cast<HRESULT>(0xE0AC000E),
    static_cast<HRESULT>(0xE0AC000F), QY_E_CONTENT, static_cast<HRESULT>(0xE0AF0002), QY_E_TOO_MANY_STYLES,
    // LightScribe: no usable drive, the LabelFlash driver holding the drive, and the print
    // manager's media and outdated-software codes.
    QY_E_LS_NO_DRIVE, QY_E_LS_ABORTED, QY_E_LS_PREVIEW_ONLY, QY_E_LS_OVERRIDE, static_cast<HRESULT>(0xC0040208),
    static_cast<HRESULT>(0xC0040209), static_cast<HRESULT>(0xC0040220), static_cast<HRESULT>(0xC004023B),
    static_cast<HRESULT>(0xC004023C), static_cast<HRESULT>(0xC0040237), static_cast<HRESULT>(0xC0040239),
    static_cast<HRESULT>(0xC004022B), static_cast<HRESULT>(0xC004022E), static_cast<HRESULT>(0xC0040234),
    // The LabelFlash driver's own answers.
    static_cast<HRESULT>(0xEB020B01), static_cast<HRESULT>(0xEB020B02), static_cast<HRESULT>(0xEB020B03),
    static_cast<HRESULT>(0xEB020B04), static_cast<HRESULT>(0xEB020B8E),
    // Standard codes passed on unchanged.
    E_FAIL, E_INVALIDARG, E_OUTOFMEMORY, E_NOTIMPL, E_POINTER, E_ABORT, E_UNEXPECTED, E_ACCESSDENIED, E_HANDLE,
    E_NOINTERFACE, REGDB_E_CLASSNOTREG, CLASS_E_CLASSNOTAVAILABLE, CO_E_NOTINITIALIZED,
    HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND), HRESULT_FROM_WIN32(ERROR_PATH_NOT_FOUND),
    HRESULT_FROM_WIN32(ERROR_DISK_FULL), HRESULT_FROM_WIN32(ERROR_FILE_TOO_LARGE),
    HRESULT_FROM_WIN32(ERROR_SHARING_VIOLATION), HRESULT_FROM_WIN32(ERROR_CANCELLED), QY_E_XML_NUMBER_RANGE,
};

// Gives the empty string both when no node matches the path and when the node holds no text. The
// tests use this: a missing entry and an empty one fail the same expectation.
std::wstring NodeText(CXmlDocument& document, const std::wstring& path)
{
    IXMLDOMNode* node = document.SelectNode(path.c_str());
    if (!node)
        return std::wstring();
    // The buffer starts as zeros, so it still reads as an empty string if GetNodeText writes
    // nothing.
    wchar_t text[1024] = {};
    GetNodeText(node, text, 1024);
    // The reference handed out by SelectNode ends here, while the document in the caller still
    // exists.
    node->Release();
    return text;
}

} // namespace

TEST(ErrorCatalogue, EveryShownCodeHasAnEntry)
{
    // The documents and nodes are COM objects, so COM must be running on this thread first. Each
    // catalogue is declared inside the loop body and is gone before CoUninitialize.
    CoInitialize(nullptr);
    // Each language library names its own catalogue.
    for (const wchar_t* language : {L"ENU", L"DEU"}) {
        SCOPED_TRACE(qytest::ToUtf8(language));
        CXmlDocument catalogue;
        std::wstring path = qytest::ProgramFolder() + L"Lexivane\\" + language + L"\\ErrorMessage.xml";
        // Without a loaded catalogue every lookup below would fail, so the test stops here with
        // one clear message.
        ASSERT_EQ(0, catalogue.Load(path.c_str()));
        for (HRESULT code : kShownCodes) {
            wchar_t entry[32];
            // Eight upper-case digits after an "e", since an XML element name cannot begin with a
            // digit: E_FAIL, 0x80004005, becomes root/e80004005. The cast gives %X the unsigned
            // value it expects.
            swprintf(entry, 32, L"root/e%.8X", static_cast<unsigned>(code));
            SCOPED_TRACE(qytest::ToUtf8(entry));
            std::wstring title = NodeText(catalogue, std::wstring(entry) + L"/title");
            std::wstring description = NodeText(catalogue, std::wstring(entry) + L"/description");
            EXPECT_FALSE(title.empty());
            EXPECT_LT(title.size(), 256u);
            EXPECT_FALSE(description.empty());
            EXPECT_LT(description.size(), 1024u);
        }
        // Entries are found only by upper-case digits.
        EXPECT_TRUE(NodeText(catalogue, L"root/ea0aa0001/title").empty());
    }
    CoUninitialize();
}

// A catalogue copied whole from the other language would satisfy the test above; comparing exact
// titles of the same entries in both languages catches that.
TEST(ErrorCatalogue, EachLanguageHasItsOwnTexts)
{
    CoInitialize(nullptr);
    // The German copy is the translated catalogue, read with its umlauts intact.
    const struct {
        const wchar_t* language;
        // The full path of the title node, in the same upper-case form the first test prints;
        // e8007000E is E_OUTOFMEMORY.
        const wchar_t* entry;
        // The escape in the German title stands for its umlaut whatever encoding this source is
        // read in.
        const wchar_t* title;
    } cases[] = {
        {L"ENU", L"root/e8007000E/title", L"Not enough memory"},
        {L"DEU", L"root/e8007000E/title", L"Nicht gen\u00FCgend Arbeitsspeicher"},
        {L"ENU", L"root/eEB020B8E/title", L"No disc in the drive"},
        {L"DEU", L"root/eEB020B8E/title", L"Keine Disc im Laufwerk"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(qytest::ToUtf8(c.language) + " " + qytest::ToUtf8(c.entry));
        CXmlDocument catalogue;
        std::wstring path = qytest::ProgramFolder() + L"Lexivane\\" + c.language + L"\\ErrorMessage.xml";
        ASSERT_EQ(0, catalogue.Load(path.c_str()));
        // A missing entry comes back as the empty string and so fails here too.
        EXPECT_EQ(NodeText(catalogue, c.entry), c.title);
    }
    CoUninitialize();
}
