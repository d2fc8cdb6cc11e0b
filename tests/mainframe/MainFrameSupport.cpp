/*
 * Runs the main frame inside the test process and answers the message boxes it raises.
 * FrameHarness puts GDI+, the resources, the data folder and the step views in place before a
 * document opened through the template brings up the frame; its destructor closes the frame and
 * clears what would disturb the next harness. A modal box keeps the test thread in its own message
 * loop, so BoxAnswerer works from a second thread and has to exist before the call that raises the
 * box. The resource module and the GDI+ token are statics shared by all harnesses of the process.
 */
#include "MainFrameSupport.h"

#include "base/SystemHelpers.h"
#include "framework/View.h"
#include "shell/Resource.h"
#include "shell/SingleDocTemplateEx.h"
#include "support/PlaceholderStepViews.h"
#include "uikit/SkinEnvironment.h"

#include <objidl.h>

#include <cwchar>

#include <gdiplus.h>

#include "support/TestProcess.h"

HMODULE ResourceLibrary()
{
    // English, unless the test program names another language (QY_RESOURCE_LANGUAGE, "DEU").
    static HMODULE module = [] {
        // The variable is read at the first call; changing it later has no effect on the module in
        // use.
        wchar_t language[8] = L"ENU";
        const DWORD got = GetEnvironmentVariableW(L"QY_RESOURCE_LANGUAGE", language, 8);
        // The call returns 0 for an unset variable and the needed size for one that does not fit;
        // both fall back to ENU. "DEU" returns 3 and selects DEUQYRes.dll.
        if (got == 0 || got >= 8)
            wcscpy(language, L"ENU");
        return LoadLibraryW((qytest::ProgramFolder() + language + L"QYRes.dll").c_str());
    }();
    return module;
}

void StartGdiplus()
{
    static ULONG_PTR token = 0;
    if (!token) {
        Gdiplus::GdiplusStartupInput input;
        Gdiplus::GdiplusStartup(&token, &input, nullptr);
    }
}

namespace {

struct BoxSearch {
    DWORD pid;
    HWND found;
};

BOOL CALLBACK FindBox(HWND wnd, LPARAM lp)
{
    auto* search = reinterpret_cast<BoxSearch*>(lp);
    DWORD pid = 0;
    GetWindowThreadProcessId(wnd, &pid);
    wchar_t cls[16] = {};
    GetClassNameW(wnd, cls, 16);
    // #32770 is the class of system dialogs in general, so the text control with id 0xFFFF narrows
    // the match to message boxes.
    if (pid == search->pid && wcscmp(cls, L"#32770") == 0 && IsWindowVisible(wnd) && GetDlgItem(wnd, 0xFFFF)) {
        search->found = wnd;
        return FALSE;
    }
    return TRUE;
}

} // namespace

