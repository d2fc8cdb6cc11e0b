// Resource ids of the application shell, shared by the program and its resource libraries.
#pragma once

// Document template: document strings, menu, icon.
#define IDR_MAINFRAME 128

// Dialogs.
#define IDD_SPLASH 103
#define IDD_ABOUTBOX 115

// Bitmaps.
#define IDB_ABOUT_SHAPE 206
#define IDB_LARGE_SET 294

// About box controls.
#define IDC_ABOUT_EDIT 1168
#define IDC_ABOUT_VERSION 1169
#define IDC_ABOUT_BUILD 1170
#define IDC_ABOUT_COPYRIGHT 1171
#define IDC_ABOUT_BANNER 1172
#define IDC_ABOUT_LINK 40011

// Commands.
#define ID_FILE_NEW_STEP 10005
#define ID_FILE_OPEN_STEP 10006
#define ID_FILE_SAVE_STEP 10007
#define ID_FILE_SAVE_AS_STEP 10008

// Messages.
#define IDS_SAVE_CHANGES 2001
#define IDS_OPEN_FAILED 21000
#define IDS_SAVE_FAILED 21001
#define IDS_ALREADY_RUNNING 22008
#define IDS_SCREEN_TOO_SMALL 22010
#define IDS_DRIVE_CHECK_WARNING 31279
#define IDS_PLAIN_PAPER 31292
#define IDS_LIGHTSCRIBE_NO_DRIVE 31308
#define IDS_RESET_ASK 31314
#define IDS_DEFAULT_FACE 31322
#define IDS_ABOUT_CAPTION 31326

// The framework's own command and string ids (57344 and up) are in framework/FrameworkIds.h;
// resources/StdIds.rc.h repeats them for the resource compiler.
