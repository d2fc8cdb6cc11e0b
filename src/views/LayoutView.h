// The third wizard step: the label editor. The label face with the selection frame on the left;
// on the right the design and background choice; the paper choice underneath.
#pragma once
#include <windows.h>

#include <commctrl.h>

#include <string>
#include <vector>

#include "base/Scoped.h"
#include "shell/BaseStepView.h"
#include "uikit/SkinButton.h"
#include "uikit/StyledStatic.h"
#include "views/RotateTracker.h"
#include "views/TrackToolTip.h"

// Keeps the editing state of one label between window messages: the layout, the selected item, the
// tracker frame and the off-screen bitmap. A mouse press picks an item or a tracker handle, moves
// change the tracker alone, and the release hands the new frame to the layout. RedrawLabel then
// draws the layout into the back buffer, and OnPaint copies that buffer and puts outlines and
// handles on top. Most editing paths wait for m_bEntered and a layout pointer, so both have to be
// set before selection or drawing has an effect.
class CLabelLayout;
class CQuilloryDoc;
struct TextStyleRecord;

// Sizes the arrays that hold one entry per label kind, so m_nKind has to be checked against 0 to 6
// before it indexes them.
constexpr int kLayoutKindCount = 7;
constexpr UINT kLayoutTipTimer = 100;

// An image list handle deleted with its owner.
struct ImageListTraits {
    // ImageList_Create reports failure with null, so a failed creation is held as an empty
    // resource and nothing is destroyed for it.
    static HIMAGELIST Invalid() { return nullptr; }
    static void Release(HIMAGELIST list) { ImageList_Destroy(list); }
};
using CScopedImageList = CScopedResource<HIMAGELIST, ImageListTraits>;

// Two pixel systems meet in this class. Mouse messages, regions and painting use client
// coordinates, while the tracker and the layout's hit tests count from the top left corner of
// m_rcCanvas. Mixing them shifts everything by the canvas origin.
class CLayoutView : public CBaseStepView {
    DECLARE_DYNCREATE(CLayoutView)
public:
    CLayoutView();
    ~CLayoutView() override;

    BOOL OnInitDialog() override;
    void OnInitialUpdate() override;
    int OnEnterStep(int stepId) override;
    int OnLeaveStep(int flag) override;
    LRESULT WindowProc(UINT message, WPARAM wp, LPARAM lp) override;
    BOOL PreTranslateMessage(MSG* msg) override;

    CQuilloryDoc* GetQuilloryDoc() const;

    // Arrangement and drawing
    void RecalcLayout(int cx, int cy, BOOL drawFace, BOOL drawDesignPreview, BOOL drawBackgroundPreview);
    // Does nothing before the step is entered. The three flags are independent, so a preview can
    // be refreshed without drawing the face again.
    void RedrawLabel(BOOL drawFace, BOOL drawDesignPreview, BOOL drawBackgroundPreview);
    void ApplyDocumentTexts();
    void MarkDocumentChanged();
    void UpdateToolbarStates();
    void SetFillModeCaption(int mode);

    // Designs and backgrounds
    void LoadDesignThumbnails();
    void LoadBackgroundThumbnails(BOOL force);
    void ChooseBackground();
    void StepBackground(BOOL forward);
    BOOL ApplyBackgroundAt(int index);
    void SaveItemStyle(int kind, int index, TextStyleRecord* record);
    void RestoreItemStyle(int kind, int index, const TextStyleRecord* record, BOOL secondBlockOnly = FALSE);

    // Editing
    void SelectItem(int id, int part);
    // Gives -1 for no item, 1 for a picture, 2 for text on an arc and 0 for everything else. The
    // tracker set-up and the drag code branch on these values.
    int GetSelectionKind(int id) const;
    void ConfigureTracker();
    void UpdateSelectionGeometry();
    void InsertPicture();
    void InsertText();
    void InsertCurvedText();
    void DeleteItem();
    // The sign passed to Restack gives the direction; 2 goes all the way and 1 moves a single
    // place.
    void BringToFront() { Restack(2); }
    void BringForward() { Restack(1); }
    void SendBackward() { Restack(-1); }
    void SendToBack() { Restack(-2); }
    void EditItemText();
    int EditItemFont(int id);

