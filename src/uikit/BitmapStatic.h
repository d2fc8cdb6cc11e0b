// A static that paints a 32-bit bitmap with per-pixel alpha.
#pragma once
#include "base/Scoped.h"
#include "uikit/KitControl.h"

class CBitmapStatic : public CKitControl {
    DECLARE_DYNAMIC(CBitmapStatic)
public:
    CBitmapStatic() = default;
    ~CBitmapStatic() override = default;

    // A bitmap resource of the current resource module, as a DIB section; on failure the old
    // bitmap stays.
    BOOL SetBitmap(UINT resourceId);
    HBITMAP GetOwnBitmap() const { return m_bitmap; }

protected:
    bool OnPaint(WPARAM wp, LPARAM lp, LRESULT& result);

private:
    CScopedBitmap m_bitmap;
    BOOL m_bPremultiplied = FALSE;

    DECLARE_MESSAGE_MAP()
};
