// What the command line asks for: parsed parameter by parameter through a virtual ParseParam.
#pragma once
#include "framework/CmdTarget.h"

#include <string>

class CCommandLineInfo : public CObject {
public:
    enum ShellCommand { FileNew, FileOpen, FileNothing = -1 };

    CCommandLineInfo() = default;

    // One parameter; a switch ("/x" or "-x") arrives without its leading character.
    virtual void ParseParam(const wchar_t* param, BOOL isSwitch, BOOL isLast);

    // The parameters after the program name.
    void ParseArguments(int count, const wchar_t* const* args);
    // A whole command line as the process received it (program name first).
    void ParseCommandLineText(const wchar_t* commandLine);

    BOOL m_bShowSplash = TRUE;
    ShellCommand m_nShellCommand = FileNew;
    std::wstring m_strFileName;

protected:
    void ParseParamFlag(const wchar_t* param);
    void ParseParamNotFlag(const wchar_t* param);
    void ParseLast(BOOL isLast);
};