    // State read by tests and by the other step of the same class.
    int GetSelectedId() const { return m_nSelectedId; }
    // The paper caption the view draws under the canvas, and where.
    const std::wstring& GetPaperCaption() const { return m_strPaperCaption; }
    // In client coordinates. The caption is drawn with DT_NOCLIP, so a long text may run past this
    // rectangle.
    const RECT& GetPaperCaptionRect() const { return m_rcPaperCaption; }
    int GetSelectionKindNow() const { return m_nSelectionKind; }
    int GetDesignIndex() const { return m_nDesignIndex; }
    int GetBackgroundIndex() const { return m_nBackgroundIndex; }
    const std::vector<std::wstring>& GetDesignNames() const { return m_designNames; }
    const std::vector<std::wstring>& GetBackgroundNames() const { return m_backgroundNames; }
    int GetShippedBackgroundCount() const { return m_nShippedBackgrounds; }
    HIMAGELIST GetBackgroundImageList(int kind) const;
    HIMAGELIST GetDesignImageList() const { return m_designImages; }
    const RECT& GetCanvasRect() const { return m_rcCanvas; }
    // The tracker's frame is in canvas pixels. Moving it does not move the item; that takes a call
    // to the layout, as OnLButtonUp makes.
    CRotateTracker& GetTracker() { return m_tracker; }
    CLabelLayout* GetLayout() const { return m_pLayout; }
    BOOL IsEntered() const { return m_bEntered; }
    // Client coordinates, already clipped to the canvas, so an item wholly outside it has no
    // entry.
    const std::vector<RECT>& GetItemRegions() const { return m_itemRegions; }
    const std::vector<RECT>& GetSelectedRegions() const { return m_selectedRegions; }
    // Still owned by the view, and replaced when the client area outgrows it, so the handle must
    // not be deleted or kept. It can be larger than the client area after the window has shrunk.
    HBITMAP GetBackBuffer() const { return m_bmpBack; }
    UINT GetTipTimer() const { return m_nTipTimer; }
    HWND GetTipHwnd() const { return m_tip.GetSafeHwnd(); }
    int GetThumbnailWidth() const { return m_nThumbWidth; }

protected:
    // Builds the controls once, on the first initial update or entry, whichever comes first.
    void BuildControls();
    void SetUpPanelButton(QlrButton& button, UINT id, const wchar_t* image, UINT tipId, COLORREF key);
    void SetUpCaption(CStyledStatic& caption, UINT id, const std::wstring& text);
    void CompleteDesignChange();
    BOOL AskBeforeDesignChange();
    void ApplyDesignAt(int index);
    void ApplyLightScribePreset();
    void ShowPictureLoadFailure(const std::wstring& path);
    void ApplyStoredBackground();
    void SelectStoredPaper();
    void ShowEntryTip();
    void HideTip();
    void DrawPreviews(BOOL design, BOOL background);
    void DrawOwnPicturePreview();
    void DrawTextTile(HDC dc, const std::wstring& text, HBITMAP target, const wchar_t* face);
    void MakeThumbnail(HIMAGELIST list, int index, const std::wstring& path, HBITMAP strip, BOOL fromStrip,
                       HBITMAP newStrip);
    void RefreshBackgroundList();
    BOOL IsDiscKind() const;
    void Restack(int step);
    void RedrawAfterEdit();
    void MakeBackgroundSkin();
    void SetHandleCursor(int handle);
    void TakeFocus();
    int TrackerHit(POINT canvasPoint) const;
    POINT ToCanvas(LPARAM lp) const;
    int CanvasWidth() const { return m_rcCanvas.right - m_rcCanvas.left; }
    int CanvasHeight() const { return m_rcCanvas.bottom - m_rcCanvas.top; }
    void ShowContextMenu(POINT clientPoint);
    void OnStepUpdate(WPARAM wp, LPARAM lp, LRESULT& result);

    // What the commands ask the user for; FALSE when the user cancelled.
    BOOL AskForText(std::wstring& text);
    BOOL AskForPicture(std::wstring& path);
    BOOL RunDesignGallery(int& selection);
    BOOL RunBackgroundGallery(int& selection);
    BOOL RunFillModeDialog(int& mode);
    void CreateTip();

