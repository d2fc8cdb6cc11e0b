// The project document as the application shell uses it.
#pragma once
#include "project/QuilloryDoc.h"
