// The village screen lives in screen/village_screen.h.
#pragma once

#include "village/screen/village_screen.h"
