// Windows version codes and the drive-check tool run at start-up.
#pragma once
#include <windows.h>

#include <string>

// 1 Windows 95, 2 Windows 98, 3 Windows Me, 4 NT 3.51, 5 NT 4.0, 6 Windows 2000, 7 Windows XP,
// 8 anything else.
int OSVersionCodeFrom(DWORD platformId, DWORD major, DWORD minor);
BOOL GetOSVersionCode(int* code);

// The tool beside the program ("VTDrvChk.exe"), run only on NT 3.51 to XP.
std::wstring GetDriveCheckToolPath();
BOOL RunDriveCheckTool(DWORD* exitCode);
// Runs the tool at the path without a window and waits at most timeoutMs for it. TRUE with the
// exit code when it ended in time; a tool still running is left to run.
BOOL RunDriveCheckToolAt(const std::wstring& path, DWORD timeoutMs, DWORD* exitCode);
