// Items of a label layout: the common base, filled decorations and pictures.
#pragma once
#include <windows.h>

#include <string>
#include <vector>

#include "base/ValueWords.h"
#include "imaging/Picture.h"

class CLabelLayout;

// Shapes of a decoration.
enum : int { kShapeNone = 0, kShapeEllipse = 1, kShapeRectangle = 2 };

// Units of a layout are hundredths of a millimetre; a picture pixel covers this many of them.
constexpr int kUnitsPerPicturePixel = 8;
// Largest extent of a picture box on any label.
constexpr int kPictureBoxLimit = 12000;

class CLayoutItem {
public:
    CLayoutItem() = default;
    CLayoutItem(const CLayoutItem&) = delete;
    CLayoutItem& operator=(const CLayoutItem&) = delete;
    virtual ~CLayoutItem();

    virtual void SetLayout(CLabelLayout* layout);
    // Draws into the context holding the layout's canvas; the result is the item's own code.
    virtual int Draw(HDC dc);
    // Appends the item's rectangles in page pixels times (sx, sy).
    virtual BOOL GetRegions(std::vector<RECT>* list, double sx, double sy);
    // The item's id when the page pixel lies on it, else -1.
    virtual int HitTest(int x, int y);
    virtual int GetZOrder() const;
    virtual void SetZOrder(int zOrder);

    CLabelLayout* GetLayout() const { return m_layout; }
    int GetType() const { return m_type; }
    int GetId() const { return m_id; }
    void SetId(int id) { m_id = id; }
    int GetHoleMode() const { return m_holeMode; }
    int GetEdgeMode() const { return m_edgeMode; }
    void SetBoundaryModes(int hole, int edge)
    {
        m_holeMode = hole;
        m_edgeMode = edge;
    }

    // Current drawing scale of the owner (pixels per layout unit), 1.0 without an owner.
    double CurrentScale() const;

protected:
    CLabelLayout* m_layout = nullptr;
    int m_holeMode = 0;
    int m_edgeMode = 0;
    int m_type = 0;
    int m_zOrder = 0;
    int m_id = -1;
};

// A box in layout units scaled to pixels: left and top rounded down, right and bottom up. The
// box is returned as it is when scale is exactly 1.0.
void ScaleBoxOutward(const RECT& box, double scale, RECT* out);
// A rectangle of page pixels scaled by (sx, sy) with RoundToInt; a factor of 1.0 keeps its pair.
RECT ScaleRegion(const RECT& rect, double sx, double sy);

class CShapeItem : public CLayoutItem {
public:
    CShapeItem();
    ~CShapeItem() override;

    void SetShape(int shape, COLORREF colour);
    void SetBox(const RECT& box, int horzAlign, int vertAlign);
    const RECT& GetBox() const { return m_box; }
    int GetHorzAlign() const { return m_horzAlign; }
    int GetVertAlign() const { return m_vertAlign; }
    int GetShape() const { return m_shape; }
    COLORREF GetColour() const { return m_colour; }

    void GetBounds(RECT* out) const;
    // 0, or 1 for an unknown shape (nothing drawn).
    int Draw(HDC dc) override;

private:
    RECT m_box = {};
    int m_horzAlign = 0;
    int m_vertAlign = 0;
    int m_shape = kShapeNone;
    COLORREF m_colour = 0;
};

class CImageItem : public CLayoutItem {
public:
    CImageItem();
    ~CImageItem() override;

    // Loads the picture; with sizeFromPicture the box is sized from the picture (8 units per
    // pixel) and kept within 12000 units. A null path empties the path; FALSE on failure.
    BOOL Load(const wchar_t* path, BOOL sizeFromPicture);
    void SetBox(const RECT& box, int horzAlign, int vertAlign);
    void SetRect(const RECT& box) { m_box = box; }
    const RECT& GetBox() const { return m_box; }
    int GetHorzAlign() const { return m_horzAlign; }
    int GetVertAlign() const { return m_vertAlign; }
    const std::wstring& GetPath() const { return m_path; }
    BOOL HasPicture() const { return m_picture.IsLoaded(); }
    const CPicture& GetPicture() const { return m_picture; }
    // Largest picture side worth holding: the largest box printed at 1200 dpi.
    static int MaxPicturePixels();

    void GetBounds(RECT* out) const;
    // E_FAIL without a picture or when painting fails, else 0.
    int Draw(HDC dc) override;
    int HitTest(int x, int y) override;
    BOOL GetRegions(std::vector<RECT>* list, double sx, double sy) override;

private:
    RECT m_box = {};
    int m_horzAlign = 0;
    int m_vertAlign = 0;
    std::wstring m_path;
    CPicture m_picture;
    int m_unitsPerPixel = kUnitsPerPicturePixel;
};
