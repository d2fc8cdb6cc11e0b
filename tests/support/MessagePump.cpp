/*
 * Empties the calling thread's message queue, sleeps briefly and repeats until the time is up; 0
 * still gives one round.
 */
#include "support/MessagePump.h"

namespace qytest {

void PumpMessages(DWORD ms)
{
    const DWORD start = GetTickCount();
    do {
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
        Sleep(5);
    } while (GetTickCount() - start < ms);
}

} // namespace qytest
