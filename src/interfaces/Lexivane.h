// Implemented by the language library "Lexivane\Lexivane.dll"; called by the application object.
// The factory export is "GetLexivane"; the table order is fixed here.
#pragma once
#include <windows.h>

// Every text buffer is 260 wide characters; the library writes at most 259 of them and the
// caller terminates the buffer itself after each call.
constexpr int kLexivaneBufferChars = 260;

class ILexivane {
public:
    virtual int GetVersion() = 0;
    virtual int GetLanguageCount() = 0;
    virtual BOOL GetAppliedLanguage(wchar_t* code) = 0;
    virtual BOOL GetLanguageAt(int index, wchar_t* code, wchar_t* displayName) = 0;
    virtual BOOL SetLanguage(const wchar_t* code) = 0;
    virtual BOOL GetResourceLibraryPath(wchar_t* path) = 0;
    virtual BOOL GetSystemLanguage(wchar_t* code) = 0;
    virtual int GetPathCount() = 0;
    virtual BOOL GetPathAt(int index, wchar_t* name, wchar_t* value) = 0;
    virtual BOOL ApplyLanguage() = 0;

protected:
    ~ILexivane() = default; // never released through this interface
};

// resourceList, referenceList, startMenuList: full paths of the three list files.
// startWithSystemLanguage: the system language is the current one until SetLanguage.
// readLists: read the list files (0 gives an object without languages or paths).
typedef ILexivane* (__cdecl* GetLexivaneProc)(const wchar_t* resourceList, const wchar_t* referenceList,
                                              const wchar_t* startMenuList, int startWithSystemLanguage,
                                              int readLists);
