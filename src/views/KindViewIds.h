// Resource ids of the label kind chooser (dialog template, its buttons and caption statics).
#pragma once

#define IDD_CHOOSE_OBJECT 142

// The seven kind buttons.
#define IDC_KIND_DISC_LABEL 1000
#define IDC_KIND_MINI_DISC_LABEL 1001
#define IDC_KIND_FRONT_COVER 1002
#define IDC_KIND_REAR_COVER 1003
#define IDC_KIND_INLAY 1004
#define IDC_KIND_LIGHTSCRIBE 1005
#define IDC_KIND_LABELFLASH 1141

// Their captions: hidden statics whose text is drawn under each button.
#define IDC_KIND_FRONT_COVER_TEXT 1020
#define IDC_KIND_DISC_LABEL_TEXT 1021
#define IDC_KIND_MINI_DISC_LABEL_TEXT 1022
#define IDC_KIND_REAR_COVER_TEXT 1023
#define IDC_KIND_INLAY_TEXT 1024
#define IDC_KIND_LIGHTSCRIBE_TEXT 1025
#define IDC_KIND_LABELFLASH_TEXT 1142

// The step caption across the top.
#define IDC_KIND_STEP_CAPTION 1172
