// The fixed rules of a round that need no running level: the time limit
// after the player's skill and which story dialog opens or closes a round.
#pragma once

// The time limit in ms for a player of the given skill: a skill of 0.8 keeps
// the limit, faster players (smaller skill) get up to half less, slower ones
// up to half more. A skill outside (0, 1), or not a number, keeps the limit.
int AdjustLevelTime(int limit, float skill);

// A story dialog of a round: its number in the dialog script, the delay
// before it shows and what the game screen does when it closes.
struct TRoundDialog {
    int id = 0;  // 0: the round has none
    int delay = 0;
    int state = 0;
};

// The dialog that opens (stage, round) of the campaign; the relaxed mode
// skips the one of stage 26, round 2.
TRoundDialog StartDialogFor(int stage, int round, int gameMode);
// The dialog that ends (stage, round) of the campaign.
TRoundDialog EndDialogFor(int stage, int round);
