// The high-score table over the menu. STAND-IN: a notice box until the
// table is built.
#pragma once

int ShowScores();
