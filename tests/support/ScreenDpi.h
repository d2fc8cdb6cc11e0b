// A screen of another resolution for the programs a test starts, and running the test program
// again as such a program.
#pragma once
#include <windows.h>

#include <string>
#include <vector>

namespace qytest {

// While it lives, programs started from now on see the screen at this many dots per inch: Wine
// reads HKCU\Control Panel\Desktop "LogPixels" once, when a process starts. Every process of the
// Wine prefix sees it, so only test programs with a Wine of their own (PRIVATE_WINE) use it.
class ScopedScreenDpi {
public:
    explicit ScopedScreenDpi(int dpi);
    ~ScopedScreenDpi();
    ScopedScreenDpi(const ScopedScreenDpi&) = delete;
    ScopedScreenDpi& operator=(const ScopedScreenDpi&) = delete;
    bool Ok() const { return m_ok; }

private:
    DWORD m_previous = 0;
    bool m_hadPrevious = false;
    bool m_ok = false;
};

// The screen's resolution as this process sees it.
int ScreenDpi();

// Runs this test program again with the arguments and waits for it; its output goes to this
// program's. The exit code, or -1 when it could not start or did not end in time (then it is ended).
int RunThisProgram(const std::vector<std::wstring>& args, DWORD timeoutMs);

} // namespace qytest
