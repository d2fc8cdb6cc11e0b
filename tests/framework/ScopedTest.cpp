// The owners release what they hold, and a selected object goes back out of its DC.
#include "base/Scoped.h"

#include <gtest/gtest.h>

namespace {

TEST(Scoped, GdiObjectIsDeletedWithItsOwner)
{
    HBRUSH raw;
    {
        CScopedBrush brush(CreateSolidBrush(RGB(1, 2, 3)));
        raw = brush;
        EXPECT_EQ(OBJ_BRUSH, static_cast<int>(GetObjectType(raw)));
    }
    EXPECT_EQ(0u, GetObjectType(raw));
}

TEST(Scoped, MovedOwnerReleasesOnce)
{
    CScopedHandle a(CreateEventW(nullptr, TRUE, FALSE, nullptr));
    HANDLE raw = a;
    CScopedHandle b(std::move(a));
    EXPECT_FALSE(a.IsValid());
    EXPECT_EQ(raw, b.Get());
    b.Reset();
    DWORD flags;
    EXPECT_FALSE(GetHandleInformation(raw, &flags));
}

TEST(Scoped, SelectionIsUndoneBySameWrapper)
{
    CScopedMemDC dc(CreateCompatibleDC(nullptr));
    CScopedPen pen(CreatePen(PS_SOLID, 1, RGB(255, 0, 0)));
    HGDIOBJ before = GetCurrentObject(dc, OBJ_PEN);
    {
        CScopedSelect select(dc, pen);
        EXPECT_EQ(pen.Get(), GetCurrentObject(dc, OBJ_PEN));
    }
    EXPECT_EQ(before, GetCurrentObject(dc, OBJ_PEN));
}

class CCounted : public IUnknown {
public:
    ULONG refs = 1;
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override
    {
        if (iid == IID_IUnknown) {
            *out = this;
            AddRef();
            return S_OK;
        }
        *out = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++refs; }
    ULONG STDMETHODCALLTYPE Release() override { return --refs; }
};

TEST(Scoped, ComPointerCountsReferences)
{
    CCounted object;
    {
        CComPtr<IUnknown> p(&object);
        EXPECT_EQ(2u, object.refs);
        CComPtr<IUnknown> copy = p;
        EXPECT_EQ(3u, object.refs);
        CComPtr<IUnknown> queried;
        EXPECT_EQ(S_OK, p.QueryInterface(IID_IUnknown, queried));
        EXPECT_EQ(4u, object.refs);
    }
    EXPECT_EQ(1u, object.refs);
    CComPtr<IUnknown> attached;
    object.AddRef();
    attached.Attach(&object);  // takes the reference over
    EXPECT_EQ(2u, object.refs);
    attached.Release();
    EXPECT_EQ(1u, object.refs);
}

} // namespace
