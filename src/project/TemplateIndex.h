// Per-kind index files of the content folders (papers ".qyi", designs ".qyx", backgrounds ".qyb").
#pragma once
#include <windows.h>

#include <string>
#include <vector>

#include "base/ValueWords.h"

// Kinds of label that paper templates and index files know; the word names the index files.
enum PaperLabelKind : int {
    kPaperKindNone = 0,
    kPaperKindBooklet = 1,
    kPaperKindDisk = 2,
    kPaperKindMiniDisk = 3,
    kPaperKindInlay = 4,
    kPaperKindWalletDisk = 5,
    kPaperKindSpine = 6,
    kPaperKindCoverOrInside = 7,
    kPaperKindLightScribeDisk = 8,
    kPaperKindOther = 9,
    kPaperKindCover = 10,
    kPaperKindInside = 11,
};
extern const EnumNameEntry g_paperLabelKindNames[];

constexpr HRESULT QY_E_PAPER_INDEX = MakeQyResult(0xA0, kCompPaperTemplates, 0x0A);   // 0xA0AA000A
constexpr HRESULT QY_E_LAYOUT_INDEX = MakeQyResult(0xE0, kCompLayoutTemplates, 0x0D); // 0xE0AC000D

constexpr int kIndexSubDesigns = 0;
constexpr int kIndexSubBackgrounds = 1;

// Reads one index file at a time: BeginRead, ReadNext up to count times, EndRead. Only one index
// may be open in the whole process.
class CTemplateIndex {
public:
    // templateType 1: paper templates, 0: layout templates.
    explicit CTemplateIndex(int templateType);
    CTemplateIndex(const CTemplateIndex&) = delete;
    CTemplateIndex& operator=(const CTemplateIndex&) = delete;
    virtual ~CTemplateIndex() = 0;

    HRESULT GetIndexFilePath(int kind, const wchar_t* folder, wchar_t* buffer, BOOL temp, int sub) const;
    HRESULT BeginRead(const wchar_t* folder, int kind, unsigned* count, int sub, BOOL hideLightScribe);
    // buffer holds 260 characters.
    HRESULT ReadNext(wchar_t* buffer);
    HRESULT EndRead();

    // The whole list in one call; the index is closed again on every path.
    HRESULT ReadAllNames(const wchar_t* folder, int kind, int sub, BOOL hideLightScribe,
        std::vector<std::wstring>& names);

    BOOL IsOpen() const { return m_next >= 0; }
    // Position of "LightScribe" in the last DISK paper list read, -1 when none.
    int GetLightScribePaper() const { return m_lightScribePaper; }
    int GetTemplateType() const { return m_templateType; }
    HRESULT GetFailureCode() const { return m_templateType == 1 ? QY_E_PAPER_INDEX : QY_E_LAYOUT_INDEX; }

    static BOOL IsAnyIndexOpen();
    // A name that may be joined to a content folder: not empty, no separator, no "..".
    static BOOL IsSafeTemplateName(const wchar_t* name);

protected:
    int m_lightScribePaper = -1;
    int m_templateType;
    std::vector<std::wstring> m_names;
    unsigned m_count = 0;
    int m_next = -1;
};

// Ends the index on every way out of a scope that began it.
class CTemplateIndexReadScope {
public:
    explicit CTemplateIndexReadScope(CTemplateIndex& index) : m_index(index) {}
    CTemplateIndexReadScope(const CTemplateIndexReadScope&) = delete;
    CTemplateIndexReadScope& operator=(const CTemplateIndexReadScope&) = delete;
    ~CTemplateIndexReadScope()
    {
        if (m_index.IsOpen())
            m_index.EndRead();
    }

private:
    CTemplateIndex& m_index;
};

// Reading helpers shared by the paper and layout template readers.
struct IXMLDOMNode;
class CXmlDocument;

// Holds one node reference handed out by the XML layer and releases it.
class CTemplateNode {
public:
    explicit CTemplateNode(IXMLDOMNode* node = nullptr) : m_node(node) {}
    ~CTemplateNode() { Reset(nullptr); }
    CTemplateNode(const CTemplateNode&) = delete;
    CTemplateNode& operator=(const CTemplateNode&) = delete;
    void Reset(IXMLDOMNode* node);
    IXMLDOMNode* Get() const { return m_node; }
    explicit operator bool() const { return m_node != nullptr; }

private:
    IXMLDOMNode* m_node;
};

// Element children only: comments and other nodes carry no template data. Null at the end.
IXMLDOMNode* TemplateFirstChildElement(IXMLDOMNode* node);
IXMLDOMNode* TemplateNextSiblingElement(IXMLDOMNode* node);

// Makes the node's attributes current for the scope.
class CTemplateAttributes {
public:
    CTemplateAttributes(CXmlDocument& file, IXMLDOMNode* node);
    ~CTemplateAttributes();
    CTemplateAttributes(const CTemplateAttributes&) = delete;
    CTemplateAttributes& operator=(const CTemplateAttributes&) = delete;
    HRESULT Result() const { return m_result; }

private:
    CXmlDocument& m_file;
    HRESULT m_result;
};

// The node's attributes read one after another; the first failure stops the reading and its code
// is the result.
class CTemplateAttributeReader {
public:
    CTemplateAttributeReader(CXmlDocument& file, IXMLDOMNode* node)
        : m_scope(file, node), m_file(file), m_result(m_scope.Result())
    {
    }
    CTemplateAttributeReader& Number(const wchar_t* name, int* value);
    CTemplateAttributeReader& Word(const wchar_t* name, const EnumNameEntry* table, LONG defaultValue, int* value);
    CTemplateAttributeReader& Bool(const wchar_t* name, BOOL* value);
    // Any other reading, done only while nothing has failed.
    template <class Read>
    CTemplateAttributeReader& Then(Read read)
    {
        if (SUCCEEDED(m_result))
            m_result = read();
        return *this;
    }
    HRESULT Result() const { return m_result; }

private:
    CTemplateAttributes m_scope;
    CXmlDocument& m_file;
    HRESULT m_result;
};

// A decimal of up to 64 bits of which the low 32 are kept, so unsigned forms of negative values
// read back as those values.
HRESULT ReadTemplateNumber(CXmlDocument& file, const wchar_t* name, int* value);
// A word through a table; a word without a row gives defaultValue, a missing one fails with 0.
HRESULT ReadTemplateWord(CXmlDocument& file, const wchar_t* name, const EnumNameEntry* table, LONG defaultValue, int* value);
