// Items of the label layout from and into the layout records: designs (layout templates) and the
// LAYOUT section of project files.
#pragma once
#include <windows.h>

#include "project/LayoutRecords.h"

class CLabelLayout;
class CLayoutTemplateManager;

// Message shown, followed by the path in double quotes, when a picture of a project cannot load.
constexpr UINT kPictureLoadFailedMessage = 31230;

// Builds the whole layout from the template manager's current design. E_FAIL without a manager
// or screen context, or when a text item cannot be made; the manager's, InitPageSize's and
// Create's failures as they are.
HRESULT LoadFromTemplate(CLabelLayout* layout, CLayoutTemplateManager* templates);

// Each adds the record's items and returns the new item count, or -1 when an item cannot be made
// (a picture also when it cannot be loaded: then message 31230 is shown). Z-orders are taken as
// given and not renumbered; the modified flag is left alone.
int AddTextFromTemplate(CLabelLayout* layout, CaptionInfo* caption);
int AddShapeFromTemplate(CLabelLayout* layout, DecorationInfo* decoration);
int AddTrackListFromTemplate(CLabelLayout* layout, ContentInfo* content);
int AddImageFromTemplate(CLabelLayout* layout, const wchar_t* path, RECT* box, int zOrder);

// Records of the item at a list position; FALSE when the item is not of the kind.
BOOL GetTextItemRecord(const CLabelLayout* layout, int index, CaptionInfo* record);
BOOL GetShapeItemRecord(const CLabelLayout* layout, int index, DecorationInfo* record);
// path holds kRecordTextChars characters; FALSE also when the item's path does not fit.
BOOL GetImageItemRecord(const CLabelLayout* layout, int index, wchar_t* path, RECT* box, int* zOrder);
// One record for all track-list items of the layout.
BOOL GetTrackListRecords(const CLabelLayout* layout, int ignored, ContentInfo* record);
