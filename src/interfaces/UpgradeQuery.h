// Implemented by the update parser library "UlvaneParser.dll"; called by the update checker.
// Operations in table order; every one is __stdcall so the table does not depend on the
// compiler's member-call convention.
#pragma once
#include <windows.h>

// Query's answer when the service's answer is ready.
constexpr long kUpgradeAnswerReady = -105;

// Categories of the answer and their fields.
constexpr int kUpgradeCategory = 3000;
constexpr int kUpgradeFieldType = 3001;
constexpr int kUpgradeFieldVersion = 3002;
constexpr int kUpgradeFieldLink = 3008;
constexpr int kPatchCategory = 2000;
constexpr int kPatchFieldVersion = 2002;
constexpr int kPatchFieldLink = 2008;
constexpr int kPromotionCategory = 5000;
constexpr int kPromotionFieldKind = 5001;
constexpr int kPromotionFieldContent = 5007;

struct IUpgradeQuery {
    virtual void __stdcall SetParameter(const wchar_t* name, const wchar_t* value) = 0;
    virtual void __stdcall Cancel() = 0;
    // kUpgradeAnswerReady once the answer has been read; another negative status otherwise.
    virtual long __stdcall Query(int mode, int flags, int wait) = 0;
    virtual long __stdcall Reserved() = 0;
    virtual int __stdcall GetCount(int category) = 0;
    // length: in, the buffer's size in characters; out, the characters the text needs with its
    // terminating zero. Without a buffer only the length is given. FALSE for a missing field or a
    // buffer that is too small.
    virtual BOOL __stdcall GetField(int category, int index, int field, wchar_t* buffer, DWORD* length) = 0;
    virtual void __stdcall Release() = 0;

protected:
    ~IUpgradeQuery() = default;
};

typedef int(__cdecl* IsInterNetConnectedProc)();
typedef IUpgradeQuery*(__cdecl* CreateUpgradeObjProc)();
