// The application's one LabelFlash driver object. The driver library ("Zarn.dll") is attached
// by the burn and preferences code; until then the object holds no drives.
#pragma once
#include <windows.h>

class CLabelFlashDriver {
public:
    CLabelFlashDriver() = default;
    CLabelFlashDriver(const CLabelFlashDriver&) = delete;
    CLabelFlashDriver& operator=(const CLabelFlashDriver&) = delete;
    virtual ~CLabelFlashDriver() { Close(); }

    int GetDriveCount() const { return m_nDriveCount; }
    int GetLevel() const { return m_nLevel; }
    double GetInnerRadius() const { return m_dInnerRadius; }
    double GetOuterRadius() const { return m_dOuterRadius; }
    void Close() { m_nOpenedDrive = -1; }

private:
    int m_nDriveCount = 0;
    int m_nCurrentDrive = -1;
    int m_nOpenedDrive = -1;
    int m_nLevel = 15;
    double m_dInnerRadius = 25.0;
    double m_dOuterRadius = 58.0;
};
