// The small modeless window that counts the copies of a paper print.
#pragma once
#include "uikit/KWTDialog.h"

constexpr UINT kPrintProgressTemplate = 187;
constexpr int kPrintProgressBarId = 1067;

class CPrintProgressDlg : public CKWTDialog {
public:
    explicit CPrintProgressDlg(CWnd* parent = nullptr);
    ~CPrintProgressDlg() override;

    // Creates the modeless window; FALSE when the template cannot be made into one.
    BOOL CreateModeless();
    // Each returns FALSE and does nothing while there is no window.
    BOOL Start(int count);
    BOOL Step();
    BOOL Hide();

    int GetPosition() const { return m_position; }
    int GetRange() const { return m_range; }

private:
    CWnd* m_parentWnd;
    int m_position = 0;
    int m_range = 0;
};
