// Writing a JPEG file from packed 8-bit RGB rows, for the tools that make
// the game's pictures.
#pragma once

#include <string>

// `rgb` holds h rows of w pixels, three bytes each, top row first. False
// when the file cannot be opened or fails to close.
bool WriteRgbJpeg(const std::string& path, const unsigned char* rgb, int w, int h, int quality);
