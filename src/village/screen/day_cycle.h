// The day of the villages: six phases counted in twelfths of the day's
// length, each with a sky tint and a village tint that run from a start to
// an end colour, and stars that fade in through the evening and out in the
// morning. The village screen and the trophy room share these.
#pragma once

#include "framework/core/color.h"

enum { DAY_MORNING1 = 1, DAY_MORNING2 = 2, DAY_DAY = 3, DAY_EVENING1 = 4, DAY_EVENING2 = 5, DAY_NIGHT = 6 };

// The phase after `phase` (6 wraps to 1); any other value stays.
int FollowingDayPhase(int phase);
// Length in ms of a phase: one twelfth of dayLength (truncated), five for
// the day, three for the night.
int DayPhaseLength(int phase, int dayLength);
// Sets the start and end colours of both tints for the phase and village
// type (1 desert, 2 snow); false, changing nothing, for any other.
bool SetDayPhaseColors(int villageType, int phase, TColor& sky, TColor& village);
// Where a running day stands: its phase, when that phase began, when the
// stars began to fade, and whether the day is frozen.
struct TDayClock {
    int& phase;
    int& startTime;
    int& starsTime;
    int timeStop;
    int dayLength;
};
// One frame of the day at `now`: both tints interpolated through the
// phase. A frozen day holds its phase at its start colours. True when the
// phase has run its length: the caller begins the next one at once.
bool AdvanceDayClock(TDayClock clock, int now, int villageType, TColor& sky, TColor& village);
// The starry sky's alpha: fading in over two twelfths from the evening's
// start through the night, fading out over one and a half twelfths in the
// morning; below 0 in the day (not drawn).
float DayStarsAlpha(int phase, int now, int starsTime, int dayLength, int timeStop);
