// The kind chooser made in a plain frame on a document of the test's own, entered as the wizard
// enters it: the step is entered before the view's first update.
#pragma once
#include <gtest/gtest.h>
#include <windows.h>

#include <memory>
#include <string>

#include "framework/FrameWnd.h"
#include "mainframe/MainFrameSupport.h"
#include "project/QuilloryDoc.h"
#include "shell/QuilloryApp.h"
#include "support/TestProcess.h"
#include "views/ChooseObjectView.h"
#include "views/KindViewIds.h"

// Takes the commands the view passes on to the main window.
class KindTestFrame : public CFrameWnd {
public:
    LRESULT WindowProc(UINT message, WPARAM wp, LPARAM lp) override;
    int m_nNextCount = 0;
    WPARAM m_lastWp = 0;
    LPARAM m_lastLp = 0;
};

// What the machine offers when the view is first entered.
struct KindMachine {
    bool lightScribeDrive = false;  // the document has a current LightScribe drive
    bool labelFlashDrive = false;   // the simulated LabelFlash driver reports a drive
};

class KindViewTest : public testing::Test {
protected:
    void TearDown() override;
    // Makes the frame (client width x height), the document with the kind and the view, enters
    // the step and runs the first update.
    void Make(int kind, const KindMachine& machine = {}, int width = 700, int height = 480, bool withDocument = true);
    void Click(UINT id);
    // The ids of the buttons that show "Check" "TRUE".
    std::vector<UINT> CheckedButtons();
    QlrButton* Button(UINT id) { return view->GetButton(id); }
    RECT ButtonRect(UINT id);  // in the view's client coordinates
    void Resize(int width, int height);

    int displayMode = 1;  // 2: the large interface, one and a half times the size
    std::unique_ptr<CQuilloryApp> app;
    std::unique_ptr<CQuilloryDoc> doc;
    KindTestFrame* frame = nullptr;
    CChooseObjectView* view = nullptr;
    qytest::TempFolder folder;
};

// The screen's pixel at a point of a window's client area.
COLORREF ScreenPixel(HWND wnd, int x, int y);
extern const UINT kAllKindButtons[kKindButtonCount];
