// Resource ids of the title font dialog, shared by the library and its language resource
// libraries ("TyporelRes.dll").
#pragma once

#define IDD_TITLE_FONT 100

#define IDC_TF_FACE 1001
#define IDC_TF_SIZE 1002
#define IDC_TF_BOLD 1003
#define IDC_TF_ITALIC 1004
#define IDC_TF_UNDERLINE 1005
#define IDC_TF_STRIKEOUT 1006
#define IDC_TF_FACE_SWATCH 1007
#define IDC_TF_FACE_COLOUR 1008
#define IDC_TF_BORDER 1009
#define IDC_TF_BORDER_SWATCH 1010
#define IDC_TF_BORDER_COLOUR 1011
#define IDC_TF_SHADOW 1012
#define IDC_TF_SHADOW_SWATCH 1013
#define IDC_TF_SHADOW_COLOUR 1014
#define IDC_TF_ALIGN_LEFT 1015
#define IDC_TF_ALIGN_CENTRE 1016
#define IDC_TF_ALIGN_RIGHT 1017

#define IDS_TF_BAD_SIZE 2001
