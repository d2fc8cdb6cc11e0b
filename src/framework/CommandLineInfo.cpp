#include "framework/CommandLineInfo.h"

#include <shellapi.h>

#include <vector>

void CCommandLineInfo::ParseParam(const wchar_t* param, BOOL isSwitch, BOOL isLast)
{
    if (isSwitch)
        ParseParamFlag(param);
    else
        ParseParamNotFlag(param);
    ParseLast(isLast);
}

void CCommandLineInfo::ParseParamFlag(const wchar_t* param)
{
    if (_wcsicmp(param, L"nologo") == 0)
        m_bShowSplash = FALSE;
}

void CCommandLineInfo::ParseParamNotFlag(const wchar_t* param)
{
    if (m_strFileName.empty())
        m_strFileName = param;
}

void CCommandLineInfo::ParseLast(BOOL isLast)
{
    if (isLast && m_nShellCommand == FileNew && !m_strFileName.empty())
        m_nShellCommand = FileOpen;
}

void CCommandLineInfo::ParseArguments(int count, const wchar_t* const* args)
{
    for (int i = 0; i < count; ++i) {
        const wchar_t* arg = args[i] ? args[i] : L"";
        const BOOL isSwitch = arg[0] == L'-' || arg[0] == L'/';
        ParseParam(isSwitch ? arg + 1 : arg, isSwitch, i == count - 1);
    }
}

void CCommandLineInfo::ParseCommandLineText(const wchar_t* commandLine)
{
    if (!commandLine || !*commandLine)
        return;
    int count = 0;
    wchar_t** args = CommandLineToArgvW(commandLine, &count);
    if (!args)
        return;
    if (count > 1)
        ParseArguments(count - 1, args + 1);
    LocalFree(args);
}
