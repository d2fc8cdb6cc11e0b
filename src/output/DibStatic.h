// A static control of a dialog that paints one CDib stretched over its client area.
#pragma once
#include "framework/Wnd.h"
#include "output/Dib.h"

class CDibStatic : public CWnd {
    DECLARE_DYNAMIC(CDibStatic)
public:
    CDibStatic() = default;
    ~CDibStatic() override = default;

    // Reads a BMP file into the image; throws CBmpReadError (the old image is gone then).
    void Load(const wchar_t* path) { m_dib.Load(path); }
    CDib& GetDib() { return m_dib; }

protected:
    bool OnPaint(WPARAM wp, LPARAM lp, LRESULT& result);

private:
    CDib m_dib;

    DECLARE_MESSAGE_MAP()
};
