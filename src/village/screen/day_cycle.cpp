/*
 * Works out tints, phase lengths and star alpha for the day, keeping no state of its own: the
 * clock and both tints belong to the caller. SetDayPhaseColors loads a phase's two ends into the
 * tints, and AdvanceDayClock then moves them between those ends frame by frame. The ends must
 * therefore be set anew at each phase change.
 */
#include "shell/village_type.h"
#include "village/screen/day_cycle.h"

#include <algorithm>

namespace {
struct TRgb {
    int r, g, b;
};
// Each row of the table starts on the colours the row before it ends on, the first following the
// sixth, so the tints do not jump at a phase change. Change both neighbours together.
struct TPhaseColors {
    TRgb skyFrom, skyTo, desertFrom, desertTo, snowFrom, snowTo;
};
// Indexed by phase - 1.
const TPhaseColors kPhases[6] = {
    {{70, 70, 70}, {255, 120, 100}, {100, 100, 240}, {220, 220, 220}, {80, 80, 150}, {190, 180, 180}},
    {{255, 120, 100}, {255, 255, 255}, {220, 220, 220}, {255, 255, 255}, {190, 180, 180}, {255, 255, 255}},
    {{255, 255, 255}, {255, 255, 255}, {255, 255, 255}, {255, 255, 255}, {255, 255, 255}, {255, 255, 255}},
    {{255, 255, 255}, {255, 100, 100}, {255, 255, 255}, {190, 180, 180}, {255, 255, 255}, {190, 180, 180}},
    {{255, 100, 100}, {70, 70, 70}, {190, 180, 180}, {100, 100, 240}, {190, 180, 180}, {80, 80, 150}},
    {{70, 70, 70}, {70, 70, 70}, {100, 100, 240}, {100, 100, 240}, {80, 80, 150}, {80, 80, 150}},
};

void SetEnds(TColor& c, const TRgb& from, const TRgb& to) {
    c.StartColor(from.r, from.g, from.b, 1.0f);
    c.EndColor(to.r, to.g, to.b, 1.0f);
}
}  // namespace

int FollowingDayPhase(int phase) {
    if (phase >= DAY_MORNING1 && phase < DAY_NIGHT) return phase + 1;
    return phase == DAY_NIGHT ? DAY_MORNING1 : phase;
}

int DayPhaseLength(int phase, int dayLength) {
    // With dayLength 120000 the unit is 10000: the day lasts 50000, the night 30000 and the other
    // four phases 10000 each.
    const int unit = dayLength / 12;
    if (phase == DAY_DAY) return unit * 5;
    if (phase == DAY_NIGHT) return unit * 3;
    return unit;
}

bool SetDayPhaseColors(int villageType, int phase, TColor& sky, TColor& village) {
    if ((villageType != VILLAGE_DESERT && villageType != VILLAGE_SNOW) || phase < DAY_MORNING1 || phase > DAY_NIGHT) return false;
    const TPhaseColors& p = kPhases[phase - 1];
    SetEnds(sky, p.skyFrom, p.skyTo);
    if (villageType == VILLAGE_DESERT)
        SetEnds(village, p.desertFrom, p.desertTo);
    else
        SetEnds(village, p.snowFrom, p.snowTo);
    return true;
}

bool AdvanceDayClock(TDayClock clock, int now, int villageType, TColor& sky, TColor& village) {
    // startTime refers to the caller's variable, so a released day runs its phase from the
    // beginning.
    if (clock.timeStop) clock.startTime = now;
    const int elapsed = now - clock.startTime;
    const int length = DayPhaseLength(clock.phase, clock.dayLength);
    sky.CalcColor(elapsed, length);
    village.CalcColor(elapsed, length);
    if (!sky.fulltime) return false;
    return true;
}

float DayStarsAlpha(int phase, int now, int starsTime, int dayLength, int timeStop) {
    if (phase >= DAY_EVENING1 && phase <= DAY_NIGHT) {
        if (timeStop) return 1.0f;
        // With dayLength 120000 the fade takes 20000 ms: 5000 ms after starsTime the alpha is
        // 0.25.
        return std::min(1.0f, static_cast<float>(now - starsTime) / (static_cast<float>(dayLength) * 2 / 12));
    }
    if (phase == DAY_MORNING1 || phase == DAY_MORNING2) {
        if (timeStop) return 0.0f;
        return std::max(0.0f, 1.0f - static_cast<float>(now - starsTime) / (static_cast<float>(dayLength) * 1.5f / 12));
    }
    return -1.0f;
}
