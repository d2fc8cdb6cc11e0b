// A real report list on a real top-level window, with a message pump that offers queued messages
// to the windows as the application's loop does, and a log of what the list tells its parent.
#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "uikit/ReportCtrl.h"

namespace rltest {

struct Note {
    UINT message;
    WPARAM wp;
    LPARAM lp;
};

class CNoteWnd : public CWnd {
public:
    std::vector<Note> notes;
    LRESULT WindowProc(UINT message, WPARAM wp, LPARAM lp) override
    {
        if (message >= WM_APP + 10000 && message <= WM_APP + 10010)
            notes.push_back({message, wp, lp});
        return CWnd::WindowProc(message, wp, lp);
    }
    int Count(UINT message) const
    {
        int n = 0;
        for (const Note& note : notes)
            n += note.message == message;
        return n;
    }
    const Note* Last(UINT message) const
    {
        for (auto it = notes.rbegin(); it != notes.rend(); ++it)
            if (it->message == message)
                return &*it;
        return nullptr;
    }
};

// Runs the queue for a while, each message offered to PreTranslateMessage from its window up.
void Pump(DWORD ms = 50);
// Runs a user action (xdotool) on another thread while this one pumps: the support's own waits
// dispatch messages without offering them to PreTranslateMessage.
bool OffThread(std::function<bool()> job);
bool PumpUntil(const std::function<bool()>& condition, DWORD timeoutMs = 3000);

class ReportListTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // Rows of single texts in column 0 (user value = position).
    void FillRows(const std::vector<const wchar_t*>& texts);
    std::vector<std::wstring> Column(int column) const;
    // Centre of a cell in the list's client coordinates.
    POINT CellCentre(int row, int column) const;
    // A point on the row's check box.
    POINT CheckBoxPoint(int row) const;

    CNoteWnd m_parent;
    CReportCtrl m_list;
};

} // namespace rltest
