// The villages' data of a program folder, checked the way the game reads it
// and against what the story needs of it.
#pragma once

#include <functional>
#include <string>

// Checks both villages under the program folder `dir` (made the working
// folder for the check and put back). Per village:
//  - the walk graph: header, at most 254 nodes, its pairs closed by a 255
//    byte; every node reachable from the cave's node; the gathering nodes
//    on open ground; every door node a leaf; every building name of a node
//    a listed building; no story walk ending on a door; every node the
//    walkability map covers on walkable ground;
//  - the building list: it loads; names lower-case and unique; "bridge"
//    (desert) and "tower01" (snow) present; every hut and facility with a
//    door node; every centre inside the construction beam's clip; at every
//    visit whose PLAY waits for a construction an offer the previous
//    stage's coins pay for, with everything it replaces, and at visit 15
//    the bridge.
// Each problem names its file and goes to `problem`. Returns the number found.
int CheckVillages(const std::string& dir, const std::function<void(const std::string&)>& problem);

// Checks the village's story dialogs in the dialog script at scriptPath:
// every dialog the village story opens is there with 1 to 6 speakers that
// have a portrait, and each dialog whose phrase wins a trophy reaches that
// phrase. Each problem goes to `problem`. Returns the number found.
int CheckVillageDialogs(const std::string& scriptPath, const std::function<void(const std::string&)>& problem);
