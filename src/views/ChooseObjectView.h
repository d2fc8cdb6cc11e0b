// The first wizard step: the label kind, chosen with seven picture buttons. The two kinds burnt
// into the disc are offered only when the machine can burn them.
#pragma once
#include "base/Scoped.h"
#include "shell/BaseStepView.h"
#include "uikit/CaptionBar.h"
#include "uikit/SkinButton.h"
#include "uikit/StyledStatic.h"

class CQuilloryDoc;

constexpr int kKindButtonCount = 7;

// Where the visible kind buttons go in a client area of the given size.
struct KindButtonPlacement {
    POINT topLeft[kKindButtonCount] = {};
    BOOL scrolling = FALSE;  // the buttons do not fit: the view scrolls over kKindScrollWidth
};
// Width of the scrolled area (before scaling).
constexpr int kKindScrollWidth = 924;

class CChooseObjectView : public CBaseStepView {
    DECLARE_DYNCREATE(CChooseObjectView)
public:
    CChooseObjectView();
    ~CChooseObjectView() override;

    BOOL OnInitDialog() override;
    void OnInitialUpdate() override;
    int OnEnterStep(int stepId) override;
    int OnLeaveStep(int flag) override;
    LRESULT WindowProc(UINT message, WPARAM wp, LPARAM lp) override;

    // Checks the kind's button alone and, with a document, remembers the kind.
    void SetKind(int kind);
    // The document follows a changed kind: styles, layout, content lists and design.
    void ApplyKindToDocument();

    int GetKind() const { return m_nKind; }
    int GetKindAtEntry() const { return m_nKindAtEntry; }
    BOOL IsLightScribeOffered() const { return m_bLightScribeOffered; }
    BOOL IsLabelFlashOffered() const { return m_bLabelFlashOffered; }
    BOOL IsScrolling() const { return m_bScrolling; }
    // The visible buttons in their order on the screen.
    int GetVisibleCount() const { return m_nVisible; }
    QlrButton* GetVisibleButton(int index) const;
    QlrButton* GetButton(UINT id);
    POINT GetButtonPosition(int index) const { return m_ptButtons[index]; }

    // The button command that shows a kind as chosen (inlay for a kind outside the seven).
    static UINT CommandOfKind(int kind);
    // count visible buttons in a client of cx x cy; captionHeight is that of a caption static,
    // heightWithoutBar the client height the view has without its scroll bar.
    static KindButtonPlacement PlaceButtons(int count, int cx, int cy, int heightWithoutBar, int captionHeight,
                                            int scrollPos);

protected:
    void OnKindCommand(UINT id);
    bool OnSize(WPARAM wp, LPARAM lp, LRESULT& result);
    bool OnHScroll(WPARAM wp, LPARAM lp, LRESULT& result);
    bool OnPaint(WPARAM wp, LPARAM lp, LRESULT& result);

    void DoInitialUpdate();
    void RecalcPositions();
    void EnsureBackBuffer(int cx, int cy);
    void PaintInto(HDC dc, const RECT& client);

    CQuilloryDoc* m_pDoc = nullptr;
    BOOL m_bLightScribeOffered = FALSE;
    BOOL m_bLabelFlashOffered = FALSE;
    int m_nKind = 2;
    int m_nKindAtEntry = 2;
    // In the order of the table in the source; the visible ones by their index into it.
    QlrButton m_btnKinds[kKindButtonCount];
    CStyledStatic m_txtKinds[kKindButtonCount];
    int m_nVisibleIndex[kKindButtonCount] = {};
    int m_nVisible = 0;
    POINT m_ptButtons[kKindButtonCount] = {};
    BOOL m_bScrolling = FALSE;
    int m_nScrollPos = 0;
    CScopedBitmap m_bmpBuffer;
    SIZE m_sizeBuffer = {0, 0};
    BOOL m_bFirstUpdate = TRUE;
    BOOL m_bEntryCommand = FALSE;  // the command being handled is the entry's, not a click
    CCaptionBar m_wndCaption;

    DECLARE_MESSAGE_MAP()
};
