#include "views/TitleFontHandOver.h"

#include "base/Scoped.h"
#include "base/SystemHelpers.h"
#include "base/ValueWords.h"
#include "engine/LabelLayout.h"
#include "framework/WinApp.h"
#include "interfaces/TitleFontDialog.h"
#include "shell/QuilloryApp.h"

TitleFontOutcome RunTitleFontDialog(CLabelLayout& layout, int id, const wchar_t* resourcePath, HWND parent,
                                    const wchar_t* libraryFolder)
{
    if (!layout.IsTextLikeItem(id))
        return kTitleFontNotText;
    TitleStyleSet styles = {};
    if (!layout.GetItemStyles(id, &styles.border, &styles.face, &styles.font, &styles.paragraph, &styles.shadow))
        return kTitleFontNotText;
    BOOL curved = FALSE, rotated = FALSE;
    const int type = layout.GetItemType(id, &curved, &rotated);
    const int straight = (type == kItemText && !curved && !rotated) ? 1 : 0;

    // The dialog takes a buffer of 260 characters, not a pointer into a shorter string.
    wchar_t path[kTitleFontPathChars] = {};
    if (resourcePath)
        lstrcpynW(path, resourcePath, kTitleFontPathChars);

    const std::wstring folder = libraryFolder ? std::wstring(libraryFolder) : GetModuleFolder(nullptr);
    std::wstring file = folder;
    if (!file.empty() && file.back() != L'\\' && file.back() != L'/')
        file += L'\\';
    file += kTitleFontLibraryName;
    CScopedModule library(LoadLibraryW(file.c_str()));
    if (!library)
        return kTitleFontNoLibrary;
    auto getDialog = reinterpret_cast<GetTitleFontDialogProc>(GetProcAddress(library, kGetTitleFontDialogExport));
    ITitleFontDialog* dialog = getDialog ? getDialog() : nullptr;
    if (!dialog)
        return kTitleFontNoLibrary;

    dialog->SetResourcePath(path);
    dialog->SetBorderStyle(&styles.border);
    dialog->SetFaceStyle(&styles.face);
    dialog->SetFontStyle(&styles.font);
    dialog->SetParagraphStyle(&styles.paragraph);
    dialog->SetShadowStyle(&styles.shadow);
    dialog->SetStraightText(straight);
    if (!dialog->DoModal(parent))
        return kTitleFontCancelled;

    TitleStyleSet edited = styles;
    dialog->GetBorderStyle(&edited.border);
    dialog->GetFaceStyle(&edited.face);
    dialog->GetFontStyle(&edited.font);
    dialog->GetParagraphStyle(&edited.paragraph);
    dialog->GetShadowStyle(&edited.shadow);
    // The library may hand back a face name without its terminator.
    edited.font.face[31] = L'\0';
    layout.SetItemStyles(id, &edited.border, &edited.face, &edited.font, &edited.paragraph, &edited.shadow);
    return kTitleFontApplied;
}

int EditItemFontThroughLibrary(CLabelLayout& layout, int id, BOOL* applied)
{
    if (applied)
        *applied = FALSE;
    CQuilloryApp* app = GetQuilloryApp();
    const std::wstring path = app ? app->GetNamedPath(L"FontDlgRC") : std::wstring();
    const TitleFontOutcome outcome = RunTitleFontDialog(layout, id, path.c_str(), GetMainHwnd());
    if (applied)
        *applied = outcome == kTitleFontApplied;
    return outcome == kTitleFontNotText ? 0 : 1;
}
