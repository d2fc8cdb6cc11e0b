// The small PNG picture of a printed design that the burning application asked for.
#pragma once
#include <windows.h>

constexpr int kSnapshotSize = 378;
// Below the folder the caller names.
constexpr const wchar_t* kSnapshotMaskFile = L"\\Image\\Dialogs\\SnapshotDlg\\snapshot_mask.png";
constexpr const wchar_t* kSnapshotTransparentFile = L"\\Image\\Dialogs\\SnapshotDlg\\transparent.png";

// A snapshot path from a hand-over file is taken only when it is an absolute path to a ".png" file
// (any case) in a folder that exists, without stream or device syntax, and not a folder itself.
BOOL IsSnapshotPathAcceptable(const wchar_t* path);

// Shrinks the area of source (read from the area's own origin) into a separate 378 x 378 picture
// and writes it to path as a PNG, once, through a temporary file beside it that replaces the
// target only when complete. With a caller folder, its mask picture is laid over the design and
// the mask's opaque magenta pixels take the "transparent" picture's pixels (and so its alpha); the
// design's own colours never become transparent. Without a folder the picture is opaque.
// S_FALSE and nothing written for a null path; E_INVALIDARG for a path IsSnapshotPathAcceptable
// refuses, an empty area or a folder whose masks are missing; otherwise the failing step's code.
HRESULT SaveDesignSnapshot(HDC source, const RECT& area, const wchar_t* folder, const wchar_t* path);
