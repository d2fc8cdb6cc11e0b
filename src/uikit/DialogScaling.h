// Dialog scaling: per-dialog factors from the template's dialog units against the design size
// (1000 x 1000 units = 1500 x 1625 pixels), and the rescale pass that gives a window and all its
// descendants new fonts and rectangles. Used by the skinned dialog and the scaled page dialog.
#pragma once
#include <windows.h>

#include "base/Scoped.h"

#include <vector>

// x factor = S / (W / 1500), y factor = S / (H / 1625) for 1000 x 1000 units measured as W x H pixels.
void ScaleFactorsFromDialogPixels(int width, int height, double interfaceScale, double* xFactor, double* yFactor);
// floor(height / R x S): the font keeps its design pixel size whatever the screen's resolution.
LONG ScaledFontHeight(LONG height, double displayRatio, double interfaceScale);
// floor(value x factor), immune to the last-bit error of the factor's division.
LONG ScaleCoordinate(LONG value, double factor);
// Left and right by the x factor, top and bottom by the y factor, each as ScaleCoordinate.
void ScaleRect(RECT& rect, double xFactor, double yFactor);

class CDialogScaling {
public:
    CDialogScaling() = default;
    CDialogScaling(const CDialogScaling&) = delete;
    CDialogScaling& operator=(const CDialogScaling&) = delete;

    // The factors from the dialog's font (MapDialogRect of 1000 x 1000 units). Called from the
    // dialog's initialisation, it also marks the window as not yet scaled.
    void ComputeFactors(HWND dialog, double interfaceScale);
    void SetFactors(double xFactor, double yFactor);
    // Either pointer may be null.
    void GetScaleFactors(double* xFactor, double* yFactor) const;
    double GetXFactor() const { return m_fx; }
    double GetYFactor() const { return m_fy; }

    // The rescale pass on the window and its descendants (children first, depth first); the fonts
    // it makes stay in this object until ReleaseFonts or its end. Windows in skip (and theirs)
    // are left as they are: they scale themselves.
    void ScaleWindow(HWND window, double displayRatio, double interfaceScale,
                     const std::vector<HWND>* skip = nullptr);

    // The skinned dialog's WM_SHOWWINDOW: one pass per window, when it is first shown. Later
    // notifications (the hide on closing, a second show) change nothing, so no rectangle is scaled
    // twice and no font still in use is released. A new window of the same object (a dialog run a
    // second time, initialised through ComputeFactors) gets its own pass; the fonts of the old,
    // destroyed window go then. TRUE when a pass ran.
    BOOL OnShowWindow(HWND dialog, BOOL show, double displayRatio, double interfaceScale,
                      const std::vector<HWND>* skip = nullptr);

    void ReleaseFonts() { m_fonts.clear(); }
    const std::vector<CScopedFont>& GetFonts() const { return m_fonts; }

private:
    void ScaleOne(HWND window, double displayRatio, double interfaceScale);

    double m_fx = 1.0;
    double m_fy = 1.0;
    std::vector<CScopedFont> m_fonts;
    HWND m_hScaledWindow = nullptr;
};
