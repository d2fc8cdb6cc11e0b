// A date picker without the sunken border, framed by a thin line, that tells its parent when the
// date changed.
#pragma once
#include "uikit/KitControl.h"

// Sent to the parent when the picker's date changed.
constexpr UINT WM_FLATDATETIME_CHANGED = WM_USER + 47;

class CFlatDateTimeCtrl : public CKitControl {
    DECLARE_DYNAMIC(CFlatDateTimeCtrl)
public:
    CFlatDateTimeCtrl();
    ~CFlatDateTimeCtrl() override = default;

    BOOL GetTime(SYSTEMTIME* time) const;
    BOOL SetTime(const SYSTEMTIME& time);

protected:
    void PreSubclassWindow() override;
    BOOL OnChildNotify(UINT message, WPARAM wp, LPARAM lp, LRESULT* result) override;

    bool OnPaint(WPARAM wp, LPARAM lp, LRESULT& result);
    bool OnLButtonDown(WPARAM wp, LPARAM lp, LRESULT& result);
    bool OnSetFocus(WPARAM wp, LPARAM lp, LRESULT& result);
    bool OnKillFocus(WPARAM wp, LPARAM lp, LRESULT& result);

private:
    void DrawFrame() const;
    void DrawDateText() const;

    SYSTEMTIME m_timeAtPress = {};
    BOOL m_bPlaceCalendar = TRUE;  // 0: the drop-down calendar is moved into place (Vista, 7)

    DECLARE_MESSAGE_MAP()
};
