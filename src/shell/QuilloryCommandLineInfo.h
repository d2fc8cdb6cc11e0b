// The program's command line: the "I:" switch names a hand-over file or the calling burning
// application; everything else is the framework's.
#pragma once
#include "framework/CommandLineInfo.h"

#include <string>

class CQuilloryCommandLineInfo : public CCommandLineInfo {
public:
    CQuilloryCommandLineInfo() = default;

    void ParseParam(const wchar_t* param, BOOL isSwitch, BOOL isLast) override;
    std::wstring GetHandOverPath() const { return m_strHandOver; }

    std::wstring m_strHandOver;
    BOOL m_bFromBrennick = FALSE;
};
