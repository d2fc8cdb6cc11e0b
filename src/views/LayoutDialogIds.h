// Resource ids of the layout step's small dialogs (gallery, fill mode, text input), shared by the
// program and its language resource libraries.
#pragma once

// Dialog templates.
#define IDD_FILL_MODE 158
#define IDD_GALLERY 167
#define IDD_TEXT_INPUT 204

// Fill-mode dialog: the four toggle pictures (stretch, fit, crop, tile) and their labels.
#define IDC_FILL_STRETCH 1027
#define IDC_FILL_FIT 1028
#define IDC_FILL_CROP 1029
#define IDC_FILL_TILE 1030
#define IDC_FILL_STRETCH_LABEL 1045
#define IDC_FILL_FIT_LABEL 1046
#define IDC_FILL_CROP_LABEL 1047
#define IDC_FILL_TILE_LABEL 1048

// Gallery dialog.
#define IDC_GALLERY_LIST 1037
#define IDC_GALLERY_BROWSE 1055
#define IDC_GALLERY_DELETE 1176
#define ID_GALLERY_DELETE 40002

// Text input dialog.
#define IDC_TEXT_INPUT_EDIT 1125

// Strings.
#define IDS_FILL_STRETCH 31222
#define IDS_FILL_FIT 31223
#define IDS_FILL_CROP 31224
#define IDS_FILL_TILE 31225
#define IDS_GALLERY_ONLINE_TIP 31329
