// Root of the framework's classes: runtime classes for dynamic creation, and command targets with
// per-class message tables of {message or notification, id or id range, member function}.
#pragma once
#include <windows.h>

#include <commctrl.h>

class CObject;
class CCmdTarget;
class CCmdUI;

// Class name, factory (null when the class cannot be made dynamically) and base.
struct CRuntimeClass {
    const char* m_lpszClassName;
    CObject* (*m_pfnCreateObject)();
    const CRuntimeClass* m_pBaseClass;

    CObject* CreateObject() const { return m_pfnCreateObject ? m_pfnCreateObject() : nullptr; }
    bool IsDerivedFrom(const CRuntimeClass* base) const;
};

class CObject {
public:
    virtual ~CObject() = default;
    static const CRuntimeClass classCObject;
    virtual const CRuntimeClass* GetRuntimeClass() const { return &classCObject; }
    bool IsKindOf(const CRuntimeClass* cls) const { return GetRuntimeClass()->IsDerivedFrom(cls); }
};

#define RUNTIME_CLASS(cls) (&cls::class##cls)

#define DECLARE_DYNAMIC(cls) \
public: \
    static const CRuntimeClass class##cls; \
    const CRuntimeClass* GetRuntimeClass() const override { return &class##cls; }

#define DECLARE_DYNCREATE(cls) \
    DECLARE_DYNAMIC(cls) \
    static CObject* CreateObject();

#define IMPLEMENT_DYNAMIC(cls, base) \
    const CRuntimeClass cls::class##cls = {#cls, nullptr, RUNTIME_CLASS(base)};

#define IMPLEMENT_DYNCREATE(cls, base) \
    CObject* cls::CreateObject() { return new cls; } \
    const CRuntimeClass cls::class##cls = {#cls, &cls::CreateObject, RUNTIME_CLASS(base)};

// Codes passed to OnCmdMsg besides a control's notification code.
constexpr int CN_COMMAND = 0;
constexpr int CN_UPDATE_COMMAND_UI = -1;

enum class MsgKind : unsigned char {
    End,
    Message,     // bool (WPARAM, LPARAM, LRESULT& result): true when handled
    Command,     // void (), ids first..last
    CommandId,   // void (UINT id), ids first..last
    CommandEx,   // BOOL (UINT id): FALSE lets the command go on along the route
    UpdateUI,    // void (CCmdUI*), ids first..last
    Notify,      // void (NMHDR*, LRESULT*), code and ids first..last
    CtlCommand,  // void (), a control's notification code and ids first..last
};

using AnyHandler = void (CCmdTarget::*)();
using MsgHandler = bool (CCmdTarget::*)(WPARAM, LPARAM, LRESULT&);
using CmdHandler = void (CCmdTarget::*)();
using CmdIdHandler = void (CCmdTarget::*)(UINT);
using CmdExHandler = BOOL (CCmdTarget::*)(UINT);
using UpdateHandler = void (CCmdTarget::*)(CCmdUI*);
using NotifyHandler = void (CCmdTarget::*)(NMHDR*, LRESULT*);

struct MessageEntry {
    MsgKind kind;
    UINT message;  // window message (Message), notification code (Notify, CtlCommand)
    UINT idFirst;
    UINT idLast;
    AnyHandler handler;
};

struct MessageMap {
    const MessageMap* (*base)();
    const MessageEntry* entries;
};

namespace msgmap {
template <class T>
AnyHandler Msg(bool (T::*f)(WPARAM, LPARAM, LRESULT&))
{
    return reinterpret_cast<AnyHandler>(static_cast<MsgHandler>(f));
}
template <class T>
AnyHandler Cmd(void (T::*f)())
{
    return static_cast<CmdHandler>(f);
}
template <class T>
AnyHandler CmdId(void (T::*f)(UINT))
{
    return reinterpret_cast<AnyHandler>(static_cast<CmdIdHandler>(f));
}
template <class T>
AnyHandler CmdEx(BOOL (T::*f)(UINT))
{
    return reinterpret_cast<AnyHandler>(static_cast<CmdExHandler>(f));
}
template <class T>
AnyHandler Update(void (T::*f)(CCmdUI*))
{
    return reinterpret_cast<AnyHandler>(static_cast<UpdateHandler>(f));
}
template <class T>
AnyHandler Notify(void (T::*f)(NMHDR*, LRESULT*))
{
    return reinterpret_cast<AnyHandler>(static_cast<NotifyHandler>(f));
}
} // namespace msgmap

#define DECLARE_MESSAGE_MAP() \
protected: \
    static const MessageMap* GetThisMessageMap(); \
    const MessageMap* GetMessageMap() const override;

#define BEGIN_MESSAGE_MAP(cls, baseCls) \
    const MessageMap* cls::GetMessageMap() const { return GetThisMessageMap(); } \
    const MessageMap* cls::GetThisMessageMap() \
    { \
        using ThisClass [[maybe_unused]] = cls; \
        using TheBase = baseCls; \
        static const MessageEntry entries[] = {

#define END_MESSAGE_MAP() \
    {MsgKind::End, 0, 0, 0, nullptr}}; \
    static const MessageMap map = {&TheBase::GetThisMessageMap, entries}; \
    return &map; \
    }

// Handlers of window messages decide themselves whether they handled the message.
#define ON_MESSAGE(msg, fn) {MsgKind::Message, (msg), 0, 0, msgmap::Msg<ThisClass>(fn)},
#define ON_COMMAND(id, fn) {MsgKind::Command, 0, (id), (id), msgmap::Cmd<ThisClass>(fn)},
#define ON_COMMAND_RANGE(first, last, fn) {MsgKind::CommandId, 0, (first), (last), msgmap::CmdId<ThisClass>(fn)},
#define ON_COMMAND_EX(id, fn) {MsgKind::CommandEx, 0, (id), (id), msgmap::CmdEx<ThisClass>(fn)},
#define ON_COMMAND_EX_RANGE(first, last, fn) {MsgKind::CommandEx, 0, (first), (last), msgmap::CmdEx<ThisClass>(fn)},
#define ON_UPDATE_COMMAND_UI(id, fn) {MsgKind::UpdateUI, 0, (id), (id), msgmap::Update<ThisClass>(fn)},
#define ON_UPDATE_COMMAND_UI_RANGE(first, last, fn) \
    {MsgKind::UpdateUI, 0, (first), (last), msgmap::Update<ThisClass>(fn)},
#define ON_NOTIFY(code, id, fn) {MsgKind::Notify, static_cast<UINT>(code), (id), (id), msgmap::Notify<ThisClass>(fn)},
#define ON_NOTIFY_RANGE(code, first, last, fn) \
    {MsgKind::Notify, static_cast<UINT>(code), (first), (last), msgmap::Notify<ThisClass>(fn)},
#define ON_CONTROL(code, id, fn) {MsgKind::CtlCommand, static_cast<UINT>(code), (id), (id), msgmap::Cmd<ThisClass>(fn)},
#define ON_BN_CLICKED(id, fn) ON_CONTROL(BN_CLICKED, id, fn)

// Anything that can take commands: the application, documents, windows.
class CCmdTarget : public CObject {
    DECLARE_DYNAMIC(CCmdTarget)
public:
    // Looks for a handler of a command (code CN_COMMAND or a control's notification code) or of
    // its update (CN_UPDATE_COMMAND_UI, extra the CCmdUI*). True when one took it.
    virtual BOOL OnCmdMsg(UINT id, int code, void* extra);

protected:
    static const MessageMap* GetThisMessageMap();
    virtual const MessageMap* GetMessageMap() const { return GetThisMessageMap(); }

    // The first table entry, from this class up to the root, that takes a window message.
    const MessageEntry* FindMessageEntry(UINT message) const;
    const MessageEntry* FindNotifyEntry(UINT code, UINT id) const;
    bool DispatchMessageEntry(UINT message, WPARAM wp, LPARAM lp, LRESULT& result);
    bool DispatchNotify(NMHDR* hdr, LRESULT& result);
};

// The state of one command's user interface (menu item, tool bar button) during an update.
class CCmdUI {
public:
    virtual ~CCmdUI() = default;
    virtual void Enable(BOOL on = TRUE);
    virtual void SetCheck(int check = 1);
    virtual void SetText(const wchar_t* text);
    // Asks the target; with no update handler, an item without a command handler is disabled when
    // disableIfNoHandler is set. True when some handler answered.
    BOOL DoUpdate(CCmdTarget* target, BOOL disableIfNoHandler);

    UINT m_nID = 0;
    UINT m_nIndex = 0;
    HMENU m_hMenu = nullptr;  // the menu being updated, or null
    HWND m_hOther = nullptr;  // the bar or control being updated, or null
    BOOL m_bEnableChanged = FALSE;
    BOOL m_bEnabled = TRUE;   // last answer, for tests and bars that read it
    int m_nCheck = 0;
};
