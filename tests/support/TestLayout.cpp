/*
 * Gives a label layout the page size and canvas of one kind, and writes a one-colour picture file.
 */
#include "support/TestLayout.h"

#include <gtest/gtest.h>

#include "engine/LabelLayout.h"
#include "support/TestImage.h"

namespace qytest {

void CreateLayoutCanvas(CLabelLayout& layout, int kind)
{
    layout.SetLabelKind(kind);
    ASSERT_EQ(S_OK, layout.InitPageSize(kind));
    HDC screen = GetDC(nullptr);
    const HRESULT hr = layout.Create(screen, layout.GetPageWidth(), layout.GetPageHeight(), kind);
    // Released before the check, because a failed ASSERT returns at once.
    ReleaseDC(nullptr, screen);
    ASSERT_EQ(S_OK, hr);
}

void WriteTestPicture(const std::wstring& path)
{
    ASSERT_TRUE(WriteSolidBmp(path, 16, 8, RGB(0x33, 0x66, 0x99)));
}

} // namespace qytest
