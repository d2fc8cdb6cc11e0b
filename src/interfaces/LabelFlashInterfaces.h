// Implemented by the LabelFlash driver "Zarn.dll"; called by the program's CLabelFlashDriver.
// An in-process COM server loaded without registration: the interfaces keep their method
// positions (0 to 2 are IUnknown's) and argument orders, unused slots are placeholders.
#pragma once
#include <windows.h>
#include <unknwn.h>

// {CF34958D-6AC1-4EA0-8747-CE860AC0A6FC}
inline const CLSID CLSID_LabelFlashDevice = {0xCF34958D, 0x6AC1, 0x4EA0, {0x87, 0x47, 0xCE, 0x86, 0x0A, 0xC0, 0xA6, 0xFC}};
// {C3BB196E-0165-4AC1-AAFA-829CA9839F65}
inline const IID IID_ILabelFlashDevice = {0xC3BB196E, 0x0165, 0x4AC1, {0xAA, 0xFA, 0x82, 0x9C, 0xA9, 0x83, 0x9F, 0x65}};
// {8EFB49C5-A383-44CB-8E80-29D646062640}
inline const IID IID_ILabelFlashDrive = {0x8EFB49C5, 0xA383, 0x44CB, {0x8E, 0x80, 0x29, 0xD6, 0x46, 0x06, 0x26, 0x40}};
// {879B5BFA-9055-4CBF-B17B-91AF56DB626B}
inline const IID IID_ILabelFlashLabel = {0x879B5BFA, 0x9055, 0x4CBF, {0xB1, 0x7B, 0x91, 0xAF, 0x56, 0xDB, 0x62, 0x6B}};

// The progress wait's answer while a print runs.
constexpr HRESULT LF_E_PRINTING = static_cast<HRESULT>(0xEB020A06);
// Progress state of the burning itself (the burn wizard shows only this one).
constexpr ULONG kLabelFlashStateBurning = 64;
// Print start mode and drive states the program passes.
constexpr LONG kLabelFlashPrintMode = 5;
constexpr LONG kLabelFlashDriveStateReady = 0;
constexpr LONG kLabelFlashDriveStateIdle = 1;

// Identification texts of a drive, 8-bit, each zero-terminated.
#pragma pack(push, 1)
struct LabelFlashDriveInfo {
    char vendor[9];
    char product[17];
    char revision[5];
};
#pragma pack(pop)
static_assert(sizeof(LabelFlashDriveInfo) == 31, "vendor at 0, product at 9, revision at 26");

// One rotation speed: revolutions per minute, and a value the driver wants back unchanged.
struct LabelFlashSpeed {
    double dRpm;
    double dValue;
};
static_assert(sizeof(LabelFlashSpeed) == 16, "passed by value as 16 bytes");

// Callbacks through which the driver pulls the label data (a packed 24-bit DIB); context is the
// object that registered them.
typedef HRESULT(WINAPI* LabelFlashReadProc)(void* context, ULONG offset, void* destination, ULONG count,
                                             ULONG* written);
typedef HRESULT(WINAPI* LabelFlashInfoProc)(void* context, ULONG* headerSize, LONG* width, LONG* height);

struct ILabelFlashDriveObject : public IUnknown {
    virtual HRESULT STDMETHODCALLTYPE GetLetter(char* letter) = 0;              // 3
    virtual HRESULT STDMETHODCALLTYPE GetInfo(LabelFlashDriveInfo* info) = 0;   // 4
    virtual HRESULT STDMETHODCALLTYPE Reserved5() = 0;
    virtual HRESULT STDMETHODCALLTYPE Reserved6() = 0;
    virtual HRESULT STDMETHODCALLTYPE Reserved7() = 0;
    virtual HRESULT STDMETHODCALLTYPE GetStatus(ULONG* status) = 0;                        // 8
    virtual HRESULT STDMETHODCALLTYPE GetMediaValue(ULONG* value, LONG zero1, LONG zero2) = 0; // 9
    virtual HRESULT STDMETHODCALLTYPE Reserved10() = 0;
    virtual HRESULT STDMETHODCALLTYPE Reserved11() = 0;
    virtual HRESULT STDMETHODCALLTYPE SetState(LONG state) = 0; // 12
};

