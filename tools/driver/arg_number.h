// Reading a number from the command line of the headless driver programs.
#pragma once

#include <cstdlib>

// True when text (which may be null) is a whole decimal number from lo to hi,
// written whole; the number goes to out.
inline bool ArgNumber(const char* text, long lo, long hi, long& out) {
    if (!text) return false;
    char* end = nullptr;
    out = std::strtol(text, &end, 10);
    return end != text && *end == 0 && out >= lo && out <= hi;
}
