// The document manager of the program: prompts with the program's file dialog, a one-shot dialog
// title and the ".qyp" extension rule.
#pragma once
#include "framework/DocManager.h"

#include <memory>
#include <string>

class CFileDialogEx;

class CDocManagerEx : public CDocManager {
    DECLARE_DYNCREATE(CDocManagerEx)
public:
    CDocManagerEx() = default;

    BOOL DoPromptFileName(std::wstring& fileName, UINT titleId, DWORD flags, BOOL openDialog,
                          CDocTemplate* tmpl) override;
    void OnFileOpen() override;
    virtual std::unique_ptr<CFileDialogEx> CreateFileDialog(BOOL openDialog);

    // "Title" sets the title of the next file dialog (0); any other key is ignored (nonzero).
    int SetValue(const wchar_t* key, const wchar_t* value);
    const std::wstring& GetNextTitle() const { return m_strNextTitle; }

protected:
    std::wstring m_strNextTitle;
};
