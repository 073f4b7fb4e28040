// Coverage builds (tools/reach.sh) write their counts when the program exits
// normally; a program that ends through _exit or a signal writes them first
// with this. Does nothing in other builds.
#pragma once

void WriteCoverageNow();
