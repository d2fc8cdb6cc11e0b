// The program's only way to LabelFlash drives: the driver library "Zarn.dll" from the program
// folder, its drive tables, speeds, radii and level, the label data it reads, the print and the
// greyscale preview of the burnt label. One object lives in the application object.
#pragma once
#include <windows.h>

#include <memory>

#include "base/Scoped.h"
#include "interfaces/LabelFlashInterfaces.h"

class CLabelFlashBitmap;

// An in-process COM server used without registration.
class CInprocServer {
public:
    // result: S_OK once the library and both entry points were found, else E_FAIL.
    CInprocServer(const wchar_t* path, HRESULT* result);
    CInprocServer(const CInprocServer&) = delete;
    CInprocServer& operator=(const CInprocServer&) = delete;
    ~CInprocServer();

    HRESULT CreateInstance(REFCLSID clsid, IUnknown* outer, REFIID iid, void** object);

private:
    typedef HRESULT(STDAPICALLTYPE* GetClassObjectProc)(REFCLSID, REFIID, void**);
    typedef HRESULT(STDAPICALLTYPE* CanUnloadNowProc)();

    HMODULE m_hModule = nullptr;
    GetClassObjectProc m_pfnGetClassObject = nullptr;
    CanUnloadNowProc m_pfnCanUnloadNow = nullptr;
    HRESULT m_hr = E_FAIL;
};

// One drive as the driver lists it.
struct LabelFlashDriveRecord {
    LONG nDeviceIndex;
    wchar_t chLetter;
    wchar_t szVendor[9];
    wchar_t szProduct[17];
    wchar_t szRevision[5];
    ULONG nStatus;
    ULONG nCapability;
    ULONG nMedia;
};

// Progress of a print, called on the printing thread.
class CLabelFlashProgressSink {
public:
    virtual ~CLabelFlashProgressSink() = default;
    virtual BOOL OnProgress(float percent, int state);
    virtual void OnDone(HRESULT result);
};

constexpr int kLabelFlashMaxDrives = 26;
constexpr int kLabelFlashMaxSpeeds = 10;

class CLabelFlashDriver {
public:
    CLabelFlashDriver();
    CLabelFlashDriver(const CLabelFlashDriver&) = delete;
    CLabelFlashDriver& operator=(const CLabelFlashDriver&) = delete;
    virtual ~CLabelFlashDriver();

    HRESULT Open();
    HRESULT Close();
    HRESULT EnumDrives();

    // LabelFlash table.
    HRESULT GetDrive(int index, LabelFlashDriveRecord* record) const;
    // All-drives table, status and media value refreshed.
    HRESULT QueryDrive(int index, LabelFlashDriveRecord* record);
    HRESULT FindDriveByLetter(const wchar_t* letter, LabelFlashDriveRecord* record);
    int SelectDrive(int index);

    HRESULT OpenDrive();
    HRESULT CloseDrive();
    HRESULT AttachDrive(int index);
    HRESULT DetachDrive();
    HRESULT BeginSession();
    HRESULT EndSession();
    HRESULT CancelPrint();
    HRESULT SetDriveState(LONG value);
    BOOL CheckMedia();

    HRESULT LoadMediaInfo();
    HRESULT GetSpeed(int index, LabelFlashSpeed* speed) const;
    HRESULT SelectSpeed(int index);
    HRESULT GetRadii(double* inner, double* outer) const;
    HRESULT SetRadii(double inner, double outer);
    HRESULT GetRadiusRange(double* smallestInner, double* largestOuter) const;

    // The caller keeps its bitmap; its handle variable is set to 0 on success.
    HRESULT SetLabelBitmap(HDC dc, HBITMAP* bitmap);
    HRESULT FreeLabelBitmap();
    HRESULT PrepareLabelData();
    HRESULT FreeLabelData();

    // The print's own outcome reaches the caller through the sink's OnDone.
    HRESULT Print(CLabelFlashProgressSink* sink);

    // The caller deletes the bitmap.
    HRESULT CreatePreviewBitmap(HDC dc, HBITMAP* bitmap, int width, int height);

    // Counts and indexes of the tables.
    int GetDriveCount() const { return m_nLabelFlashCount; }
    int GetAllDriveCount() const { return m_nAllDriveCount; }
    int GetCurrentDrive() const { return m_nCurrentDrive; }
    int GetOpenedDrive() const { return m_nOpenedDrive; }
    int GetSpeedCount() const { return m_nSpeedCount; }
    int GetSelectedSpeed() const { return m_nSelectedSpeed; }
    int GetLevel() const { return m_nLevel; }
    double GetInnerRadius() const { return m_dInnerRadius; }
    double GetOuterRadius() const { return m_dOuterRadius; }

    // Written by the burn wizard, 1 to 100.
    int m_nLevel = 15;

    // Callbacks of the driver, the driver object as context. A read never goes past the data.
    static HRESULT WINAPI ReadLabelData(void* context, ULONG offset, void* destination, ULONG count,
                                        ULONG* written);
    static HRESULT WINAPI GetLabelInfo(void* context, ULONG* headerSize, LONG* width, LONG* height);

private:
    HRESULT RefreshRecord(LabelFlashDriveRecord& record, HRESULT noObject);

    std::unique_ptr<CInprocServer> m_pServer;
    CComPtr<ILabelFlashDevice> m_pDevice;
    CComPtr<ILabelFlashDrive> m_pDrive;
    CComPtr<ILabelFlashLabel> m_pLabel;

    LONG m_bMediaInfo = 0;

    LabelFlashDriveRecord m_labelFlashDrives[kLabelFlashMaxDrives];
    int m_nLabelFlashCount = 0;
    LabelFlashDriveRecord m_allDrives[kLabelFlashMaxDrives];
    int m_nAllDriveCount = 0;

    int m_nCurrentDrive = -1;
    int m_nOpenedDrive = -1;
    CComPtr<ILabelFlashDriveObject> m_pOpenedDrive;

    LabelFlashSpeed m_speeds[kLabelFlashMaxSpeeds];
    int m_nSpeedCount = 0;
    int m_nSelectedSpeed = 0;

    double m_dSmallestInner = 25.0;
    double m_dLargestOuter = 58.0;
    double m_dInnerRadius = 25.0;
    double m_dOuterRadius = 58.0;

    std::unique_ptr<CLabelFlashBitmap> m_pLabelBitmap;

    HGLOBAL m_hLabelData = nullptr;
    double m_dDataOuterRadius = 0.0;
    BYTE* m_pLabelData = nullptr;
    SIZE_T m_nLabelDataSize = 0;
    DWORD m_dwHeaderSize = 0;
    LONG m_nDataWidth = 0;
    LONG m_nDataHeight = 0;
};
