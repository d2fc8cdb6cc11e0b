// The about box (dialog 115): program version, build number, and the update checker's promotion
// banner or, without one, a built-in banner picture.
#pragma once
#include <windows.h>

#include <objidl.h>
#include <gdiplus.h>

#include <memory>
#include <string>

#include "framework/Dialog.h"
#include "uikit/ColorEdit.h"
#include "uikit/SkinButton.h"
#include "uikit/StyledStatic.h"

class CUpgradeChecker;

class CAboutDlg : public CDialog {
    DECLARE_DYNAMIC(CAboutDlg)
public:
    // checker: whose promotion banner to show (null: the application's).
    explicit CAboutDlg(CWnd* parent = nullptr, CUpgradeChecker* checker = nullptr);
    ~CAboutDlg() override;

    BOOL OnInitDialog() override;

    // The static's own text, " v" and the four parts of a "FileVersion" text, each up to the next
    // "." or ",", joined with ".".
    static std::wstring MakeVersionLine(const std::wstring& ownText, const std::wstring& fileVersion);

    // The promotion banner address the pane shows; empty when the built-in picture is shown.
    const std::wstring& GetBannerAddress() const { return m_strBanner; }
    BOOL HasBuiltInBanner() const { return m_pBannerPicture != nullptr; }

protected:
    bool OnPaint(WPARAM wp, LPARAM lp, LRESULT& result);

private:
    BOOL IsHighDpi() const;
    std::unique_ptr<Gdiplus::Bitmap> LoadSkinPicture(const wchar_t* relative) const;

    CUpgradeChecker* m_pChecker;
    std::unique_ptr<Gdiplus::Bitmap> m_pBackground; // 32 bits per pixel
    std::unique_ptr<Gdiplus::Bitmap> m_pBannerPicture; // only while there is no promotion banner
    std::wstring m_strBanner;
    CStyledStatic m_stcVersion;
    CStyledStatic m_stcBuild;
    CStyledStatic m_stcCopyright;
    CStyledStatic m_stcLink;
    CColorEdit m_edtInfo;
    CImageButton m_btnOK;

    DECLARE_MESSAGE_MAP()
};
