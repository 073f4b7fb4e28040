#include "puzzle/hud/thermometer.h"

TThermometerPtr gThermometer;

int TThermometer::Update(float) { return 0; }
int TThermometer::Draw() { return 0; }
float ThermometerPercent(float, float) { return 0; }
