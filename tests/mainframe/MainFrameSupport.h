// The main frame made in the test process as the program makes it: application object, the
// English resource library, the document template and a new document.
#pragma once
#include <windows.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>

#include "project/QuilloryDoc.h"
#include "shell/QuilloryApp.h"
#include "shell/QuilloryMainFrm.h"

// Answers the next message box of this process with a button, from a second thread, and keeps
// its text.
class BoxAnswerer {
public:
    explicit BoxAnswerer(int button, DWORD timeoutMs = 8000);
    ~BoxAnswerer();
    // Waits for the answering thread; TRUE when a box was seen.
    bool Finish();
    const std::wstring& Text() const { return m_text; }

private:
    int m_button;
    DWORD m_timeout;
    std::wstring m_text;
    std::atomic<bool> m_seen{false};
    std::thread m_thread;
};

// Any message box of this process showing now.
HWND FindProcessMessageBox();

class FrameHarness {
public:
    // views: the four step views (null: stand-ins for all four).
    explicit FrameHarness(const CRuntimeClass* const* views = nullptr);
    // With programViews the steps get the program's own views.
    explicit FrameHarness(bool programViews);
    ~FrameHarness();
    bool Ok() const { return m_frame != nullptr; }
    CQuilloryMainFrm* Frame() const { return m_frame; }
    CQuilloryDoc* Doc() const;
    CQuilloryApp& App() { return *m_app; }
    // The pane of the step splitter that is visible at the step's place.
    HWND VisibleStepPane() const;
    int VisibleStepIndex() const;

private:
    std::unique_ptr<CQuilloryApp> m_app;
    CQuilloryMainFrm* m_frame = nullptr;
};

// The English resource library of the program folder, loaded once.
HMODULE ResourceLibrary();
// GDI+ for the rest of the process.
void StartGdiplus();
std::wstring ResString(UINT id);
void Pump(DWORD ms);
