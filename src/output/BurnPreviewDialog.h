// The greyscale picture of the label as the LabelFlash drive would burn it.
#pragma once
#include <windows.h>

#include "uikit/KWTDialog.h"

// A static control that paints its client white and a bitmap centred on it.
class CPictureStatic : public CWnd {
    DECLARE_DYNAMIC(CPictureStatic)
public:
    // The caller keeps the bitmap.
    void SetBitmap(HBITMAP bitmap);
    HBITMAP GetBitmap() const { return m_hBitmap; }

protected:
    bool OnPaint(WPARAM wp, LPARAM lp, LRESULT& result);
    bool OnEraseBkgnd(WPARAM wp, LPARAM lp, LRESULT& result);

    HBITMAP m_hBitmap = nullptr;
    int m_nWidth = 0;
    int m_nHeight = 0;

    DECLARE_MESSAGE_MAP()
};

class CBurnPreviewDialog : public CKWTDialog {
    DECLARE_DYNAMIC(CBurnPreviewDialog)
public:
    // The caller keeps the bitmap.
    CBurnPreviewDialog(HBITMAP bitmap, CWnd* parent);
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;

    CPictureStatic& GetPicture() { return m_picture; }

protected:
    void LayOut();

    CPictureStatic m_picture;
    CWnd m_btnOk;
    HBITMAP m_hBitmap;
};
