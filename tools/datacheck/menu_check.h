// The main menu's scene and pictures of a program folder, checked with the
// menu's own code.
#pragma once

#include <functional>
#include <string>

// Checks under the program folder `dir`:
//  - data/world/menu.xml loads, and every group and particle name the menu
//    looks up is there;
//  - after 300 steps without input every board's centre lies within 12 px of
//    its authored place and ButtonAt(400, cy) finds that board;
//  - the pictures drawn as textured polygons (the boards and the rope) have
//    power-of-two frame sides.
// imageSize reads a picture file's size. Each problem goes to `problem`.
// Returns the number found.
int CheckMainMenu(const std::string& dir, const std::function<bool(const std::string&, int&, int&)>& imageSize,
                  const std::function<void(const std::string&)>& problem);
