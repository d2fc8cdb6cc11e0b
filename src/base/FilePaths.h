// Paths that come from files others made (projects, designs, hand-over files, playlists): only
// ordinary files on a drive or a network share are opened, never a device, pipe or console.
#pragma once
#include <windows.h>

#include <string>

// TRUE for a path that names a file on a drive letter ("C:\..."), a UNC share ("\\server\share\...")
// or their long forms ("\\?\C:\...", "\\?\UNC\server\share\..."), relative paths included (they
// resolve on the current drive). FALSE for the device namespaces ("\\.\COM1", "\\?\GLOBALROOT\...")
// and for a DOS device name as any part's base name ("CON", "nul.txt", "COM1", "CONIN$"...).
BOOL IsPlainFilePath(const wchar_t* path);
// The same for a folder (a hand-over's picture folder, say).
BOOL IsPlainFolderPath(const wchar_t* path);
// A plain file path that does not depend on the current drive or folder ("C:\x", "\\server\share\x").
BOOL IsAbsolutePlainFilePath(const wchar_t* path);
// TRUE when path is folder or lies below it, compared in full form: ".." resolved, short names made
// long where they exist, long-path prefixes dropped, either separator.
BOOL IsPathSameOrBelow(const wchar_t* path, const wchar_t* folder);

// Opens a plain path for reading; a path that is not plain, or that opens as anything but a disk
// file, gives INVALID_HANDLE_VALUE with ERROR_BAD_PATHNAME or ERROR_BAD_FILE_TYPE (nothing is read).
HANDLE OpenPlainFileForRead(const wchar_t* path);
// Reads a whole plain file of at most maxBytes; FALSE (bytes emptied) when it cannot be opened,
// is larger, or the read fails.
BOOL ReadPlainFile(const wchar_t* path, size_t maxBytes, std::string& bytes);
