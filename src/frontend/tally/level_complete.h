// The level-complete tally: a framed dialog that slides in over a won level
// and counts its figures up line by line (score, combos, longest combo,
// freed lights, coins), then in the Normal mode counts the time bonus into
// the total while the clock fills, and shows three to five stars. The
// figures, the score change and the level record are settled the moment it
// opens; OK, Enter or Escape close it at any time, and once it has slid out
// the screen fades to black, which the game screen waits for.
#pragma once

#include <array>
#include <memory>

#include "framework/effects/particles.h"
#include "framework/effects/sector_image.h"
#include "framework/widgets/button_widget.h"
#include "frontend/tally/count2.h"
#include "shell/dialogs/sliding_dialog.h"
#include "shell/visuals/effects_widget.h"
#include "shell/visuals/labels.h"

// What the tally is given and what it settles; kept apart from the dialog so
// the rules can be checked on their own.
struct TTallyFigures {
    int LevelScore = 0;
    int Combos = 0;
    int MaxCombo = 0;
    int Orbics = 0;        // lights freed in the level
    float BonusTime = 0;   // share of the allotted time used; 1 for a skipped level
    int GameMode = 0;      // 0 Normal, 1 Relaxed
    int Stage = 0;
};
struct TTallySettlement {
    float BonusTime = 0;   // held at 1
    float ClockAngle = 0;  // 360 x the time share before holding it
    int BonusScore = 0;
    int Stars = 3;
};
TTallySettlement SettleTally(const TTallyFigures& f);
// 3 to 5 stars from the combos per freed light, the longest combo, the time
// share (already held at 1) and the stage.
int TallyStars(int combos, int orbics, int maxCombo, float bonusTime, int stage);

class TLevelComplete : public TSlidingDialog {
public:
    static constexpr int Button_OK_ID = 1;
    TButtonWidgetPtr BUTTON_OK;
    TEmitterPtr Salute, TimeBonus;
    TImagePtr ClockPip, ClockArrow;
    TCount2Ptr ScoreCount, CombosCount, MaxComboCount, OrbicsCount, CoinsCount;
    int TimeBonusCount = 0;
    TCount2Ptr TotalScoreCount;
    TShowImagePtr ScoreImg, CombosImg, MaxComboImg, OrbicsImg, CoinsImg, TimeBonusImg, TotalScoreImg, NoImg;
    std::array<TShowImagePtr, 5> StarImg;
    int state = 0;  // the step of the timeline, 0 to 14
    TEffectsWidgetPtr Effects, EffectsOver;
    int particles = 0;
    TImagePtr Clock;
    TSectorImagePtr ClockShadow;
    float ClockAngle = 0;
    int Fade_flag = 0;
    int Stars = 3;
    int LevelScore = 0;
    int BonusScore = 0;
    int GameMode = 0;

    TLevelComplete() : TSlidingDialog(0) { Modal = 0; }
    int Update(float dt) override;
    // Each line's count starts once its label shows and the line above has
    // counted.
    int DrawStep() override;
    int Draw() override;
    // Also keeps the OK button and the time-bonus sparkle in place.
    int Resize(int x, int y, int w, int h) override;
    int DePress(int id) override;
    // Settles the figures and makes the effects, the button and the counters.
    int AddedToManager() override;
    int RemovedFromManager() override;
    int StartShow() override;
    // The angle the clock is drawn with: the sector and the hand stop at a
    // full turn.
    float ClockDrawAngle() const;

private:
    void StepTimeline();
    void ShowStar(int k);
    TShowImagePtr Label(const char* id, int x, int y);
    TVectorPtr clockCentre_;
};
using TLevelCompletePtr = std::shared_ptr<TLevelComplete>;

// Shows the pointer at the centre, opens the tally and returns it.
TLevelCompletePtr ShowLevelComplete();
