// Whether the machine is online, as far as the program knows: the update checker answers it, and
// the storage layer asks without knowing who answers.
#pragma once
#include <windows.h>

class IOnlineStatus {
public:
    virtual ~IOnlineStatus() = default;
    // The answer so far; may start finding out.
    virtual BOOL IsConnected() = 0;
};

// The answerer made active last (the application's update checker); null when none.
IOnlineStatus* GetActiveOnlineStatus();
void SetActiveOnlineStatus(IOnlineStatus* status);
// Clears the active answerer only when it is this one.
void ClearActiveOnlineStatus(IOnlineStatus* status);
