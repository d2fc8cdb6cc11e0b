// String ids of the language resource library that the project document reads itself.
#pragma once

#define IDS_PLAIN_PAPER 31292
#define IDS_DEFAULT_FACE 31322
