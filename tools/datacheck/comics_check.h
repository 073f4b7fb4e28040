// The opening comics' data of a program folder, checked with the comics'
// own readers.
#pragma once

#include <functional>
#include <string>

// Checks under the program folder `dir`:
//  - every page speech (dialogs 3001 to 3011) has at least one Redrice or
//    Ello phrase, so no page waits for a speech that never comes;
//  - the scene world loads and each character layout places all four
//    corners and the centre.
// Each problem goes to `problem`. Returns the number found.
int CheckComics(const std::string& dir, const std::function<void(const std::string&)>& problem);
