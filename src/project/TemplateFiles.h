// The two scrambled template files: each knows only its extension, which MakeFilePath adds.
#pragma once
#include "base/XmlDocument.h"

class CPaperTemplateFile : public CXmlDocument {
public:
    CPaperTemplateFile() : CXmlDocument(L".qyt") {}
};

class CLayoutTemplateFile : public CXmlDocument {
public:
    CLayoutTemplateFile() : CXmlDocument(L".qyl") {}
    virtual ~CLayoutTemplateFile() = default;
};
