// The island map lives in map/; this header keeps the name its callers use.
#pragma once

#include "frontend/map/map_mode.h"
