#include "puzzle/hud/red_line.h"

TRedLinePtr gRedLine;

int TRedLine::Init() { return 0; }
int TRedLine::Start(int) { return 0; }
int TRedLine::Update(float) { return 0; }
int TRedLine::Draw() { return 0; }
