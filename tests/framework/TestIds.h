// Resource ids of the framework tests.
#pragma once
#define IDR_TESTDOC 128
#define IDD_TESTDLG 200
#define IDC_TESTEDIT 1001
#define IDC_TESTCHECK 1002
#define ID_TEST_MENU_HANDLED 40001
#define ID_TEST_MENU_UNHANDLED 40002
#define ID_TEST_MENU_UPDATED 40003
