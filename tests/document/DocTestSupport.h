// Shared pieces of the document tests: answering message boxes.
#pragma once
#include <windows.h>

#include <string>
#include <thread>

#include "support/SettingsKey.h"
#include "support/TestFiles.h"

using qytest::ClearPrintSettingsValues;
using qytest::kSettingsKey;
using qytest::ReadFileBytes;
using qytest::WriteFileBytes;

// The caption the document's message boxes carry in these tests.
const std::wstring& TestBoxCaption();

// Answers the next message box of this program as a user would, recording whether one came.
class CBoxAnswerer {
public:
    explicit CBoxAnswerer(int button, DWORD timeoutMs = 10000);
    ~CBoxAnswerer();
    // Waits for the answer and tells whether a box was seen.
    bool Seen();

private:
    std::thread m_thread;
    bool m_seen = false;
    bool m_joined = false;
};
