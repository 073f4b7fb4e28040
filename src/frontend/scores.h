// The high-score table lives in persistence/; this name stays for the callers.
#pragma once

#include "frontend/persistence/scores_file.h"
