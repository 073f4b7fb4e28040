// The four-phase blink an effect runs on the game clock: brighten to a peak,
// hold, dim to nothing, hold dark, and round again. The effect keeps its own
// phase, alpha and hold start; the caller reacts to the returned edge.
#pragma once

enum TBlinkPhase { kBlinkRising = 1, kBlinkHeldBright = 2, kBlinkFalling = 3, kBlinkHeldDark = 4 };

// What one step crossed: the peak reached, the bright hold over, or dark reached.
enum class TBlinkEdge { None, Peak, BrightHoldOver, Dark };

// Moves alpha by speed * dt towards the phase's end and changes phase at the
// end (holds last `hold` ms of gTime). A phase outside 1..4 stays put.
TBlinkEdge StepBlink(int& phase, float& alpha, int& upd_time, float peak, float speed, int hold, float dt);
