// The view of the wizard's print step: the label preview, the printer, the paper and its label
// slot chosen on a picture of the sheet, the copies, and the Print command, which goes to the
// paper print job, the LightScribe print dialog or the LabelFlash burn by the label kind.
#pragma once
#include <windows.h>

#include <memory>
#include <string>

#include "base/Scoped.h"
#include "output/PaperPrintJob.h"
#include "output/PrintViewIds.h"
#include "shell/BaseStepView.h"
#include "uikit/CaptionBar.h"
#include "uikit/ShiftAwareControls.h"
#include "uikit/SkinButton.h"
#include "uikit/StyledStatic.h"

class CQuilloryDoc;
class CLabelLayout;
class CPaperSheet;
class CLabelFlashDriver;
class CDialog;
struct TextStyleRecord;

class CPrintView : public CBaseStepView, public IPaperPrintHost {
    DECLARE_DYNCREATE(CPrintView)
public:
    CPrintView();
    ~CPrintView() override;

    void OnInitialUpdate() override;
    int OnEnterStep(int stepId) override;
    int OnLeaveStep(int flag) override;
    // Binds the template's controls to their objects.
    void DoDataExchange();
    LRESULT WindowProc(UINT message, WPARAM wp, LPARAM lp) override;

    int GetCopies() override;
    void SetCopies(int copies);
    void GetLabelPlacement(POINT physical, POINT* position, SIZE* size) const;
    void PrintToPaper();
    void PrintLightScribe();
    void PrintLabelFlash();

    int FillPrinterList();
    int FindDefaultPrinter(BOOL select);
    void EnablePrinterControls(BOOL enable);
    int FillPaperList();
    void ShowPaperControls(BOOL burnKind);
    void OnPaperChanged(BOOL redraw);
    void LayoutControls(int cx, int cy);
    void RedrawPreview(BOOL label, BOOL sheet);
    void RestoreTextStyle(int kind, int index, const TextStyleRecord& record);

    // What the view shows, in client pixels.
    const RECT& GetPreviewRect() const { return m_rcPreview; }
    const RECT& GetSheetRect() const { return m_rcSheet; }
    const RECT& GetOrientationRect() const { return m_rcOrientation; }
    BOOL IsEpsonPaper() const { return m_bEpsonPaper; }
    BOOL IsPreviewValid() const { return m_bPreviewValid; }
    CPaperPrintJob* GetPrintJob() const { return m_pJob.get(); }
    CDialog* GetOpenLightScribeDialog() const { return m_pLightScribeDlg; }

    // IPaperPrintHost
    CWnd* GetPrintWindow() override { return this; }
    std::wstring GetSelectedPrinter() override;
    BOOL SelectPrinter(const wchar_t* name) override;
    void FocusPrinterList() override;
    HDC GetMemoryDC() override { return m_memDC.Get(); }
    int GetPaperCount() override;
    std::wstring GetPaperName(int index) override;
    void ChoosePaper(int index) override;
    int ShowPrintMessage(UINT type, UINT stringId, UINT secondId = 0) override;

protected:
    // The LabelFlash burn wizard over the driver, its drive open and the label handed over.
    virtual void RunBurnWizard(CLabelFlashDriver& driver);
    // The LightScribe print dialog over the document's manager, run modally.
    virtual void RunLightScribeDialog();

    void FirstInitialUpdate();
    CQuilloryDoc* GetQuilloryDoc() const;
    void MarkEdited();
    void ApplyBackgroundChoice();
    void ChoosePaperByName();
    void ApplyTextsAndTracks();
    void ApplyRadiiForDesign();
    void SelectEpsonPaper()
    {
        if (m_pJob)
            m_pJob->SelectEpsonPaper(kEpsonWord);
    }
    void ReportPrintAvailability();
    BOOL IsBurnKind() const;
    int LabelKind() const;

    void OnPrint();
    void OnPrinterChanged();
    void OnPaperListChanged();
    void OnPrinterSetup();
    void OnPaperTargetChosen();
    void OnDriveTargetChosen();
    void OnCopiesKillFocus();
    bool OnPaint(WPARAM wp, LPARAM lp, LRESULT& result);
    bool OnSize(WPARAM wp, LPARAM lp, LRESULT& result);
    bool OnLButtonDown(WPARAM wp, LPARAM lp, LRESULT& result);
    bool OnCtlColor(WPARAM wp, LPARAM lp, LRESULT& result);
    bool OnStepUpdate(WPARAM wp, LPARAM lp, LRESULT& result);

    void SizeSheetPicture();
    void DrawLabelInSlot(HDC dc);
    void DrawSlotOutlines(HDC dc);
    void PaintView(HDC dc, const RECT& client);
    HRGN MakeLabelRegion() const;
    HWND Item(int id) const { return ::GetDlgItem(m_hWnd, id); }

    CLabelLayout* m_pLayout = nullptr;
    CPaperSheet* m_pSheet = nullptr;

    CCaptionBar m_wndBanner;
    CCaptionBar m_wndPrinterCaption;
    CCaptionBar m_wndPaperCaption;
    CAutoWidthComboBox m_wndPrinterList;
    CAutoWidthComboBox m_wndPaperList;
    QlrButton m_btnSetup;
    CStyledStatic m_wndCopiesLabel;
    CStyledStatic m_wndTargetLabel;

    CScopedMemDC m_memDC;
    CScopedBitmap m_bmpLabel;      // the label canvas, 1000 x 1000
    CScopedBitmap m_bmpSheet;      // the sheet at 1 pixel per millimetre, 480 x 480
    CScopedBitmap m_bmpSheetView;  // the sheet as shown, at the sheet picture's size
    CScopedBitmap m_bmpBackBuffer;
    SIZE m_sizeBackBuffer = {0, 0};
    CScopedBrush m_brPanel;
    CScopedBrush m_brPrinterList;
    CScopedBrush m_brPaperList;
    CScopedBitmap m_bmpOrientation;
    CScopedBitmap m_bmpEpson;
    BOOL m_bEpsonLoaded = FALSE;

    RECT m_rcPreview = {10, 10, 390, 390};
    RECT m_rcSheet = {405, 240, 554, 345};
    RECT m_rcOrientation = {0, 0, 0, 0};
    int m_nSheetDivisor = 2;

    BOOL m_bFirstUpdate = TRUE;
    BOOL m_bPreviewValid = FALSE;
    BOOL m_bEpsonPaper = FALSE;
    SIZE m_sizeLastClient = {0, 0};

    // Layout constants of the display mode.
    int m_nPanelWidth = 210;
    int m_nListGapSmall = 15;
    int m_nListGap = 20;
    int m_nOrientTopSmall = 60;
    int m_nOrientTop = 75;
    int m_nLongSideLimit = 320;
    int m_nScreenThreshold = 600;

    // Made at the first initial update, when the document is known; keeps the printer settings.
    std::unique_ptr<CPaperPrintJob> m_pJob;
    CDialog* m_pLightScribeDlg = nullptr;

    DECLARE_MESSAGE_MAP()
};
