// The selection frame of the layout editor: eight sizing handles, an optional rotation handle,
// centre cross and inscribed circle. It works in canvas pixels and knows nothing of items.
#pragma once
#include <windows.h>

// Hit codes besides the handles 0 to 7.
constexpr int kTrackerRotationHit = 8;
constexpr int kTrackerInsideHit = 9;
constexpr int kTrackerNoHit = -1;

class CRotateTracker {
public:
    CRotateTracker();

    // Settings
    BOOL SetBounds(int pageWidth, int pageHeight, double aspectRatio);
    BOOL SetAspectRatio(double ratio);
    void SetCircle(BOOL on);
    void SetRotationHandle(BOOL on);
    void SetCentreCross(BOOL on) { m_centreCross = on; }
    void SetResizeAboutCentre(BOOL on) { m_resizeAboutCentre = on; }
    BOOL SetHandleSize(int size);
    BOOL SetEdgeGrip(int width);
    void SetHandleColour(COLORREF colour) { m_handleColour = colour; }
    void SetFrameColour(COLORREF colour) { m_frameColour = colour; }

    // Frame and angle
    BOOL SetRect(int x1, int y1, int x2, int y2);
    void GetRect(RECT* rect) const { *rect = m_frame; }
    double GetAngle() const { return m_angle; }
    void SetAngle(double angle) { m_angle = angle; }
    void GetRotationPoint(POINT* point) const { *point = m_rotationPoint; }
    BOOL SetRotationPoint(int x, int y);

    // Interaction: offsets are the press point minus the current point.
    int HitTest(int x, int y) const;
    BOOL DragHandle(double dx, double dy, int handle);
    BOOL Offset(double dx, double dy);
    BOOL RotateTo(double dx, double dy);
    // Ends a drag: the frame is put back into the page and to the aspect ratio.
    BOOL MoveHandle(int handle, int ignored);
    void Draw(HDC dc, int originX, int originY, int zoom, int clipLeft, int clipTop, int clipRight,
              int clipBottom);

    // Read-outs for the view and for tests.
    int GetHandleCount() const { return m_handleCount; }
    POINT GetHandle(int index) const { return m_handles[index]; }
    double GetAspectRatio() const { return m_aspectRatio; }
    int GetHandleSize() const { return m_handleSize; }
    int GetEdgeGrip() const { return m_lineWidth; }
    BOOL HasCircle() const { return m_circle; }
    BOOL HasCentreCross() const { return m_centreCross; }
    BOOL HasRotationHandle() const { return m_rotationHandle; }
    BOOL ResizesAboutCentre() const { return m_resizeAboutCentre; }
    double GetZoomFactor() const { return m_zoomFactor; }

    void UpdateHandles();

private:
    bool FixedRatio() const { return m_aspectRatio >= 0.0; }
    void ClampIntoPage(RECT* rect) const;
    // The centred frame of half sizes hw, hh around (cx, cy) on the chosen axes.
    void SetCentredAxes(double cx, double cy, int hw, int hh, bool horizontal, bool vertical);

    int m_handleCount = 8;
    RECT m_frame = {0, 0, 0, 0};
    double m_angle = -1.57079632679485;
    POINT m_handles[8] = {};
    POINT m_rotationPoint = {0, 0};
    int m_pageWidth = 0;
    int m_pageHeight = 0;
    int m_handleSize = 5;
    COLORREF m_handleColour = 0xC80000;
    int m_handleStyle = PS_SOLID;
    int m_lineWidth = 2;
    COLORREF m_frameColour = 0xC80000;
    int m_frameStyle = PS_SOLID;
    int m_circleInset = 1;
    double m_zoomFactor = 1.0;
    double m_aspectRatio = -1.0;
    BOOL m_circle = FALSE;
    BOOL m_centreCross = FALSE;
    BOOL m_rotationHandle = FALSE;
    BOOL m_resizeAboutCentre = FALSE;
};
