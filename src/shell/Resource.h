// Resource ids of the application shell, shared by the program and its resource libraries.
#pragma once
#include "project/ProjectStringIds.h"

// Document template: document strings, menu, icon.
#define IDR_MAINFRAME 128

// Dialogs.
#define IDD_SPLASH 103
#define IDD_ABOUTBOX 115
#define IDD_WIZARD_BOTTOMBAR 111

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
#define ID_OPTIONS_STEP 10010
#define ID_HELP_STEP 10011
#define ID_UPGRADE_STEP 10012

// Wizard: steps (also their titles), bottom-bar buttons and the task panel.
#define IDS_STEP_CHOOSE_KIND 1001
#define IDS_STEP_EDIT_TRACKS 1002
#define IDS_STEP_LAYOUT 1003
#define IDS_STEP_PRINT 1004
#define IDC_WIZARD_BACK 1002
#define IDC_WIZARD_NEXT 1006
#define IDC_WIZARD_PRINT 1036
#define IDS_TOOLBAR_TITLE 8001
#define IDS_STEP_GROUP 10013

// Messages.
#define IDS_SAVE_CHANGES 2001
#define IDS_OPEN_FAILED 21000
#define IDS_SAVE_FAILED 21001
#define IDS_BURNING_ENDSESSION 20003
#define IDS_BURNING_SUSPEND 20004
#define IDS_LS_UPDATE_TEXT 20008
#define IDS_ALREADY_RUNNING 22008
#define IDS_SCREEN_TOO_SMALL 22010
#define IDS_DRIVE_CHECK_WARNING 31279
#define IDS_WIZARD_BACK_TIP 31209
#define IDS_WIZARD_NEXT_TIP 31210
#define IDS_WIZARD_PRINT_TIP 31211
#define IDS_LS_DRIVE_CHANGED 31280
#define IDS_LIGHTSCRIBE_NO_DRIVE 31308
#define IDS_LS_UPDATE_TITLE 31309
#define IDS_RESET_ASK 31314
#define IDS_ABOUT_CAPTION 31326

// The framework's own command and string ids (57344 and up) are in framework/FrameworkIds.h;
// resources/StdIds.rc.h repeats them for the resource compiler.
