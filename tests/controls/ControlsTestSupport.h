// A real dialog on the screen with the kit's controls laid over its template's controls, the
// messages its parent receives, and pictures the tests make for skins.
#pragma once
#include "framework/Dialog.h"

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

namespace controlstest {

constexpr WORD kButtonAtom = 0x0080;
constexpr WORD kEditAtom = 0x0081;
constexpr WORD kStaticAtom = 0x0082;

// A DLGTEMPLATE with items; class names for controls without an atom.
class TemplateBuilder {
public:
    TemplateBuilder(const wchar_t* title, short cx, short cy);
    void Item(WORD atom, const wchar_t* text, DWORD style, short x, short y, short cx, short cy, WORD id);
    void Item(const wchar_t* className, const wchar_t* text, DWORD style, short x, short y, short cx, short cy,
              WORD id);
    const DLGTEMPLATE* Get() const { return reinterpret_cast<const DLGTEMPLATE*>(m_words.data()); }

private:
    void Head(DWORD style, short x, short y, short cx, short cy, WORD id);
    void Word(WORD w) { m_words.push_back(w); }
    void Text(const wchar_t* s);
    std::vector<WORD> m_words;
};

struct Received {
    UINT message;
    WPARAM wp;
    LPARAM lp;
    UINT notifyCode;  // WM_NOTIFY only
    HWND from;        // WM_COMMAND and WM_NOTIFY
};

// A modeless dialog at a fixed place on the screen that records what its controls tell it.
class TestDialog : public CDialog {
public:
    // The dialog is shown at (x, y) of the screen; init runs in OnInitDialog (subclassing).
    bool Open(const TemplateBuilder& tmpl, std::function<void(TestDialog&)> init = nullptr, int x = 40, int y = 40);
    void Close();
    ~TestDialog() override;

    std::vector<Received> received;
    size_t Count(UINT message, UINT notifyCode = 0) const;
    // Paints of its own: a solid colour, so transparent controls show it.
    COLORREF background = RGB(40, 90, 200);

protected:
    BOOL OnInitDialog() override;
    BOOL OnWndMsg(UINT message, WPARAM wp, LPARAM lp, LRESULT* result) override;

private:
    std::function<void(TestDialog&)> m_init;
};

// Runs the thread's messages for a while, or until the condition holds.
void Pump(DWORD ms);
bool PumpUntil(const std::function<bool()>& condition, DWORD timeoutMs = 3000);

// A horizontal strip of four frames, each filled with its colour; alpha 0 in the given columns
// of every frame (from the left of the frame). Saved as PNG.
bool MakeStripPng(const std::wstring& path, int frameWidth, int frameHeight, const COLORREF colors[4],
                  int transparentColumns = 0);
// The same strip as a 24-bit DIB section (owned by the caller).
HBITMAP MakeStripBitmap(int frameWidth, int frameHeight, const COLORREF colors[4]);

// The control's client area as it is on the screen now.
COLORREF ScreenPixel(HWND window, int clientX, int clientY);

// xdotool steps of a user's mouse.
bool MouseMoveTo(HWND window, int clientX, int clientY);
bool MouseDown();
bool MouseUp();

} // namespace controlstest
