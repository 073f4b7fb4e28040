// The picture `lumo-nodes draw` makes: a village as its files give it (the
// background pieces of res.xml, every building built, a replaced building
// showing its replacement) with the walk graph on top. Drawn on the CPU,
// so it needs no display.
#pragma once

#include <string>

// Reads the graph and building list of villageType (1 desert, 2 snow) from
// the program folder and writes the picture to outPng. False with the
// reason in error.
bool DrawVillageGraph(const std::string& programDir, int villageType, const std::string& outPng,
                      std::string& error);
