// The preview of the burnt LightScribe label, rendered by the print manager into a temporary
// BMP file and shown in the picture control.
#pragma once
#include <string>

#include "output/DibStatic.h"
#include "uikit/KWTDialog.h"

class CLsPrintSession;

constexpr UINT IDD_LABEL_PREVIEW = 231;
constexpr UINT IDC_PREVIEW_TEXT = 1069;
constexpr UINT IDC_PREVIEW_PICTURE = 1068;
// The command that ends the preview with its own id as the result.
constexpr UINT IDC_PREVIEW_CLOSE = 232;

class CLabelPreviewDlg : public CKWTDialog {
    DECLARE_DYNAMIC(CLabelPreviewDlg)
public:
    CLabelPreviewDlg(CLsPrintSession* session, CWnd* parent);
    ~CLabelPreviewDlg() override;

    BOOL OnInitDialog() override;
    // Renders the preview at the size into a new temporary file and loads it into the picture;
    // the code of a failed rendering.
    HRESULT RenderPreview(int width, int height);
    const std::wstring& GetPreviewPath() const { return m_strPreviewPath; }
    CDibStatic& GetPicture() { return m_picture; }

protected:
    void OnClosePreview();

private:
    CDibStatic m_picture;
    LONG m_params[4] = {};
    std::wstring m_strPreviewPath;
    CLsPrintSession* m_pSession;

    DECLARE_MESSAGE_MAP()
};
