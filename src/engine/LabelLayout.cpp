#include "engine/LabelLayout.h"