struct ILabelFlashDevice : public IUnknown {
    virtual HRESULT STDMETHODCALLTYPE Initialize(ULONG* value) = 0;                           // 3
    virtual HRESULT STDMETHODCALLTYPE GetDriveCount(LONG* count) = 0;                         // 4
    virtual HRESULT STDMETHODCALLTYPE OpenDrive(LONG index, ILabelFlashDriveObject** drive) = 0; // 5
    virtual HRESULT STDMETHODCALLTYPE GetDrive(LONG index, ILabelFlashDriveObject** drive) = 0;  // 6
    virtual HRESULT STDMETHODCALLTYPE Reserved7() = 0;
    virtual HRESULT STDMETHODCALLTYPE GetInterface(REFIID iid, void** object) = 0; // 8
};

struct ILabelFlashDrive : public IUnknown {
    virtual HRESULT STDMETHODCALLTYPE Attach(ILabelFlashDriveObject* drive) = 0; // 3
    virtual HRESULT STDMETHODCALLTYPE Reserved4() = 0;
    virtual HRESULT STDMETHODCALLTYPE BeginSession() = 0; // 5
    virtual HRESULT STDMETHODCALLTYPE Reserved6() = 0;
    virtual HRESULT STDMETHODCALLTYPE Reserved7() = 0;
    virtual HRESULT STDMETHODCALLTYPE Reserved8() = 0;
    virtual HRESULT STDMETHODCALLTYPE Reserved9() = 0;
    virtual HRESULT STDMETHODCALLTYPE Reserved10() = 0;
    virtual HRESULT STDMETHODCALLTYPE StartPrint(LONG mode, LONG mediaInfo, LONG zero) = 0; // 11
    virtual HRESULT STDMETHODCALLTYPE CancelPrint() = 0;                                    // 12
    // LF_E_PRINTING while the print runs; fraction from 0 to 1.
    virtual HRESULT STDMETHODCALLTYPE WaitProgress(ULONG milliseconds, ULONG* state, float* fraction) = 0; // 13
    virtual HRESULT STDMETHODCALLTYPE GetPrintResult() = 0; // 14
    virtual HRESULT STDMETHODCALLTYPE EndSession() = 0;     // 15
    virtual HRESULT STDMETHODCALLTYPE Detach() = 0;         // 16
};

// Got by QueryInterface on the drive interface; methods 3 to 16 are those of ILabelFlashDrive.
struct ILabelFlashLabel : public ILabelFlashDrive {
    virtual HRESULT STDMETHODCALLTYPE Reserved17() = 0;
    virtual HRESULT STDMETHODCALLTYPE Reserved18() = 0;
    virtual HRESULT STDMETHODCALLTYPE Reserved19() = 0;
    virtual HRESULT STDMETHODCALLTYPE Reserved20() = 0;
    virtual HRESULT STDMETHODCALLTYPE Reserved21() = 0;
    virtual HRESULT STDMETHODCALLTYPE Reserved22() = 0;
    virtual HRESULT STDMETHODCALLTYPE Reserved23() = 0;
    virtual HRESULT STDMETHODCALLTYPE Reserved24() = 0;
    virtual HRESULT STDMETHODCALLTYPE Reserved25() = 0;
    virtual HRESULT STDMETHODCALLTYPE Reserved26() = 0;
    virtual HRESULT STDMETHODCALLTYPE GetCapability(ULONG* capability) = 0;         // 27
    virtual HRESULT STDMETHODCALLTYPE GetRadiusRange(double* inner, double* outer) = 0; // 28
    virtual HRESULT STDMETHODCALLTYPE SetRadii(double inner, double outer) = 0;     // 29
    virtual HRESULT STDMETHODCALLTYPE SetLevel(LONG level) = 0;                     // 30
    virtual HRESULT STDMETHODCALLTYPE GetSpeedCount(LONG* count) = 0;               // 31
    virtual HRESULT STDMETHODCALLTYPE GetSpeed(LONG index, LabelFlashSpeed* speed) = 0; // 32
    virtual HRESULT STDMETHODCALLTYPE SetSpeed(LabelFlashSpeed speed) = 0;          // 33
    // Not an HRESULT: 0 when the disc in the drive wants the user's confirmation.
    virtual BOOL STDMETHODCALLTYPE IsMediaReady() = 0;                                          // 34
    virtual HRESULT STDMETHODCALLTYPE SetReadCallback(void* context, LabelFlashReadProc read) = 0; // 35
    virtual HRESULT STDMETHODCALLTYPE SetInfoCallback(void* context, LabelFlashInfoProc info) = 0; // 36
};