HWND FindProcessMessageBox()
{
    BoxSearch search = {GetCurrentProcessId(), nullptr};
    EnumWindows(FindBox, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

BoxAnswerer::BoxAnswerer(int button, DWORD timeoutMs, int count) : m_button(button), m_timeout(timeoutMs), m_count(count)
{
    m_thread = std::thread([this] {
        const DWORD start = GetTickCount();
        // The limit covers all boxes together. The unsigned difference stays right when the tick
        // count wraps: from 0xFFFFFFF0 to 0x10 is 32 ms.
        while (GetTickCount() - start < m_timeout && static_cast<int>(m_texts.size()) < m_count) {
            if (HWND box = FindProcessMessageBox()) {
                // The box may be found before its text is set.
                wchar_t text[2048] = {};
                // Waits up to a second (50 times 20 ms); a box still without text is stored as an
                // empty string and answered all the same.
                for (int i = 0; i < 50 && !text[0]; ++i) {
                    Sleep(20);
                    GetDlgItemTextW(box, 0xFFFF, text, 2048);
                }
                m_texts.push_back(text);
                m_seen = true;
                ++m_answered;
                // Posted, so the click runs in the box's own message loop and this thread does not
                // wait for what the answer sets off.
                PostMessageW(box, WM_COMMAND, MAKEWPARAM(m_button, BN_CLICKED),
                             reinterpret_cast<LPARAM>(GetDlgItem(box, m_button)));
                // The next box is another one.
                while (static_cast<int>(m_texts.size()) < m_count && IsWindow(box) && GetTickCount() - start < m_timeout)
                    Sleep(20);
                continue;
            }
            Sleep(30);
        }
    });
}

// The thread writes to members, so it has to end first. If too few boxes came, this waits for the
// rest of the timeout.
BoxAnswerer::~BoxAnswerer()
{
    if (m_thread.joinable())
        m_thread.join();
}

bool BoxAnswerer::Finish()
{
    if (m_thread.joinable())
        m_thread.join();
    return m_seen;
}

std::wstring ResString(UINT id)
{
    wchar_t* text = nullptr;
    // With a buffer size of 0, LoadStringW hands out a pointer into the resource itself. That text
    // need not end in a zero, so the returned length sets its end.
    const int length = LoadStringW(ResourceLibrary(), id, reinterpret_cast<wchar_t*>(&text), 0);
    return length > 0 ? std::wstring(text, length) : std::wstring();
}

void Pump(DWORD ms)
{
    qytest::PumpMessages(ms);
}

namespace {
const CRuntimeClass* const kStandIns[kWizardStepCount] = {
    RUNTIME_CLASS(CChooseKindStepView), RUNTIME_CLASS(CTrackStepView), RUNTIME_CLASS(CLayoutStepView),
    RUNTIME_CLASS(CPrintStepView)};
}

// Without an override the frame makes the views of its own table.
FrameHarness::FrameHarness(bool programViews, int displayMode)
{
    Start(programViews ? nullptr : kStandIns, displayMode);
}

FrameHarness::FrameHarness(const CRuntimeClass* const* views, int displayMode)
{
    Start(views ? views : kStandIns, displayMode);
}

void FrameHarness::Start(const CRuntimeClass* const* views, int displayMode)
{
    StartGdiplus();
    SetResourceHandle(ResourceLibrary());
    SetResourceModule(ResourceLibrary());
    SetDataFolder(qytest::ProgramFolder().c_str());
    CQuilloryMainFrm::OverrideStepViews(views);
    m_app = std::make_unique<CQuilloryApp>();
    if (displayMode == 2) {
        m_app->m_nDisplayMode = 2;
        m_app->m_dInterfaceScale = 1.5;
        m_app->m_dDisplayRatio = 1.5;
        SetUiMetrics(1.5, 1.5, 2);
        m_bLarge = true;
    }
    auto* tmpl = new CSingleDocTemplateEx(IDR_MAINFRAME, RUNTIME_CLASS(CQuilloryDoc), RUNTIME_CLASS(CQuilloryMainFrm),
                                          RUNTIME_CLASS(CView));
    m_app->AddDocTemplate(tmpl);
    tmpl->OpenDocumentFile(nullptr);
    m_frame = dynamic_cast<CQuilloryMainFrm*>(m_app->m_pMainWnd);
    if (m_frame) {
        m_frame->SetInitialPlacement(SW_SHOWNORMAL);
        Pump(100);
    }
}

FrameHarness::~FrameHarness()
{
    if (m_app->m_pMainWnd && m_app->m_pMainWnd->IsWindow()) {
        // A modified document would ask to save, and nobody would answer that box.
        if (CQuilloryDoc* doc = Doc())
            doc->ClearModified();
        m_app->CloseAllDocuments(TRUE);
        if (m_app->m_pMainWnd && m_app->m_pMainWnd->IsWindow())
            m_app->m_pMainWnd->DestroyWindow();
    }
    Pump(50);
    MSG msg;
    // A WM_QUIT left in the queue would end the next message loop of this thread.
    while (PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
    }
    if (m_bLarge)
        SetUiMetrics(1.0, 1.0, 1);
}

CQuilloryDoc* FrameHarness::Doc() const
{
    return m_frame ? dynamic_cast<CQuilloryDoc*>(m_frame->GetActiveDocument()) : nullptr;
}

// Goes by the windows really showing, not by the step the frame records. Gives -1 when no pane is
// visible.
int FrameHarness::VisibleStepIndex() const
{
    int visible = -1;
    for (int i = 0; i < kWizardStepCount; ++i) {
        CWizardStep* step = m_frame->GetStep(i);
        if (step && step->GetPane() && IsWindowVisible(step->GetPane()->m_hWnd)) {
            if (visible != -1)
                return -2; // more than one
            visible = i;
        }
    }
    return visible;
}

HWND FrameHarness::VisibleStepPane() const
{
    const int index = VisibleStepIndex();
    return index >= 0 ? m_frame->GetStep(index)->GetPane()->m_hWnd : nullptr;
}
