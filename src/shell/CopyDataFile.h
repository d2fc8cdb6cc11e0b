// The file a WM_COPYDATA hand-over names: accepted only as a terminated wide text within the
// data's size that names an existing ".qyp" file.
#pragma once
#include <windows.h>

#include <string>

BOOL GetCopyDataProjectPath(const COPYDATASTRUCT* data, std::wstring* path);
