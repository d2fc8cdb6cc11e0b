#include "LayoutDialogFixture.h"

#include <commctrl.h>

#include "base/Scoped.h"
#include "base/SystemHelpers.h"
#include "framework/WinApp.h"
#include "imaging/Picture.h"
#include "support/TestProcess.h"
#include "uikit/SkinEnvironment.h"

namespace layouttest {

void LayoutDialogFixture::SetUp()
{
    INITCOMMONCONTROLSEX icc = {sizeof(icc), ICC_LISTVIEW_CLASSES | ICC_BAR_CLASSES};
    InitCommonControlsEx(&icc);
    m_resources = LoadLibraryW((qytest::ProgramFolder() + L"ENUQYRes.dll").c_str());
    ASSERT_NE(nullptr, m_resources);
    SetResourceHandle(m_resources);
    m_oldDataFolder = GetDataFolder();
    SetDataFolder(qytest::ProgramFolder().c_str());
    SetUiMetrics(1.0, 1.0, 1);
    SetSkinFrameEnabled(FALSE);
    m_gdiplus = AcquireGdiplus() != FALSE;
}

void LayoutDialogFixture::TearDown()
{
    if (m_gdiplus)
        ReleaseGdiplus();
    SetDataFolder(m_oldDataFolder.c_str());
    SetResourceHandle(nullptr);
    if (m_resources)
        FreeLibrary(m_resources);
}

HIMAGELIST MakeThumbnails(const COLORREF* colours, int count)
{
    HIMAGELIST list = ImageList_Create(110, 110, ILC_COLOR32, count, 4);
    CScopedWindowDC screen(nullptr);
    for (int i = 0; i < count; ++i) {
        CScopedBitmap bitmap(CreateCompatibleBitmap(screen, 110, 110));
        {
            CScopedMemDC dc(CreateCompatibleDC(screen));
            CScopedSelect select(dc, bitmap);
            CScopedBrush brush(CreateSolidBrush(colours[i]));
            RECT all = {0, 0, 110, 110};
            FillRect(dc, &all, brush);
        }
        ImageList_Add(list, bitmap, nullptr);
    }
    return list;
}

} // namespace layouttest
