#include "framework/CmdTarget.h"

const CRuntimeClass CObject::classCObject = {"CObject", nullptr, nullptr};
IMPLEMENT_DYNAMIC(CCmdTarget, CObject)

bool CRuntimeClass::IsDerivedFrom(const CRuntimeClass* base) const
{
    for (const CRuntimeClass* c = this; c; c = c->m_pBaseClass) {
        if (c == base)
            return true;
    }
    return false;
}

const MessageMap* CCmdTarget::GetThisMessageMap()
{
    static const MessageEntry entries[] = {{MsgKind::End, 0, 0, 0, nullptr}};
    static const MessageMap map = {nullptr, entries};
    return &map;
}

namespace {

bool InRange(const MessageEntry& e, UINT id)
{
    return id >= e.idFirst && id <= e.idLast;
}

template <typename Pred>
const MessageEntry* FindEntry(const MessageMap* map, Pred pred)
{
    for (; map; map = map->base ? map->base() : nullptr) {
        for (const MessageEntry* e = map->entries; e->kind != MsgKind::End; ++e) {
            if (pred(*e))
                return e;
        }
    }
    return nullptr;
}

} // namespace

const MessageEntry* CCmdTarget::FindMessageEntry(UINT message) const
{
    return FindEntry(GetMessageMap(),
                     [&](const MessageEntry& e) { return e.kind == MsgKind::Message && e.message == message; });
}

const MessageEntry* CCmdTarget::FindNotifyEntry(UINT code, UINT id) const
{
    return FindEntry(GetMessageMap(), [&](const MessageEntry& e) {
        return e.kind == MsgKind::Notify && e.message == code && InRange(e, id);
    });
}

bool CCmdTarget::DispatchMessageEntry(UINT message, WPARAM wp, LPARAM lp, LRESULT& result)
{
    // Walk every matching entry: a handler that declines lets a base class's entry try.
    for (const MessageMap* map = GetMessageMap(); map; map = map->base ? map->base() : nullptr) {
        for (const MessageEntry* e = map->entries; e->kind != MsgKind::End; ++e) {
            if (e->kind != MsgKind::Message || e->message != message)
                continue;
            auto fn = reinterpret_cast<MsgHandler>(e->handler);
            if ((this->*fn)(wp, lp, result))
                return true;
        }
    }
    return false;
}

bool CCmdTarget::DispatchNotify(NMHDR* hdr, LRESULT& result)
{
    const MessageEntry* e = FindNotifyEntry(hdr->code, static_cast<UINT>(hdr->idFrom));
    if (!e)
        return false;
    result = 0;
    auto fn = reinterpret_cast<NotifyHandler>(e->handler);
    (this->*fn)(hdr, &result);
    return true;
}

BOOL CCmdTarget::OnCmdMsg(UINT id, int code, void* extra)
{
    for (const MessageMap* map = GetMessageMap(); map; map = map->base ? map->base() : nullptr) {
        for (const MessageEntry* e = map->entries; e->kind != MsgKind::End; ++e) {
            if (!InRange(*e, id))
                continue;
            if (code == CN_UPDATE_COMMAND_UI) {
                if (e->kind != MsgKind::UpdateUI)
                    continue;
                auto* ui = static_cast<CCmdUI*>(extra);
                (this->*reinterpret_cast<UpdateHandler>(e->handler))(ui);
                return TRUE;
            }
            switch (e->kind) {
            case MsgKind::Command:
                if (code != CN_COMMAND)
                    break;
                if (extra)  // a probe: is there a handler?
                    return TRUE;
                (this->*reinterpret_cast<CmdHandler>(e->handler))();
                return TRUE;
            case MsgKind::CommandId:
                if (code != CN_COMMAND)
                    break;
                if (extra)
                    return TRUE;
                (this->*reinterpret_cast<CmdIdHandler>(e->handler))(id);
                return TRUE;
            case MsgKind::CommandEx:
                if (code != CN_COMMAND)
                    break;
                if (extra)
                    return TRUE;
                if ((this->*reinterpret_cast<CmdExHandler>(e->handler))(id))
                    return TRUE;
                break;
            case MsgKind::CtlCommand:
                if (static_cast<UINT>(code) != e->message)
                    break;
                if (extra)
                    return TRUE;
                (this->*reinterpret_cast<CmdHandler>(e->handler))();
                return TRUE;
            default:
                break;
            }
        }
    }
    return FALSE;
}

void CCmdUI::Enable(BOOL on)
{
    m_bEnabled = on;
    m_bEnableChanged = TRUE;
    if (m_hMenu)
        EnableMenuItem(m_hMenu, m_nIndex, MF_BYPOSITION | (on ? MF_ENABLED : (MF_DISABLED | MF_GRAYED)));
    else if (m_hOther)
        EnableWindow(m_hOther, on);
}

void CCmdUI::SetCheck(int check)
{
    m_nCheck = check;
    if (m_hMenu)
        CheckMenuItem(m_hMenu, m_nIndex, MF_BYPOSITION | (check ? MF_CHECKED : MF_UNCHECKED));
    else if (m_hOther)
        SendMessageW(m_hOther, BM_SETCHECK, check, 0);
}

void CCmdUI::SetText(const wchar_t* text)
{
    if (m_hMenu) {
        MENUITEMINFOW info = {};
        info.cbSize = sizeof(info);
        info.fMask = MIIM_STRING;
        info.dwTypeData = const_cast<wchar_t*>(text ? text : L"");
        SetMenuItemInfoW(m_hMenu, m_nIndex, TRUE, &info);
    } else if (m_hOther) {
        SetWindowTextW(m_hOther, text ? text : L"");
    }
}

BOOL CCmdUI::DoUpdate(CCmdTarget* target, BOOL disableIfNoHandler)
{
    m_bEnableChanged = FALSE;
    if (!target)
        return FALSE;
    BOOL handled = target->OnCmdMsg(m_nID, CN_UPDATE_COMMAND_UI, this);
    if (!handled && disableIfNoHandler && !m_bEnableChanged) {
        // A non-null extra makes OnCmdMsg only report whether a command handler exists.
        int probe = 0;
        Enable(target->OnCmdMsg(m_nID, CN_COMMAND, &probe));
    }
    return handled;
}
