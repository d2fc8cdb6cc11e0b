#include "FakeTyporel.h"

#include <cstring>

namespace {

FakeTyporelLog g_log = {};
int g_accept = 0;
int g_giveObject = 1;
bool g_haveReturn = false;
TitleStyleSet g_return = {};

void Called(int slot)
{
    if (g_log.callCount < kFakeMaxCalls)
        g_log.calls[g_log.callCount++] = slot;
}

int Unused(int slot)
{
    Called(slot);
    return 0;
}

template <class T>
int Take(int slot, T* to, const T* from)
{
    Called(slot);
    if (from)
        std::memcpy(to, from, sizeof(T));
    return 1;
}

template <class T>
int Give(int slot, T* to, const T& received, const T& answer)
{
    Called(slot);
    if (to)
        std::memcpy(to, g_haveReturn ? &answer : &received, sizeof(T));
    return 1;
}

class CFakeDialog final : public ITitleFontDialog {
public:
    int TITLEFONT_CALL GetVersion() override { return Unused(0); }
    int TITLEFONT_CALL SetResourcePath(const wchar_t* path) override
    {
        Called(1);
        std::memcpy(g_log.path, path, sizeof(g_log.path));
        return 1;
    }
    int TITLEFONT_CALL Unused2() override { return Unused(2); }
    int TITLEFONT_CALL SetFontStyle(const TitleFontStyle* c) override { return Take(3, &g_log.received.font, c); }
    int TITLEFONT_CALL SetFaceStyle(const TitleFaceStyle* b) override { return Take(4, &g_log.received.face, b); }
    int TITLEFONT_CALL SetBorderStyle(const TitleBorderStyle* a) override
    {
        return Take(5, &g_log.received.border, a);
    }
    int TITLEFONT_CALL SetShadowStyle(const TitleShadowStyle* e) override
    {
        return Take(6, &g_log.received.shadow, e);
    }
    int TITLEFONT_CALL Unused7() override { return Unused(7); }
    int TITLEFONT_CALL SetParagraphStyle(const TitleParagraphStyle* d) override
    {
        return Take(8, &g_log.received.paragraph, d);
    }
    int TITLEFONT_CALL Unused9() override { return Unused(9); }
    int TITLEFONT_CALL Unused10() override { return Unused(10); }
    int TITLEFONT_CALL Unused11() override { return Unused(11); }
    int TITLEFONT_CALL Unused12() override { return Unused(12); }
    int TITLEFONT_CALL Unused13() override { return Unused(13); }
    int TITLEFONT_CALL Unused14() override { return Unused(14); }
    int TITLEFONT_CALL DoModal(HWND parent) override
    {
        Called(15);
        g_log.parent = parent;
        return g_accept;
    }
    int TITLEFONT_CALL GetFontStyle(TitleFontStyle* c) override
    {
        return Give(16, c, g_log.received.font, g_return.font);
    }
    int TITLEFONT_CALL GetFaceStyle(TitleFaceStyle* b) override
    {
        return Give(17, b, g_log.received.face, g_return.face);
    }
    int TITLEFONT_CALL GetBorderStyle(TitleBorderStyle* a) override
    {
        return Give(18, a, g_log.received.border, g_return.border);
    }
    int TITLEFONT_CALL GetShadowStyle(TitleShadowStyle* e) override
    {
        return Give(19, e, g_log.received.shadow, g_return.shadow);
    }
    int TITLEFONT_CALL Unused20() override { return Unused(20); }
    int TITLEFONT_CALL GetParagraphStyle(TitleParagraphStyle* d) override
    {
        return Give(21, d, g_log.received.paragraph, g_return.paragraph);
    }
    int TITLEFONT_CALL Unused22() override { return Unused(22); }
    int TITLEFONT_CALL Unused23() override { return Unused(23); }
    int TITLEFONT_CALL Unused24() override { return Unused(24); }
    int TITLEFONT_CALL SetStraightText(int straight) override
    {
        Called(25);
        g_log.straight = straight;
        return 1;
    }
};

CFakeDialog g_dialog;

} // namespace

extern "C" ITitleFontDialog* TITLEFONT_CALL GetTitleFontDialog()
{
    return g_giveObject ? &g_dialog : nullptr;
}

extern "C" void TITLEFONT_CALL FakeTyporelSetup(int accept, int giveObject, const TitleStyleSet* toReturn)
{
    g_log = {};
    g_log.straight = -1;
    g_accept = accept;
    g_giveObject = giveObject;
    g_haveReturn = toReturn != nullptr;
    if (toReturn)
        g_return = *toReturn;
}

extern "C" void TITLEFONT_CALL FakeTyporelGetLog(FakeTyporelLog* log)
{
    *log = g_log;
}
