// The label slots of the current paper and its 1 pixel per millimetre preview.
#pragma once
#include <windows.h>

#include <memory>
#include <type_traits>
#include <vector>

class CPaperTemplateManager;

enum LabelSlotShape : int { kSlotDisc = 1, kSlotRectangle = 2 };

struct LabelSlot {
    int index;
    int kind;   // paper label kind
    int shape;  // LabelSlotShape
    int left;   // hundredths of a millimetre on the paper
    int top;
    int width;
    int height;
    int extra1; // disc: hole distance from the outer edge; rectangle: first fold offset, 0 none
    int extra2; // rectangle: second fold offset, 0 none
    BYTE enabled;
};

struct PaperSheetGdiDeleter {
    void operator()(void* object) const
    {
        if (object)
            DeleteObject(static_cast<HGDIOBJ>(object));
    }
};
struct PaperSheetDcDeleter {
    void operator()(HDC dc) const
    {
        if (dc)
            DeleteDC(dc);
    }
};
template <class Handle>
using PaperSheetGdi = std::unique_ptr<std::remove_pointer_t<Handle>, PaperSheetGdiDeleter>;

class CPaperSheet {
public:
    CPaperSheet();
    CPaperSheet(const CPaperSheet&) = delete;
    CPaperSheet& operator=(const CPaperSheet&) = delete;
    virtual ~CPaperSheet();

    void SetPaperManager(CPaperTemplateManager* manager) { m_paperManager = manager; }
    // Document label kind to the paper label kind it prints on.
    void SetTargetKind(int labelKind);
    int GetTargetKind() const { return m_targetKind; }

    HRESULT BuildFromPaper();
    int HitTest(int x, int y, int viewWidth, int viewHeight) const;
    BOOL SelectSlot(int index);
    // The default choice: the first slot of the target kind, unless the user picked another valid one.
    int GetCurrentSlot();
    // mode 0: preview pixels; otherwise hundredths of a millimetre.
    void GetSlotRect(RECT* rect, int mode) const;
    void GetSlotRects(std::vector<RECT>& rects, int* hasDisc) const;
    void Draw(HDC dc, int left, int top, int right, int bottom);
    BOOL SetBrushColor(COLORREF color);

    int GetOrientation() const { return m_orientation; }
    const std::vector<LabelSlot>& GetSlots() const { return m_slots; }
    int GetPreviewWidth() const { return m_previewWidth; }
    int GetPreviewHeight() const { return m_previewHeight; }
    // Paints the sheet into the preview bitmap; FALSE when there is none.
    BOOL PaintPreview();
    // Top-down 32-bit pixels of the preview (previewWidth per row), null when there is none.
    const DWORD* GetPreviewBits() const { return m_previewBitmap ? m_previewBits : nullptr; }

private:
    RECT PixelRect(const LabelSlot& slot) const;
    const LabelSlot* FindSlot(int index) const;
    BOOL IsSelectable(const LabelSlot& slot) const;
    void FreePreview();

    CPaperTemplateManager* m_paperManager = nullptr;
    std::unique_ptr<HDC__, PaperSheetDcDeleter> m_previewDC;
    PaperSheetGdi<HBITMAP> m_previewBitmap;
    DWORD* m_previewBits = nullptr;
    int m_previewWidth = 0;
    int m_previewHeight = 0;
    int m_orientation = 0;
    PaperSheetGdi<HPEN> m_outlinePen;
    PaperSheetGdi<HPEN> m_nullPen;
    PaperSheetGdi<HBRUSH> m_backgroundBrush;
    PaperSheetGdi<HBRUSH> m_disabledBrush;
    PaperSheetGdi<HBRUSH> m_enabledBrush;
    PaperSheetGdi<HBRUSH> m_currentBrush;
    std::vector<LabelSlot> m_slots;
    int m_currentSlot = -1;
    int m_targetKind = -1;
    int m_nextIndex = 0;
};
