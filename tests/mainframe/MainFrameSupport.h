// The main frame made in the test process as the program makes it: application object, the
// English resource library, the document template and a new document.
#pragma once
#include <windows.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "project/QuilloryDoc.h"
#include "shell/QuilloryApp.h"
#include "shell/QuilloryMainFrm.h"

// Answers the next message boxes of this process (one unless told more) with a button, from a
// second thread, and keeps their texts.
class BoxAnswerer {
public:
    explicit BoxAnswerer(int button, DWORD timeoutMs = 8000, int count = 1);
    ~BoxAnswerer();
    // Waits for the answering thread; TRUE when a box was seen.
    bool Finish();
    const std::wstring& Text() const { return m_texts.empty() ? m_none : m_texts.front(); }
    // Every box answered, in order; read after Finish.
    const std::vector<std::wstring>& Texts() const { return m_texts; }
    // Boxes answered so far; may be read while the answering goes on.
    int Answered() const { return m_answered; }

private:
    int m_button;
    DWORD m_timeout;
    int m_count;
    std::wstring m_none;
    std::vector<std::wstring> m_texts;
    std::atomic<bool> m_seen{false};
    std::atomic<int> m_answered{0};
    std::thread m_thread;
};

// Any message box of this process showing now.
HWND FindProcessMessageBox();

class FrameHarness {
public:
    // views: the four step views (null: stand-ins for all four).
    explicit FrameHarness(const CRuntimeClass* const* views = nullptr, int displayMode = 1);
    // With programViews the steps get the program's own views; displayMode 2 makes the frame
    // in the large interface (scale 1.5), as the program does on a display of 144 dpi.
    explicit FrameHarness(bool programViews, int displayMode = 1);
    ~FrameHarness();
    bool Ok() const { return m_frame != nullptr; }
    CQuilloryMainFrm* Frame() const { return m_frame; }
    CQuilloryDoc* Doc() const;
    CQuilloryApp& App() { return *m_app; }
    // The pane of the step splitter that is visible at the step's place.
    HWND VisibleStepPane() const;
    int VisibleStepIndex() const;

private:
    // views: the override of the frame's step views (null: its own table).
    void Start(const CRuntimeClass* const* views, int displayMode);

    std::unique_ptr<CQuilloryApp> m_app;
    CQuilloryMainFrm* m_frame = nullptr;
    bool m_bLarge = false;
};

// The resource library of the program folder, loaded once: the English one, or that of the
// language QY_RESOURCE_LANGUAGE names.
HMODULE ResourceLibrary();
// GDI+ for the rest of the process.
void StartGdiplus();
std::wstring ResString(UINT id);
void Pump(DWORD ms);
