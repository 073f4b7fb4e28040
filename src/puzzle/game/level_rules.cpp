#include "puzzle/game/level_rules.h"

#include <cstddef>

namespace {

constexpr int kStartDelay = 1500;
constexpr int kEndDelay = 4000;
constexpr int kRelaxed = 1;

struct TDialogRow {
    int stage, round, id;
};

constexpr TDialogRow kStartDialogs[] = {
    {1, 1, 1004},  {1, 2, 1005},  {2, 1, 1009},  {4, 1, 1012},  {5, 1, 1017},  {6, 1, 1022},
    {8, 1, 1026},  {11, 1, 1033}, {11, 2, 1035}, {12, 1, 1049}, {15, 2, 1039}, {16, 1, 1045},
    {17, 1, 2006}, {17, 2, 2007}, {20, 1, 2012}, {22, 1, 2035}, {24, 2, 2015}, {26, 2, 2036},
    {27, 1, 2037}, {29, 1, 2038}, {30, 2, 2039}, {33, 2, 2029}, {34, 1, 2030},
};

constexpr TDialogRow kEndDialogs[] = {
    {1, 2, 1006},  {2, 2, 1010},  {3, 2, 1013},  {5, 2, 1018},  {6, 2, 1023},
    {8, 2, 1027},  {11, 1, 1034}, {11, 2, 1036}, {12, 2, 1050}, {15, 2, 1040},
    {16, 1, 1046}, {17, 2, 2008}, {34, 1, 2031},
};

// The snow stage's talk before its second round belongs to the clock, which
// the relaxed mode does not have.
constexpr int kNormalOnlyDialog = 2036;
// The talk after the first round of stage 11 is short and ends with the
// round's closing title.
constexpr int kShortEndDialog = 1034;

template <std::size_t N>
int Find(const TDialogRow (&rows)[N], int stage, int round) {
    for (const TDialogRow& r : rows)
        if (r.stage == stage && r.round == round) return r.id;
    return 0;
}

}  // namespace

int AdjustLevelTime(int limit, float skill) {
    if (!(skill > 0.0f && skill < 1.0f)) return limit;
    // Worked in double from the 32-bit skill: a skill of 0.9 stored as a
    // float is a little under 0.9, and the limit it gives must reflect that.
    const double s = skill, l = limit;
    const double grow = s > 0.8 ? (5.0 * s - 4.0) : (1.25 * s - 1.0);
    return static_cast<int>(l + l * grow / 2.0);
}

TRoundDialog StartDialogFor(int stage, int round, int gameMode) {
    const int id = Find(kStartDialogs, stage, round);
    if (id == 0 || (id == kNormalOnlyDialog && gameMode == kRelaxed)) return {};
    return {id, kStartDelay, 1};
}

TRoundDialog EndDialogFor(int stage, int round) {
    const int id = Find(kEndDialogs, stage, round);
    if (id == 0) return {};
    if (id == kShortEndDialog) return {id, 1000, 3};
    return {id, kEndDelay, 2};
}
