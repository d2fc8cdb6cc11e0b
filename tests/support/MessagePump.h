// Lets the calling thread's queue run for a while (posted messages, timers, paints).
#pragma once
#include <windows.h>

namespace qytest {

void PumpMessages(DWORD ms);

} // namespace qytest
