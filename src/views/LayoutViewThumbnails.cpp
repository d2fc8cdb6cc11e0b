// The layout view's thumbnails of designs and backgrounds, its two previews and the text tiles.
#include "views/LayoutView.h"

#include "base/SystemHelpers.h"
#include "engine/LabelLayout.h"
#include "framework/WinApp.h"
#include "imaging/Picture.h"
#include "imaging/Resampler.h"
#include "project/ContentManager.h"
#include "project/QuilloryDoc.h"
#include "shell/QuilloryApp.h"
#include "uikit/DrawHelpers.h"
#include "views/LayoutViewIds.h"

#include <objidl.h>

#include <gdiplus.h>

#include <cmath>
#include <cstdio>

namespace {

// Pictures are read no larger than this many thumbnails across: enough for a sharp tile.
constexpr int kThumbnailReadFactor = 4;
constexpr ULONG kStripJpegQuality = 90;

void FrameBlack(HDC dc, const RECT& r)
{
    FrameRect(dc, &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
}

void FillWhite(HDC dc, const RECT& r)
{
    FillRect(dc, &r, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
}

// The box of a w x h picture fitted into the thumbnail, keeping its aspect.
RECT FitBox(int w, int h, int tw, int th)
{
    if (w <= 0 || h <= 0)
        return {0, 0, tw, th};
    if (w <= h) {
        const int bw = th * w / h;
        return {(tw - bw) / 2, 0, (tw - bw) / 2 + bw, th};
    }
    const int bh = tw * h / w;
    return {0, (th - bh) / 2, tw, (th - bh) / 2 + bh};
}

BOOL SaveJpeg24(HBITMAP bitmap, const std::wstring& path)
{
    if (!AcquireGdiplus())
        return FALSE;
    BOOL saved = FALSE;
    {
        Gdiplus::Bitmap source(bitmap, nullptr);
        Gdiplus::Bitmap rgb(static_cast<INT>(source.GetWidth()), static_cast<INT>(source.GetHeight()),
                            PixelFormat24bppRGB);
        {
            Gdiplus::Graphics g(&rgb);
            g.DrawImage(&source, 0, 0, source.GetWidth(), source.GetHeight());
        }
        CLSID jpeg;
        if (GetEncoderClsid(L"image/jpeg", &jpeg) >= 0) {
            Gdiplus::EncoderParameters params;
            ULONG quality = kStripJpegQuality;
            params.Count = 1;
            params.Parameter[0].Guid = Gdiplus::EncoderQuality;
            params.Parameter[0].Type = Gdiplus::EncoderParameterValueTypeLong;
            params.Parameter[0].NumberOfValues = 1;
            params.Parameter[0].Value = &quality;
            saved = rgb.Save(path.c_str(), &jpeg, &params) == Gdiplus::Ok;
        }
    }
    ReleaseGdiplus();
    return saved;
}

} // namespace

void CLayoutView::LoadDesignThumbnails()
{
    const int count = static_cast<int>(m_designNames.size());
    m_designImages.Reset(ImageList_Create(m_nThumbWidth, m_nThumbHeight, ILC_COLORDDB, count, 1));
    if (!m_designImages)
        return;
    const std::wstring folder = GetDataFolder() + L"designs\\";
    CScopedWindowDC screen(m_hWnd);
    const RECT all = {0, 0, m_nThumbWidth, m_nThumbHeight};
    for (const std::wstring& name : m_designNames) {
        CPicture picture;
        if (!picture.Load((folder + name + L".jpg").c_str(), m_nThumbWidth * kThumbnailReadFactor,
                          m_nThumbHeight * kThumbnailReadFactor))
            continue;
        CScopedBitmap thumb(CreateCompatibleBitmap(screen, m_nThumbWidth, m_nThumbHeight));
        {
            CBitmapDC dc(screen, thumb);
            picture.Paint(dc, all);
        }
        ImageList_Add(m_designImages, thumb, nullptr);
    }
}

void CLayoutView::MakeThumbnail(HIMAGELIST list, int index, const std::wstring& path, HBITMAP strip, BOOL fromStrip,
                                HBITMAP newStrip)
{
    const int tw = m_nThumbWidth;
    const int th = m_nThumbHeight;
    const RECT all = {0, 0, tw, th};
    CScopedWindowDC screen(m_hWnd);
    CScopedBitmap thumb(CreateDIB32(screen, tw, th));
    if (!thumb)
        return;
    {
        CBitmapDC dc(screen, thumb);
        FillWhite(dc, all);
        if (fromStrip && strip) {
            CBitmapDC source(screen, strip);
            BitBlt(dc, 0, 0, tw, th, source, tw * index, 0, SRCCOPY);
        } else {
            CPicture picture;
            if (!path.empty() && picture.Load(path.c_str(), tw * kThumbnailReadFactor, th * kThumbnailReadFactor)) {
                const RECT box = FitBox(picture.Width(), picture.Height(), tw, th);
                picture.Paint(dc, box);
                FrameBlack(dc, box);
                if (newStrip) {
                    CBitmapDC target(screen, newStrip);
                    RECT cell = box;
                    OffsetRect(&cell, tw * index, 0);
                    picture.Paint(target, cell);
                    FrameBlack(target, cell);
                }
            }
        }
        FrameBlack(dc, all);
    }
    ImageList_Add(list, thumb, nullptr);
}

void CLayoutView::LoadBackgroundThumbnails(BOOL force)
{
    if (m_nKind < 0 || m_nKind >= kLayoutKindCount)
        return;
    CScopedImageList& list = m_backgroundImages[m_nKind];
    const int count = static_cast<int>(m_backgroundNames.size());
    if (list && !force && ImageList_GetImageCount(list) == count)
        return;
    HCURSOR previous = ::SetCursor(LoadCursor(nullptr, IDC_WAIT));
    list.Reset(ImageList_Create(m_nThumbWidth, m_nThumbHeight, ILC_COLORDDB, count, 1));
    if (!list) {
        ::SetCursor(previous);
        return;
    }
    wchar_t stripName[MAX_PATH];
    swprintf(stripName, MAX_PATH, L"%lsCache%d.jpg", (CContentManager::GetContentFolder(L"backgrounds") + L"\\").c_str(),
             m_nKind);
    CPicture strip;
    BOOL useStrip = FALSE;
    CScopedBitmap newStrip;
    if (IsExistingFile(stripName) && strip.Load(stripName)) {
        if (strip.Width() == m_nThumbWidth * count && strip.Height() == m_nThumbHeight) {
            useStrip = TRUE;
        } else {
            strip.Free();
            CScopedWindowDC screen(m_hWnd);
            newStrip.Reset(CreateDIB32(screen, std::max(1, m_nThumbWidth * count), m_nThumbHeight));
            if (newStrip) {
                CBitmapDC dc(screen, newStrip);
                FillWhite(dc, {0, 0, m_nThumbWidth * count, m_nThumbHeight});
            }
        }
    }
    int first = 1;
    if (IsDiscKind()) {
        MakeThumbnail(list, 0, m_strOnlinePicture, nullptr, FALSE, nullptr);
        first = 2;
    }
    {
        CScopedWindowDC screen(m_hWnd);
        CScopedMemDC dc(CreateCompatibleDC(screen));
        CScopedBitmap tile(CreateCompatibleBitmap(screen, m_nThumbWidth, m_nThumbHeight));
        DrawTextTile(dc, LoadStringFromResource(IDS_NO_BACKGROUND), tile,
                     m_pLayout ? m_pLayout->GetDefaultFaceName() : L"Arial");
        ImageList_Add(list, tile, nullptr);
    }
    for (int i = first; i < count; ++i)
        MakeThumbnail(list, i, m_backgroundNames[static_cast<size_t>(i)], strip.Bitmap(), useStrip, newStrip);
    // A strip that cannot be written is only slower next time.
    if (newStrip)
        SaveJpeg24(newStrip, stripName);
    ::SetCursor(previous);
}

void CLayoutView::DrawTextTile(HDC dc, const std::wstring& text, HBITMAP target, const wchar_t* face)
{
    if (!dc || !target)
        return;
    const CQuilloryApp* app = GetQuilloryApp();
    const double ratio = app && app->m_dDisplayRatio > 0 ? app->m_dDisplayRatio : 1.0;
    const double scale = app ? app->m_dInterfaceScale : 1.0;
    LOGFONTW lf = {};
    lf.lfHeight = static_cast<LONG>(std::floor(-MulDiv(8, GetDeviceCaps(dc, LOGPIXELSY), 72) / ratio * scale));
    lf.lfWeight = FW_NORMAL;
    lf.lfCharSet = DEFAULT_CHARSET;
    wcsncpy(lf.lfFaceName, face ? face : L"Arial", LF_FACESIZE - 1);
    CScopedFont font(CreateFontIndirectW(&lf));
    CScopedSelect selectTarget(dc, target);
    const RECT all = {0, 0, m_nThumbWidth, m_nThumbHeight};
    const UINT tileId = app && app->m_nDisplayMode == 2 ? IDB_TEXT_TILE_LARGE : IDB_TEXT_TILE;
    CScopedBitmap tile(static_cast<HBITMAP>(
        LoadImageW(GetResourceHandle(), MAKEINTRESOURCEW(tileId), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION)));
    if (tile) {
        CScopedMemDC source(CreateCompatibleDC(dc));
        CScopedSelect selectTile(source, tile);
        BitBlt(dc, 0, 0, m_nThumbWidth, m_nThumbHeight, source, 0, 0, SRCCOPY);
    } else {
        FillWhite(dc, all);
    }
    FrameBlack(dc, all);
    CScopedSelect selectFont(dc, font);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, 0x451203);
    RECT box = all;
    DrawTextW(dc, text.c_str(), -1, &box, DT_CENTER | DT_WORDBREAK);
}

void CLayoutView::DrawPreviews(BOOL design, BOOL background)
{
    CScopedWindowDC screen(m_hWnd);
    if (design && m_bmpDesignPreview && m_designImages && m_nDesignIndex >= 0 &&
        m_nDesignIndex < ImageList_GetImageCount(m_designImages)) {
        {
            CBitmapDC dc(screen, m_bmpDesignPreview);
            ImageList_Draw(m_designImages, m_nDesignIndex, dc, 0, 0, ILD_NORMAL);
        }
        ::SendDlgItemMessageW(m_hWnd, IDC_LAYOUT_DESIGN_PREVIEW, STM_SETIMAGE, IMAGE_BITMAP,
                              reinterpret_cast<LPARAM>(m_bmpDesignPreview.Get()));
        ::InvalidateRect(GetDlgItem(IDC_LAYOUT_DESIGN_PREVIEW), nullptr, FALSE);
    }
    if (!background || !m_bmpBackgroundPreview)
        return;
    if (m_nBackgroundIndex == 0) {
        DrawOwnPicturePreview();
    } else {
        HIMAGELIST list = GetBackgroundImageList(m_nKind);
        if (m_nBackgroundIndex > 0 && list && m_nBackgroundIndex < ImageList_GetImageCount(list)) {
            CBitmapDC dc(screen, m_bmpBackgroundPreview);
            ImageList_Draw(list, m_nBackgroundIndex, dc, 0, 0, ILD_NORMAL);
        } else {
            CScopedMemDC dc(CreateCompatibleDC(screen));
            DrawTextTile(dc, LoadStringFromResource(IDS_NO_BACKGROUND), m_bmpBackgroundPreview,
                         m_pLayout ? m_pLayout->GetDefaultFaceName() : L"Arial");
        }
    }
    ::SendDlgItemMessageW(m_hWnd, IDC_LAYOUT_BG_PREVIEW, STM_SETIMAGE, IMAGE_BITMAP,
                          reinterpret_cast<LPARAM>(m_bmpBackgroundPreview.Get()));
    ::InvalidateRect(GetDlgItem(IDC_LAYOUT_BG_PREVIEW), nullptr, FALSE);
}

void CLayoutView::DrawOwnPicturePreview()
{
    CScopedWindowDC screen(m_hWnd);
    const int tw = m_nThumbWidth;
    const int th = m_nThumbHeight;
    const RECT all = {0, 0, tw, th};
    HBITMAP source = m_pLayout ? m_pLayout->GetBackgroundBitmap() : nullptr;
    CPicture picture;
    if (!source && !m_backgroundNames.empty() && !m_backgroundNames[0].empty() &&
        picture.Load(m_backgroundNames[0].c_str(), tw * kThumbnailReadFactor, th * kThumbnailReadFactor))
        source = picture.Bitmap();
    BITMAP info = {};
    if (!source || !GetObjectW(source, sizeof(info), &info) || info.bmWidth <= 0 || info.bmHeight <= 0) {
        const std::wstring path = m_backgroundNames.empty() ? std::wstring() : m_backgroundNames[0];
        ShowPictureLoadFailure(path);
        if (!m_backgroundNames.empty())
            m_backgroundNames[0].clear();
        m_nBackgroundIndex = -1;
        if (m_pLayout)
            m_pLayout->ClearBackground();
        CScopedMemDC dc(CreateCompatibleDC(screen));
        DrawTextTile(dc, LoadStringFromResource(IDS_NO_BACKGROUND), m_bmpBackgroundPreview,
                     m_pLayout ? m_pLayout->GetDefaultFaceName() : L"Arial");
        RedrawLabel(TRUE, FALSE, FALSE);
        Invalidate(FALSE);
        return;
    }
    CBitmapDC dc(screen, m_bmpBackgroundPreview);
    FillWhite(dc, all);
    const RECT box = FitBox(info.bmWidth, abs(info.bmHeight), tw, th);
    StretchDibSmooth(dc, box.left, box.top, box.right - box.left, box.bottom - box.top, source,
                     RECT{0, 0, info.bmWidth, abs(info.bmHeight)});
    FrameBlack(dc, all);
}
