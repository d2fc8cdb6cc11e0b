/*
 * Numbers the dialog resources; the sheet test passes 301 and 302 to AddPage.
 */
#pragma once
#define IDD_TEST_WIZARD 300
#define IDD_TEST_PAGE1 301
#define IDD_TEST_PAGE2 302
#define IDD_TEST_PAGE3 303
