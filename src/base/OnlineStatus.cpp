/*
 * Holds the active answerer in one atomic pointer; clearing compares first, so a late clear cannot
 * remove a newer answerer.
 */
#include "base/OnlineStatus.h"

#include <atomic>

namespace {

std::atomic<IOnlineStatus*> g_activeStatus{nullptr};

} // namespace

IOnlineStatus* GetActiveOnlineStatus()
{
    return g_activeStatus.load();
}

void SetActiveOnlineStatus(IOnlineStatus* status)
{
    g_activeStatus = status;
}

void ClearActiveOnlineStatus(IOnlineStatus* status)
{
    g_activeStatus.compare_exchange_strong(status, nullptr);
}
