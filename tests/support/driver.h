// The scripted driver lives in tools/driver (library lumo_driver); this name
// stays for tests that include it from here.
#pragma once

#include "driver/scripted_driver.h"
