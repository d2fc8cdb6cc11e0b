// Command and string ids the framework itself knows; the resource library defines their texts.
#pragma once
#include <windows.h>

// Commands.
constexpr UINT ID_FILE_NEW = 57600;
constexpr UINT ID_FILE_OPEN = 57601;
constexpr UINT ID_FILE_CLOSE = 57602;
constexpr UINT ID_FILE_SAVE = 57603;
constexpr UINT ID_FILE_SAVE_AS = 57604;
constexpr UINT ID_FILE_PRINT_SETUP = 57606;
constexpr UINT ID_FILE_MRU_FILE1 = 57616;  // up to 57631 for 16 entries
constexpr UINT ID_FILE_MRU_LAST = 57631;
constexpr UINT ID_APP_ABOUT = 57664;
constexpr UINT ID_APP_EXIT = 57665;

// Strings: the application title, the prompts of the file commands (a line feed separates the
// status text from the short form), the untitled document's name and the save question.
constexpr UINT IDS_APP_TITLE = 57344;
constexpr UINT IDS_OPENFILE_TITLE = ID_FILE_OPEN;
constexpr UINT IDS_SAVEFILE_TITLE = ID_FILE_SAVE;
constexpr UINT IDS_SAVEFILEAS_TITLE = ID_FILE_SAVE_AS;
constexpr UINT IDS_ASK_TO_SAVE = 61442;
constexpr UINT IDS_UNTITLED = 61443;

// The first pane of a frame (the view it creates from its creation context).
constexpr UINT IDW_PANE_FIRST = 0xE900;
