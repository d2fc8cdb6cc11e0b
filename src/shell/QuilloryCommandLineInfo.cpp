/*
 * Offers each parameter to ParseHandOverSwitch first; a taken one skips the base parser, so
 * ParseLast is called here instead.
 */
#include "shell/QuilloryCommandLineInfo.h"

#include "base/SystemHelpers.h"
#include "shell/StartupSupport.h"

void CQuilloryCommandLineInfo::ParseParam(const wchar_t* param, BOOL isSwitch, BOOL isLast)
{
    if (ParseHandOverSwitch(param, isSwitch, GetDataFolder(), &m_strHandOver, &m_bFromBrennick)) {
        ParseLast(isLast);
        return;
    }
    CCommandLineInfo::ParseParam(param, isSwitch, isLast);
}
