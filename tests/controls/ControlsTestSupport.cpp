/*
 * Builds dialog templates in memory, opens them as real windows and records what their controls
 * send. TemplateBuilder appends words in the order Windows reads them; TestDialog::Open creates
 * the window from them, OnInitDialog runs the caller's set-up, and from then on OnWndMsg fills the
 * list that Count searches. The windows live on the calling thread, so nothing is painted or
 * delivered by input unless Pump runs; Open, Close and PumpUntil all go through it. The rest makes
 * four-frame strips, reads screen pixels and drives the pointer.
 */
#include "ControlsTestSupport.h"

#include "support/TestImage.h"
#include "support/TestProcess.h"

#include <objidl.h>

#include <gdiplus.h>

namespace controlstest {

TemplateBuilder::TemplateBuilder(const wchar_t* title, short cx, short cy)
{
    DLGTEMPLATE t = {};
    // DS_SETFONT promises a point size and a face name after the title; the constructor's last two
    // appends supply them.
    t.style = DS_SETFONT | WS_POPUP | WS_CAPTION | WS_SYSMENU;
    t.cx = cx;
    t.cy = cy;
    const WORD* w = reinterpret_cast<const WORD*>(&t);
    // The header is 18 bytes, so 9 words are copied; its item count starts at 0.
    m_words.insert(m_words.end(), w, w + sizeof(t) / 2);
    Word(0);  // menu
    Word(0);  // class
    Text(title);
    Word(8);
    Text(L"MS Shell Dlg");
}

void TemplateBuilder::Text(const wchar_t* s)
{
    for (; *s; ++s)
        Word(static_cast<WORD>(*s));
    Word(0);
}

void TemplateBuilder::Head(DWORD style, short x, short y, short cx, short cy, WORD id)
{
    // Item headers must start on a DWORD boundary, so an odd word count gets one word of padding.
    if (m_words.size() % 2)
        Word(0);
    DLGITEMTEMPLATE item = {};
    item.style = style | WS_CHILD | WS_VISIBLE;
    item.x = x;
    item.y = y;
    item.cx = cx;
    item.cy = cy;
    item.id = id;
    const WORD* w = reinterpret_cast<const WORD*>(&item);
    m_words.insert(m_words.end(), w, w + sizeof(item) / 2);
    // The address is taken anew here because the insert may have moved the vector's storage.
    ++reinterpret_cast<DLGTEMPLATE*>(m_words.data())->cdit;
}

void TemplateBuilder::Item(WORD atom, const wchar_t* text, DWORD style, short x, short y, short cx, short cy,
                           WORD id)
{
    Head(style, x, y, cx, cy, id);
    // 0xFFFF tells Windows that an atom follows instead of a class name.
    Word(0xFFFF);
    Word(atom);
    Text(text);
    // No creation data.
    Word(0);
}

void TemplateBuilder::Item(const wchar_t* className, const wchar_t* text, DWORD style, short x, short y, short cx,
                           short cy, WORD id)
{
    Head(style, x, y, cx, cy, id);
    Text(className);
    Text(text);
    Word(0);
}

bool TestDialog::Open(const TemplateBuilder& tmpl, std::function<void(TestDialog&)> init, int x, int y)
{
    // Stored before the creation, during which OnInitDialog already needs it.
    m_init = std::move(init);
    if (!CreateIndirect(tmpl.Get(), nullptr))
        return false;
    ::SetWindowPos(m_hWnd, HWND_TOP, x, y, 0, 0, SWP_NOSIZE | SWP_SHOWWINDOW);
    ::SetForegroundWindow(m_hWnd);
    ::UpdateWindow(m_hWnd);
    Pump(150);
    return true;
}

void TestDialog::Close()
{
    if (m_hWnd && ::IsWindow(m_hWnd))
        ::DestroyWindow(m_hWnd);
    Pump(30);
}

TestDialog::~TestDialog()
{
    // Closing here, with the object still a whole TestDialog, lets messages sent during the
    // destruction reach its own OnWndMsg and list.
    Close();
}

size_t TestDialog::Count(UINT message, UINT notifyCode) const
{
    size_t n = 0;
    // The code matters for WM_NOTIFY alone; leaving it at 0 there counts just notifications with
    // code 0.
    for (const Received& r : received)
        if (r.message == message && (message != WM_NOTIFY || r.notifyCode == notifyCode))
            ++n;
    return n;
}

BOOL TestDialog::OnInitDialog()
{
    CDialog::OnInitDialog();
    if (m_init)
        m_init(*this);
    return TRUE;
}

BOOL TestDialog::OnWndMsg(UINT message, WPARAM wp, LPARAM lp, LRESULT* result)
{
    switch (message) {
    case WM_COMMAND:
        received.push_back({message, wp, lp, 0, reinterpret_cast<HWND>(lp)});
        *result = 0;
        return TRUE;  // no dialog defaults in these tests
    case WM_NOTIFY: {
        const auto* hdr = reinterpret_cast<const NMHDR*>(lp);
        // Code and sender are copied because the structure behind lp belongs to the sender and may
        // be gone when a test looks. Unlike WM_COMMAND, the message then goes on to CDialog.
        received.push_back({message, wp, lp, hdr ? hdr->code : 0, hdr ? hdr->hwndFrom : nullptr});
        break;
    }
    case WM_USER + 47:
    case WM_USER + 238:
    case WM_USER + 239:
        received.push_back({message, wp, lp, 0, nullptr});
        *result = 0;
        return TRUE;
    case WM_ERASEBKGND: {
        RECT rc;
        ::GetClientRect(m_hWnd, &rc);
        HBRUSH brush = CreateSolidBrush(background);
        FillRect(reinterpret_cast<HDC>(wp), &rc, brush);
        DeleteObject(brush);
        *result = TRUE;
        return TRUE;
    }
    default:
        break;
    }
    return CDialog::OnWndMsg(message, wp, lp, result);
}

void Pump(DWORD ms)
{
    // The signed difference survives the tick counter's wrap: with end at 5 and the clock at
    // 0xFFFFFFFB, 10 ms remain. Pump(0) still empties the queue once.
    const DWORD end = GetTickCount() + ms;
    do {
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
        Sleep(5);
    } while (static_cast<int>(end - GetTickCount()) > 0);
}

bool PumpUntil(const std::function<bool()>& condition, DWORD timeoutMs)
{
    const DWORD end = GetTickCount() + timeoutMs;
    for (;;) {
        // Pumps and tests before looking at the clock, so the condition is tried at least once
        // even with a timeout of 0.
        Pump(10);
        if (condition())
            return true;
        if (static_cast<int>(end - GetTickCount()) <= 0)
            return false;
    }
}

bool MakeStripPng(const std::wstring& path, int frameWidth, int frameHeight, const COLORREF colors[4],
                  int transparentColumns)
{
    qytest::TestImage image(frameWidth * 4, frameHeight);
    for (int f = 0; f < 4; ++f) {
        const COLORREF c = colors[f];
        // COLORREF has red in its low byte, ARGB has it in bits 16 to 23: RGB(220, 30, 30) becomes
        // 0xFFDC1E1E.
        const uint32_t argb = 0xFF000000u | (uint32_t(GetRValue(c)) << 16) | (uint32_t(GetGValue(c)) << 8) |
                              GetBValue(c);
        for (int y = 0; y < frameHeight; ++y)
            for (int x = 0; x < frameWidth; ++x)
                image.At(f * frameWidth + x, y) = x < transparentColumns ? 0u : argb;
    }
    return image.SavePng(path);
}

HBITMAP MakeStripBitmap(int frameWidth, int frameHeight, const COLORREF colors[4])
{
    BITMAPINFO bi = {};
    bi.bmiHeader.biSize = sizeof(bi.bmiHeader);
    bi.bmiHeader.biWidth = frameWidth * 4;
    // A negative height makes the rows run from the top down, so row 0 is the top one.
    bi.bmiHeader.biHeight = -frameHeight;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!bitmap)
        return nullptr;
    auto* px = static_cast<uint32_t*>(bits);
    for (int y = 0; y < frameHeight; ++y)
        for (int x = 0; x < frameWidth * 4; ++x) {
            // With frames 40 wide, column 85 falls in frame 85 / 40 = 2.
            const COLORREF c = colors[x / frameWidth];
            px[y * frameWidth * 4 + x] = (uint32_t(GetRValue(c)) << 16) | (uint32_t(GetGValue(c)) << 8) | GetBValue(c);
        }
    return bitmap;
}

COLORREF ScreenPixel(HWND window, int clientX, int clientY)
{
    POINT pt = {clientX, clientY};
    ClientToScreen(window, &pt);
    const RECT area = {pt.x, pt.y, pt.x + 1, pt.y + 1};
    qytest::TestImage image = qytest::CaptureScreen(area);
    // CLR_INVALID equals no RGB value, so a failed capture cannot pass for a colour.
    return image.Empty() ? CLR_INVALID : image.Pixel(0, 0);
}

bool MouseMoveTo(HWND window, int clientX, int clientY)
{
    POINT pt = {clientX, clientY};
    ClientToScreen(window, &pt);
    return qytest::XdoTool({"mousemove", std::to_string(pt.x), std::to_string(pt.y)}) == 0;
}

bool MouseDown()
{
    return qytest::XdoTool({"mousedown", "1"}) == 0;
}

bool MouseUp()
{
    return qytest::XdoTool({"mouseup", "1"}) == 0;
}

} // namespace controlstest
