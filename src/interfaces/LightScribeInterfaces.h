// The LightScribe print manager: the in-process COM server of the LightScribe software. Its
// interfaces keep their method positions and argument orders; unused slots are placeholders.
#pragma once
#include <windows.h>
#include <oaidl.h>
#include <unknwn.h>

#include <string>

extern const CLSID CLSID_LabelBurnManager; // {5197646C-00EA-4307-A067-61319EBBE499}
extern const IID IID_ILabelBurnManager;    // {39658004-A44E-4F68-8F79-E1BCA9E84C0C}
extern const IID IID_ILabelBurnDriveList;  // {47A7B1CB-6970-495D-946B-DFA83F70FE77}
extern const IID IID_ILabelBurnDrive;      // {5EBF23F2-1E21-4E63-882C-D4846BAF6B34}
extern const IID IID_ILabelBurnJob;        // {9661AADE-8468-43C7-BCC4-7E1687F3D2EB}
extern const IID IID_ILabelBurnJobOptions; // {0923A5B6-DF36-4C5A-ACA3-464CB1B75A0E}
extern const IID IID_ILabelBurnEvents;     // {E785F58A-5FC7-4E65-8FDE-E4799C44E269}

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

// TRUE when HKEY_CLASSES_ROOT\CLSID\{class}\InprocServer32 opens and its default value names a
// file that exists; serverPath (optional) gets that file.
BOOL IsLabelBurnManagerPresent(std::wstring* serverPath = nullptr);
// CoCreateInstance of the class with class context 23, asking for ILabelBurnManager.
HRESULT CreateLabelBurnManager(ILabelBurnManager** manager);