    // Message handlers
    bool OnPaint(WPARAM wp, LPARAM lp, LRESULT& result);
    bool OnSizeMsg(WPARAM wp, LPARAM lp, LRESULT& result);
    bool OnTimer(WPARAM wp, LPARAM lp, LRESULT& result);
    bool OnDestroy(WPARAM wp, LPARAM lp, LRESULT& result);
    bool OnCtlColor(WPARAM wp, LPARAM lp, LRESULT& result);
    bool OnLButtonDown(WPARAM wp, LPARAM lp, LRESULT& result);
    bool OnMouseMove(WPARAM wp, LPARAM lp, LRESULT& result);
    bool OnLButtonUp(WPARAM wp, LPARAM lp, LRESULT& result);
    bool OnLButtonDblClk(WPARAM wp, LPARAM lp, LRESULT& result);
    bool OnRButtonDown(WPARAM wp, LPARAM lp, LRESULT& result);
    bool OnRButtonUp(WPARAM wp, LPARAM lp, LRESULT& result);
    bool OnStepUpdateMsg(WPARAM wp, LPARAM lp, LRESULT& result);
    // Returns false and leaves the result alone, unlike the button and move handlers, which return
    // true with a result of 0.
    bool OnCaptureChanged(WPARAM wp, LPARAM lp, LRESULT& result);
    void OnPaperChange();
    void OnFont() { EditItemFont(m_nSelectedId); }
    void OnBackgroundGallery();
    void OnFillMode();
    void OnPrevBackground() { StepBackground(FALSE); }
    void OnNextBackground() { StepBackground(TRUE); }
    void OnDesignGallery();
    void OnPrevDesign();
    void OnNextDesign();

    // Step state
    CLabelLayout* m_pLayout = nullptr;
    // In client pixels, right and bottom exclusive: the starting values give a canvas of 380 by
    // 380.
    RECT m_rcCanvas = {10, 10, 390, 390};
    BOOL m_bEntered = FALSE;
    BOOL m_bKindChanged = TRUE;
    int m_nKind = 0;
    std::vector<std::wstring> m_designNames;
    int m_nDesignIndex = 0;
    std::vector<std::wstring> m_backgroundNames;
    int m_nShippedBackgrounds = 0;
    int m_nBackgroundIndex = -1;
    std::wstring m_strOnlinePicture;
    CScopedImageList m_backgroundImages[kLayoutKindCount];
    // One copy of the background names for each kind, refreshed after the background gallery
    // closes.
    std::vector<std::wstring> m_lastBackgrounds[kLayoutKindCount];
    CScopedImageList m_designImages;
    int m_nThumbWidth = 110;
    int m_nThumbHeight = 110;
    // Element 0 is the width of the right-hand panel; OnPaint places the separator line by it.
    int m_panel[8] = {210, 23, 98, 56, 33, 113, 71, 600};
    CScopedBitmap m_bmpDesignPreview;
    CScopedBitmap m_bmpBackgroundPreview;
    CTrackToolTip m_tip;
    // Nonzero while the tip's timer runs; HideTip kills the timer only then.
    UINT m_nTipTimer = 0;
    std::wstring m_strPaperCaption;
    RECT m_rcPaperCaption = {};
    SIZE m_client = {0, 0};
    BOOL m_bFirstUpdate = TRUE;
    CScopedBrush m_brPaper;

    // Editing state
    int m_nSelectedId = -1;
    int m_nSelectedPart = -1;
    int m_nSelectionKind = -1;
    CRotateTracker m_tracker;
    int m_nDragHandle = -1;
    // The tracker's frame at the press, in canvas pixels. Each move starts again from it, and the
    // release compares against it.
    RECT m_rcStartFrame = {};
    // The way from the pointer back to the press point, so a move of 5 pixels to the right leaves
    // -5 here.
    double m_dAccumX = 0.0;
    double m_dAccumY = 0.0;
    POINT m_ptLast = {};
    // In radians. A turned arc text can keep the same frame, so the release needs this to notice
    // the turn.
    double m_dStartAngle = 0.0;
    POINT m_ptRotation = {};
    std::vector<RECT> m_selectedRegions;
    std::vector<RECT> m_itemRegions;
    CScopedBitmap m_bmpBack;
    // Must be set together with m_bmpBack, since RedrawLabel decides by it whether the bitmap is
    // still large enough.
    SIZE m_backSize = {0, 0};
    // The skin picture stretched to the client area, kept so that it need not be stretched for
    // each redraw.
    CScopedBitmap m_bmpSkin;

    // Controls
    CStyledStatic m_wndTitle;
    CStyledStatic m_wndDesignCaption;
    CStyledStatic m_wndBackgroundCaption;
    CStyledStatic m_wndLink;
    CStyledStatic m_wndHidden;
    QlrButton m_btnDesignPrev, m_btnDesignNext, m_btnDesignGallery;
    QlrButton m_btnBackgroundPrev, m_btnBackgroundNext, m_btnBackgroundGallery, m_btnFillMode;
    QlrButton m_btnTools[7];

    DECLARE_MESSAGE_MAP()
};
