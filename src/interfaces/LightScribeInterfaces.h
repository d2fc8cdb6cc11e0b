// Implemented by the LightScribe print manager "LSPrintManager.dll"; called by CLightScribeManager.
// COM interfaces: method positions and argument orders are fixed; unused slots are placeholders.
#pragma once
#include <windows.h>
#include <oaidl.h>
#include <unknwn.h>

inline const CLSID CLSID_LabelBurnManager = {0x5197646C, 0x00EA, 0x4307, {0xA0, 0x67, 0x61, 0x31, 0x9E, 0xBB, 0xE4, 0x99}};
inline const IID IID_ILabelBurnManager = {0x39658004, 0xA44E, 0x4F68, {0x8F, 0x79, 0xE1, 0xBC, 0xA9, 0xE8, 0x4C, 0x0C}};
inline const IID IID_ILabelBurnDriveList = {0x47A7B1CB, 0x6970, 0x495D, {0x94, 0x6B, 0xDF, 0xA8, 0x3F, 0x70, 0xFE, 0x77}};
inline const IID IID_ILabelBurnDrive = {0x5EBF23F2, 0x1E21, 0x4E63, {0x88, 0x2C, 0xD4, 0x84, 0x6B, 0xAF, 0x6B, 0x34}};
inline const IID IID_ILabelBurnJob = {0x9661AADE, 0x8468, 0x43C7, {0xBC, 0xC4, 0x7E, 0x16, 0x87, 0xF3, 0xD2, 0xEB}};
inline const IID IID_ILabelBurnJobOptions = {0x0923A5B6, 0xDF36, 0x4C5A, {0xAC, 0xA3, 0x46, 0x4C, 0xB1, 0xB7, 0x5A, 0x0E}};
inline const IID IID_ILabelBurnEvents = {0xE785F58A, 0x5FC7, 0x4E65, {0x8F, 0xDE, 0xE4, 0x79, 0x9C, 0x44, 0xE2, 0x69}};

// Class context of the creation: in-process server and handler, local and remote server.
constexpr DWORD kLabelBurnClassContext = 23;

// The eight media values of a drive.
struct LsDriveInfo {
    LONG discPresent;
    LONG labelSideDown;
    LONG number;
    LONG more[5];
};

struct ILabelBurnDrive;
struct ILabelBurnDriveList;
struct ILabelBurnJob;
struct ILabelBurnEvents;

struct ILabelBurnManager : public IUnknown {
    virtual HRESULT STDMETHODCALLTYPE GetDriveList(ILabelBurnDriveList** list) = 0; // 1
    // A command line to run with the shell verb "open".
    virtual HRESULT STDMETHODCALLTYPE GetUpdateCommand(BSTR* command) = 0; // 2
};

struct ILabelBurnDriveList : public IUnknown {
    virtual HRESULT STDMETHODCALLTYPE GetCount(LONG* count) = 0;                      // 1
    virtual HRESULT STDMETHODCALLTYPE GetItem(LONG index, ILabelBurnDrive** drive) = 0; // 2
};

struct ILabelBurnDrive : public IUnknown {
    // A failure means the drive cannot be used.
    virtual HRESULT STDMETHODCALLTYPE Validate() = 0;                 // 1
    virtual HRESULT STDMETHODCALLTYPE GetInfoText1(BSTR* text) = 0;   // 2
    virtual HRESULT STDMETHODCALLTYPE GetInfoText2(BSTR* text) = 0;   // 3
    virtual HRESULT STDMETHODCALLTYPE GetDisplayName(BSTR* name) = 0; // 4
    // The first character is the drive letter.
    virtual HRESULT STDMETHODCALLTYPE GetDrivePath(BSTR* path) = 0; // 5
    virtual HRESULT STDMETHODCALLTYPE Unused6() = 0;
    virtual HRESULT STDMETHODCALLTYPE Unused7() = 0;
    virtual HRESULT STDMETHODCALLTYPE Unused8() = 0;
    // flag 1: state query, 0: media check.
    virtual HRESULT STDMETHODCALLTYPE GetMediaInfo(LONG flag, LsDriveInfo* info) = 0; // 9
    virtual HRESULT STDMETHODCALLTYPE OpenJob(ILabelBurnJob** job) = 0;               // 10
    virtual HRESULT STDMETHODCALLTYPE Unused11() = 0;
    virtual HRESULT STDMETHODCALLTYPE Unused12() = 0;
    virtual HRESULT STDMETHODCALLTYPE Unused13() = 0;
    virtual HRESULT STDMETHODCALLTYPE EndAttempt() = 0;   // 14
    virtual HRESULT STDMETHODCALLTYPE BeginAttempt() = 0; // 15
    virtual HRESULT STDMETHODCALLTYPE BeginPrint() = 0;   // 16
    virtual HRESULT STDMETHODCALLTYPE EndPrint() = 0;     // 17
    virtual HRESULT STDMETHODCALLTYPE BeginAccess() = 0;  // 18
    virtual HRESULT STDMETHODCALLTYPE EndAccess() = 0;    // 19
};

struct ILabelBurnJob : public IUnknown {
    // Returns when the burn has ended. zero and drawOptions are 0; infoSize is 44.
    virtual HRESULT STDMETHODCALLTYPE PrintLabel(LONG zero, LONG labelMode, LONG drawOptions, LONG quality,
                                                 LONG overrideFlag, const BITMAPINFO* info, LONG infoSize,
                                                 const BYTE* bits, LONG bitsSize) = 0; // 1
    // Writes the preview as a BMP file; size receives its width and height.
    virtual HRESULT STDMETHODCALLTYPE RenderPreview(LONG zero, LONG labelMode, LONG drawOptions, LONG quality,
                                                    LONG overrideFlag, const BITMAPINFO* info, LONG infoSize,
                                                    const BYTE* bits, LONG bitsSize, BSTR path, LONG zero2,
                                                    SIZE* size, VARIANT_BOOL flag) = 0; // 2
    virtual HRESULT STDMETHODCALLTYPE SetCallback(ILabelBurnEvents* events) = 0; // 3
    virtual HRESULT STDMETHODCALLTYPE FinishPrint() = 0;                          // 4
    virtual HRESULT STDMETHODCALLTYPE FinishPreview() = 0;                        // 5
};

// Asked of the job before each print; E_NOINTERFACE is accepted. No method is called.
struct ILabelBurnJobOptions : public IUnknown {};

// The program's callback, called from the server's thread during PrintLabel.
struct ILabelBurnEvents : public IUnknown {
    virtual HRESULT STDMETHODCALLTYPE OnStageOneProgress(LONG done, LONG total) = 0;      // 1
    virtual HRESULT STDMETHODCALLTYPE OnStageTwoProgress(LONG done, LONG total) = 0;      // 2
    virtual HRESULT STDMETHODCALLTYPE OnFinished(HRESULT result) = 0;                     // 3
    virtual HRESULT STDMETHODCALLTYPE QueryAbort(VARIANT_BOOL* abort) = 0;                // 4
    virtual HRESULT STDMETHODCALLTYPE SetTimeEstimate(LONG seconds, VARIANT_BOOL* abort) = 0; // 5
};
