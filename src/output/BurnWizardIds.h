// Resource ids of the LabelFlash burn wizard, shared by the program and its resource libraries.
#pragma once

// Dialogs. The preview template is the one the LightScribe label preview uses too.
#define IDD_BURN_WIZARD 252
#define IDD_BURN_INFO_PAGE 254
#define IDD_BURN_OPTIONS_PAGE 255
#define IDD_BURN_PROGRESS_PAGE 256
#define IDD_BURN_RESULT_PAGE 257
#define IDD_BURN_PREVIEW 231

// Wizard controls.
#define IDC_BURN_DRIVE 1124
#define IDC_BURN_PREVIEW 12323
#define IDC_BURN_NEXT 12324

// Page controls.
#define IDC_BURN_PAGE_TEXT 1116
#define IDC_BURN_SPEED 1144
#define IDC_BURN_LEVEL 1146
#define IDC_BURN_LEVEL_SPIN 1147
#define IDC_BURN_INNER 1149
#define IDC_BURN_OUTER 1150
#define IDC_BURN_PROGRESS 1067
#define IDC_BURN_PERCENT 1063

// Preview dialog controls.
#define IDC_BURN_PREVIEW_PICTURE 1068
#define IDC_BURN_PREVIEW_TEXT 1069

// Strings.
#define IDS_BURN_INFO 22001
#define IDS_BURN_OPTIONS 22002
#define IDS_BURN_SUCCEEDED 22003
#define IDS_BURN_FAILED 22004
#define IDS_BURN_MEDIA_QUESTION 22007
#define IDS_BURN_NO_DISC 22009
#define IDS_BURN_PREVIEW_BUTTON 31296
#define IDS_BURN_NEXT_BUTTON 31303
#define IDS_BURN_AGAIN_BUTTON 31305
#define IDS_BURN_CLOSE_BUTTON 31318
#define IDS_BURN_DONE_BUTTON 31319
