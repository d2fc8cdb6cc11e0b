// A view whose window is a child dialog made from a dialog template of the resource module.
#pragma once
#include "framework/View.h"

#include <vector>

class CFormView : public CView {
    DECLARE_DYNAMIC(CFormView)
public:
    explicit CFormView(UINT templateId) : m_nIDTemplate(templateId) {}

    UINT GetTemplateId() const { return m_nIDTemplate; }
    // A template that cannot be found gives an empty form, so a view without controls of its own
    // still works.
    BOOL CreateView(CWnd* parent, UINT id, const RECT& rect, CCreateContext* context) override;
    virtual BOOL OnInitDialog() { return TRUE; }

protected:
    static INT_PTR CALLBACK FormProc(HWND wnd, UINT message, WPARAM wp, LPARAM lp);
    // The template as a child control: no caption, no frame, not a pop-up.
    static std::vector<BYTE> ChildTemplate(UINT templateId);

    UINT m_nIDTemplate;
};
