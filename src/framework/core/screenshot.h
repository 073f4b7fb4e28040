// F12 screenshots: numbered 24-bit BMP files in "Screenshots" in the working
// (program) folder. A file that cannot be written is silently skipped.
#pragma once

#include <string>

#include "platform/graphics.h"

// The F12 check of every frame: on a press, writes Screenshots/<n>.bmp with
// the first n from 0 at which nothing exists yet.
int TakeScreenshotOnKey();
// Grabs the back buffer into a new image of the display's size and writes it
// to path when path is not empty.
int SaveScreenshot(const std::string& path);
// Writes frame 0 of the image as a 24-bit BMP; nothing when path cannot be opened.
int SaveImageBMP(const TImagePtr& image, const std::string& path);
