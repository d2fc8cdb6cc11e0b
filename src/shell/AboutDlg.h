// The about box (dialog 115). Without its shape bitmap in the resource library it shows its
// caption and designed size only; the version, build and banner parts come with the rest of it.
#pragma once
#include "framework/Dialog.h"

class CAboutDlg : public CDialog {
    DECLARE_DYNAMIC(CAboutDlg)
public:
    explicit CAboutDlg(CWnd* parent = nullptr);
    BOOL OnInitDialog() override;
};
