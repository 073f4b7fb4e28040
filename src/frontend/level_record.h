// Level records live in persistence/; this name stays for the callers.
#pragma once

#include "frontend/persistence/level_record.h"
