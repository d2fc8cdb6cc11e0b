// Finding and creating the LightScribe print manager's server on this machine.
#pragma once
#include <windows.h>

#include <string>

#include "interfaces/LightScribeInterfaces.h"

// TRUE when HKEY_CLASSES_ROOT\CLSID\{class}\InprocServer32 opens and its default value names a
// file that exists; serverPath (optional) gets that file.
BOOL IsLabelBurnManagerPresent(std::wstring* serverPath = nullptr);
// CoCreateInstance of the class with class context 23, asking for ILabelBurnManager.
HRESULT CreateLabelBurnManager(ILabelBurnManager** manager);
