// Player profiles live in persistence/; this name stays for the callers.
#pragma once

#include "frontend/persistence/profile.h"
