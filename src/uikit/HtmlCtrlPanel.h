// The small panel dialog that goes with the HTML control in the program's dialogs: no system
// menu, centred over its owner.
#pragma once
#include "framework/Dialog.h"

constexpr UINT IDD_PANEL_DIALOG = 228;

class CPanelDialog : public CDialog {
    DECLARE_DYNAMIC(CPanelDialog)
public:
    explicit CPanelDialog(CWnd* parent = nullptr);

    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange*) override {}
};
