// Shared pieces of the document tests: the settings key, files, and answering message boxes.
#pragma once
#include <windows.h>

#include <string>
#include <thread>

extern const wchar_t kSettingsKey[]; // "Software\Vantorel\Quillory\2.5" under HKEY_CURRENT_USER

// Removes the print settings values so that a new document starts from the defaults.
void ClearPrintSettingsValues();

void WriteUtf8File(const std::wstring& path, const std::string& text);
std::string ReadFileBytes(const std::wstring& path);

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
