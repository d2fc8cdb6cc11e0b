/*
 * Defines two integer IDs as macros, which resource scripts can read too.
 */
#pragma once
#define IDB_TEST_ALPHA 301
#define IDB_TEST_MISSING 399
