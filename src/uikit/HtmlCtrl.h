// A web browser control placed as a child inside another window that behaves like static
// content: no keyboard accelerators or menus of the browser, no right clicks, no dropped files,
// and links that ask for a new window open in the user's default web browser instead.
#pragma once
#include <windows.h>

#include <exdisp.h>
#include <oleidl.h>

#include <string>

#include "base/Scoped.h"
#include "framework/View.h"

// The control id of the view.
constexpr UINT kHtmlCtrlId = 0xE900;

class CHtmlSite;

class CHtmlCtrl : public CView {
    DECLARE_DYNCREATE(CHtmlCtrl)
public:
    CHtmlCtrl();
    ~CHtmlCtrl() override;

    // The view as a hidden child in the rectangle, with the browser 2 pixels beyond it on every
    // side, not a drop target, and on top of its siblings. FALSE when the view or the browser
    // cannot be made.
    BOOL CreateFromStatic(const RECT& rect, CWnd* parent);
    BOOL CreateFromStatic(const RECT& rect, HWND parent);
    BOOL Navigate2(const wchar_t* url);
    IWebBrowser2* GetBrowser() const { return m_browser; }
    // The browser's own window (null while it has none).
    HWND GetBrowserWindow() const;

    // The default web browser: the open command of the web protocol names an existing program.
    static BOOL IsDefaultBrowserPresent();
    // The program path of such a command: the text between its first two double quotes; FALSE
    // when there is no such pair.
    static BOOL BrowserPathFromCommand(const wchar_t* command, std::wstring& path);
    // The browser's request for a new window: always cancelled; the URL goes to the default
    // browser when one is present. TRUE when it was handed over.
    virtual BOOL OnNewWindow3(const wchar_t* url, VARIANT_BOOL* cancel);

    BOOL PreTranslateMessage(MSG* msg) override;
    LRESULT WindowProc(UINT message, WPARAM wp, LPARAM lp) override;

protected:
    void PlaceBrowser();
    void ReleaseBrowser();

    CComPtr<IOleObject> m_oleObject;
    CComPtr<IWebBrowser2> m_browser;
    CHtmlSite* m_site = nullptr;
    DWORD m_cookie = 0;
};
