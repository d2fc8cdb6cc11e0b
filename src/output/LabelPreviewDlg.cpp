/*
 * Shows a rendered label in a dialog by way of a temporary BMP file. OnInitDialog measures the
 * picture control and calls RenderPreview, which has the session write the file and then loads it
 * into the control. m_strPreviewPath names the current file; the next rendering or the destructor
 * deletes it, so a path read earlier does not stay valid. The session is borrowed and must be
 * alive whenever a preview is rendered.
 */
#include "output/LabelPreviewDlg.h"

#include "output/LsPrintSession.h"
#include "uikit/DialogScaling.h"

IMPLEMENT_DYNAMIC(CLabelPreviewDlg, CKWTDialog)

BEGIN_MESSAGE_MAP(CLabelPreviewDlg, CKWTDialog)
    ON_COMMAND(IDC_PREVIEW_CLOSE, &CLabelPreviewDlg::OnClosePreview)
END_MESSAGE_MAP()

CLabelPreviewDlg::CLabelPreviewDlg(CLsPrintSession* session, CWnd* parent)
    : CKWTDialog(IDD_LABEL_PREVIEW, parent), m_pSession(session)
{
    if (session) {
        const LONG* params = session->GetPreviewParameters();
        for (int i = 0; i < 4; ++i)
            m_params[i] = params[i];
    }
}

CLabelPreviewDlg::~CLabelPreviewDlg()
{
    if (!m_strPreviewPath.empty())
        DeleteFileW(m_strPreviewPath.c_str());
}

BOOL CLabelPreviewDlg::OnInitDialog()
{
    CKWTDialog::OnInitDialog();
    SetDlgItemTextW(m_hWnd, IDC_PREVIEW_TEXT, L"");
    if (HWND picture = GetDlgItem(IDC_PREVIEW_PICTURE))
        m_picture.SubclassWindow(picture);
    RedrawWindow(m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    RECT rect = {};
    if (m_picture.GetSafeHwnd())
        ::GetWindowRect(m_picture.GetSafeHwnd(), &rect);
    double xFactor = 1.0, yFactor = 1.0;
    GetScaleFactors(&xFactor, &yFactor);
    const HRESULT hr = RenderPreview(ScaleCoordinate(rect.right - rect.left, xFactor),
                                     ScaleCoordinate(rect.bottom - rect.top, yFactor));
    if (FAILED(hr) && m_pSession)
        m_pSession->ShowComError(CLsComError(hr));
    return TRUE;
}

void CLabelPreviewDlg::OnClosePreview()
{
    EndDialog(IDC_PREVIEW_CLOSE);
}

HRESULT CLabelPreviewDlg::RenderPreview(int width, int height)
{
    if (!m_pSession)
        return E_POINTER;
    wchar_t folder[MAX_PATH + 1] = {};
    wchar_t file[MAX_PATH + 1] = {};
    const DWORD n = GetTempPathW(MAX_PATH + 1, folder);
    // With 0 as its number GetTempFileNameW picks an unused name and creates the empty file
    // itself.
    if (n == 0 || n > MAX_PATH || !GetTempFileNameW(folder, L"Label", 0, file))
        return HRESULT_FROM_WIN32(GetLastError());
    // Each rendering gets a file of its own; the one before is not needed any more.
    if (!m_strPreviewPath.empty())
        DeleteFileW(m_strPreviewPath.c_str());
    // Stored before the rendering, so that the file is deleted later even if the rendering fails.
    m_strPreviewPath = file;
    const HRESULT hr = m_pSession->RenderPreviewFile(file, width, height);
    try {
        // Loading is tried after a failed rendering too. A CBmpReadError does not change the
        // returned code, which is the session's.
        m_picture.Load(file);
    } catch (const CBmpReadError&) {
        // The picture stays empty.
    }
    if (m_picture.GetSafeHwnd())
        m_picture.Invalidate();
    return hr;
}
