// The title screen lives in main_menu/; this name stays for its callers.
#pragma once

#include "frontend/main_menu/main_menu.h"
