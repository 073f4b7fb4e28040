// Opaque pixels as ARGB words, for the tests that paint pictures and read
// them back.
#pragma once

#include <cstdint>

constexpr uint32_t kRed = 0xFFFF0000, kGreen = 0xFF00FF00, kBlue = 0xFF0000FF, kWhite = 0xFFFFFFFF;
