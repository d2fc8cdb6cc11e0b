// Edits one line of text (new texts and the text of an item in the layout step).
#pragma once
#include <string>

#include "framework/Dialog.h"
#include "views/LayoutDialogIds.h"

constexpr int kTextInputMaxChars = 260;

class CTextInputDialog : public CDialog {
    DECLARE_DYNAMIC(CTextInputDialog)
public:
    explicit CTextInputDialog(CWnd* parent = nullptr);

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;

    std::wstring m_strText; // in, and after IDOK the edited text
};
