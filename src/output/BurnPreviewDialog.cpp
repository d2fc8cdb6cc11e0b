/*
 * Shows a bitmap centred on white in a dialog whose height is fitted to a fixed picture area and
 * the OK button. The dialog carries the handle until OnInitDialog passes it to the picture
 * control, which measures it once and draws it on each WM_PAINT. The bitmap is neither copied nor
 * freed here, so it must outlive the window.
 */
#include "output/BurnPreviewDialog.h"

#include "base/Scoped.h"
#include "output/BurnWizardIds.h"

IMPLEMENT_DYNAMIC(CPictureStatic, CWnd)

BEGIN_MESSAGE_MAP(CPictureStatic, CWnd)
    ON_MESSAGE(WM_PAINT, &CPictureStatic::OnPaint)
    ON_MESSAGE(WM_ERASEBKGND, &CPictureStatic::OnEraseBkgnd)
END_MESSAGE_MAP()

void CPictureStatic::SetBitmap(HBITMAP bitmap)
{
    m_hBitmap = bitmap;
    BITMAP bm = {};
    if (bitmap && GetObjectW(bitmap, sizeof(bm), &bm)) {
        m_nWidth = bm.bmWidth;
        m_nHeight = bm.bmHeight;
    } else {
        // With zero extents OnPaint copies no pixels, so a null or unreadable handle leaves a
        // plain white control.
        m_nWidth = m_nHeight = 0;
    }
    if (m_hWnd)
        Invalidate();
}

bool CPictureStatic::OnEraseBkgnd(WPARAM, LPARAM, LRESULT& result)
{
    // The paint covers the whole client.
    result = TRUE;
    return true;
}

bool CPictureStatic::OnPaint(WPARAM, LPARAM, LRESULT& result)
{
    CScopedPaintDC paint(m_hWnd);
    result = 0;
    RECT client;
    ::GetClientRect(m_hWnd, &client);
    FillRect(paint, &client, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    if (!m_hBitmap)
        return true;
    CScopedMemDC memory(CreateCompatibleDC(paint));
    if (!memory)
        return true;
    CScopedSelect select(memory, m_hBitmap);
    // A 300 pixel wide bitmap in a 400 pixel client starts at x = 50; a larger one gets a negative
    // origin and loses its edges evenly on both sides.
    BitBlt(paint, (client.right - m_nWidth) / 2, (client.bottom - m_nHeight) / 2, m_nWidth, m_nHeight, memory, 0,
           0, SRCCOPY);
    return true;
}

IMPLEMENT_DYNAMIC(CBurnPreviewDialog, CKWTDialog)

CBurnPreviewDialog::CBurnPreviewDialog(HBITMAP bitmap, CWnd* parent)
    : CKWTDialog(IDD_BURN_PREVIEW, parent), m_hBitmap(bitmap)
{
}

void CBurnPreviewDialog::DoDataExchange(CDataExchange* dx)
{
    DDX_Control(dx, IDC_BURN_PREVIEW_PICTURE, m_picture);
    DDX_Control(dx, IDOK, m_btnOk);
}

BOOL CBurnPreviewDialog::OnInitDialog()
{
    CKWTDialog::OnInitDialog();
    m_picture.SetBitmap(m_hBitmap);
    LayOut();
    return TRUE;
}

void CBurnPreviewDialog::LayOut()
{
    if (HWND text = GetDlgItem(IDC_BURN_PREVIEW_TEXT))
        ::ShowWindow(text, SW_HIDE);
    RECT client;
    GetClientRect(&client);
    if (m_picture.m_hWnd)
        m_picture.MoveWindow(12, 12, client.right - 24, 370);
    int buttonHeight = 0;
    if (m_btnOk.m_hWnd) {
        RECT button;
        m_btnOk.GetWindowRect(&button);
        const int width = button.right - button.left;
        buttonHeight = button.bottom - button.top;
        m_btnOk.MoveWindow((client.right - width) / 2, 394, width, buttonHeight);
    }
    RECT window;
    GetWindowRect(&window);
    // client.bottom is the client height, so frame is the caption and borders. The 406 is margin
    // 12, picture 370, gap 12 and bottom margin 12: a 23 pixel button and a 39 pixel frame give
    // 468.
    const int frame = (window.bottom - window.top) - client.bottom;
    ::SetWindowPos(m_hWnd, nullptr, 0, 0, window.right - window.left, 406 + buttonHeight + frame,
                   SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    CenterWindow(m_pParent ? m_pParent->m_hWnd : nullptr);
}
