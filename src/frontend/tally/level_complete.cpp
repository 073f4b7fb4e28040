/*
 * Shows the tally after a level: a panel slides in, its lines appear and count one after another,
 * and the stars follow. AddedToManager settles all the figures at once, books the bonus and the
 * record, and creates the counters at rest; what comes later is display. Update advances the slide
 * and StepTimeline, which creates the labels and waits for the counters, while DrawStep starts
 * each counter when its turn comes. OK, Enter or Escape slides the panel out, and then the game is
 * told to fade to the level's end.
 */
#include "frontend/tally/level_complete.h"

#include <algorithm>

#include "framework/core/graphics_state.h"
#include "framework/core/mouse.h"
#include "framework/effects/anim_image.h"
#include "framework/resources/res_manager.h"
#include "framework/widgets/widget_manager.h"
#include "frontend/persistence/level_record.h"
#include "frontend/persistence/profile.h"
#include "platform/input.h"
#include "platform/random.h"
#include "puzzle/game/game.h"
#include "puzzle/world/player.h"
#include "shell/app/resource_binding.h"
#include "shell/audio/sound_manager.h"
#include "shell/visuals/visuals.h"

namespace {

// The text box of each counter: a right-aligned number placed at x 40 ends at 40 + 250 = 290
// within the panel.
constexpr int kCountWidth = 250;
constexpr int kAlignLeft = 0, kAlignRight = 2;

// For Popped and Done alike, a missing label or counter counts as not ready, so the timeline waits
// instead of reading through null.
bool Popped(const TShowImagePtr& img) { return img && img->state == 3; }
bool Done(const TCount2Ptr& c) { return c && c->done; }

// Takes the pointer by reference to clear the dialog's own member, so Draw and a second removal
// find nothing there.
void Kill(TShowImagePtr& img) {
    if (img) img->Kill();
    img = nullptr;
}

}  // namespace

int TallyStars(int combos, int orbics, int maxCombo, float bonusTime, int stage) {
    int stars = orbics > 0 ? static_cast<int>(120.0f * static_cast<float>(combos) / static_cast<float>(orbics)) : 0;
    if (stars > 5) stars = 5;
    if (stars < 3) stars = 3;
    if (stars == 5 && maxCombo < 3) stars = 4;
    if (stars == 5 && bonusTime > 0.8f) stars = 4;
    if (stars == 3 && stage == 1) stars = 4;
    return stars;
}

// A BonusTime of 0.25 gives an angle of 90 and a bonus of 0.75 * 2000 = 1500. At 1.3 the share is
// limited to 1 and the bonus is 0, while the angle keeps its full 468 and is limited only for
// drawing. Mode 1 earns no bonus.
TTallySettlement SettleTally(const TTallyFigures& f) {
    TTallySettlement s;
    s.ClockAngle = f.BonusTime * 360.0f;
    s.BonusTime = std::min(f.BonusTime, 1.0f);
    s.BonusScore = f.GameMode == 1 ? 0 : static_cast<int>((1.0f - s.BonusTime) * 2000.0f);
    s.Stars = TallyStars(f.Combos, f.Orbics, f.MaxCombo, s.BonusTime, f.Stage);
    return s;
}

TShowImagePtr TLevelComplete::Label(const char* id, int lx, int ly) {
    return TShowImage::Create(ResImage(id), lx, ly, shared_from_this());
}

int TLevelComplete::AddedToManager() {
    auto self = std::static_pointer_cast<TLevelComplete>(shared_from_this());
    EffectsOver = TEffectsWidget::Create();
    Effects = TEffectsWidget::Create();
    child = Effects;

    // The fireworks get colours of their own: the shared description stays
    // as the village's fireworks know it.
    if (gEffectSalute) {
        TEffectPtr tinted = TintedEffect(gEffectSalute, Rand(40, 255), Rand(40, 255), Rand(40, 255), Rand(40, 255),
                                         Rand(40, 255), Rand(40, 255));
        Salute = TEmitter::Create(100, 600, tinted, 0);
        Effects->AddEmitter(Salute);
    }

    // The place given here is provisional; Resize sets the real one.
    BUTTON_OK = CreateButton(0, 0, nullptr, "", Button_OK_ID, self, 0, 0);
    BUTTON_OK->SetAnim(TAnimImage::Load2("IMAGE_GUI_BT_OK", -1));
    if (gWidgetManager) gWidgetManager->AddWidget(BUTTON_OK);

    TTallyFigures f;
    if (gGame) {
        f.Combos = gGame->Combos;
        f.MaxCombo = gGame->MaxCombo;
        f.Orbics = gGame->OrbicsReleased;
        f.BonusTime = gGame->BonusTime;
        f.GameMode = gGame->GameMode;
        f.Stage = gGame->Stage;
    }
    const int coins = gGame ? gGame->LevelMoney : 0;
    // Read before AddScores books the bonus, because the record and the total below add BonusScore
    // themselves.
    if (gPlayer) f.LevelScore = gPlayer->scores - gPlayer->old_scores;
    const TTallySettlement s = SettleTally(f);

    Clock = ResImage("IMAGE_CLOCK");
    ClockAngle = s.ClockAngle;
    clockCentre_ = std::make_shared<TVector>(256.0f, 296.0f);
    ClockShadow = TSectorImage::Create(ResImage("IMAGE_CLOCK_SHADOW"), clockCentre_);
    // ClockDrawAngle reads ClockAngle, so that has to be set first.
    ClockShadow->SetDrawSector(0, static_cast<int>(ClockDrawAngle()));
    ClockPip = ResImage("IMAGE_CLOCK_PIP");
    ClockArrow = ResImage("IMAGE_CLOCK_ARROW");

    LevelScore = f.LevelScore;
    BonusScore = s.BonusScore;
    Stars = s.Stars;
    GameMode = f.GameMode;
    // The bonus and the record are booked before the panel has slid in, so an early OK cuts short
    // only the display.
    if (gGame) gGame->TakeTally(s.BonusTime);
    if (gPlayer) gPlayer->AddScores(BonusScore);
    // The record needs a name: without a current player the figures are
    // shown and nothing is stored.
    if (gPlayer && gPlayer->Profile && gGame) {
        TLevelRecord::SetRecord(gGame->Level & 0xFF, gGame->GameMode & 0xFF, gPlayer->Profile->name,
                                LevelScore + BonusScore);
        TLevelRecord::Save();
    }

    const TBMFontPtr& font = gFontCompleteScores;
    // Each count starts from 0 and waits for DrawStep. A target of 0 is done without being
    // started, so an empty line does not hold up the ones after it.
    auto count = [&](int cx, int cy, int target, float speed, int align) {
        return TCount2::CreateCount(self, cx, cy, 0, target, font, speed, align, 0, 0, kCountWidth);
    };
    ScoreCount = count(40, 99, LevelScore, 3.0f, kAlignRight);
    CombosCount = count(40, 133, f.Combos, 3.0f, kAlignRight);
    MaxComboCount = count(40, 169, f.MaxCombo, 3.0f, kAlignRight);
    OrbicsCount = count(40, 207, f.Orbics, 2.0f, kAlignRight);
    CoinsCount = count(85, 242, coins, 3.0f, kAlignLeft);
    CoinsCount->Sound = "SOUND_COMPLETE_COINS";
    // Counts the level's score alone; state 6 gives this counter a new range that takes in the
    // bonus.
    TotalScoreCount = count(40, 329, LevelScore, 3.0f, kAlignRight);
    return 0;
}

int TLevelComplete::RemovedFromManager() {
    if (Salute) Salute->Death = 1;
    if (TimeBonus) TimeBonus->Death = 1;
    for (TShowImagePtr* img : {&ScoreImg, &CombosImg, &MaxComboImg, &OrbicsImg, &CoinsImg, &TimeBonusImg,
                               &TotalScoreImg, &NoImg})
        Kill(*img);
    for (auto& star : StarImg) Kill(star);
    // The counters were also appended to the visuals list, so letting go of these pointers alone
    // would not end them.
    for (const TCount2Ptr& c : {ScoreCount, CombosCount, MaxComboCount, OrbicsCount, CoinsCount, TotalScoreCount})
        if (c) c->Kill();
    Clock = nullptr;
    child = nullptr;
    if (gWidgetManager) {
        if (BUTTON_OK) gWidgetManager->RemoveWidget(BUTTON_OK);
        if (Effects) gWidgetManager->RemoveWidget(Effects);
        if (EffectsOver) gWidgetManager->RemoveWidget(EffectsOver);
    }
    return 0;
}

int TLevelComplete::Resize(int nx, int ny, int w, int h) {
    TDialogStatic::Resize(nx, ny, w, h);
    if (BUTTON_OK) BUTTON_OK->SetPosition(nx + 105, ny + 395);
    // The emitter has screen coordinates of its own and must be moved with the panel to stay at
    // the clock.
    if (TimeBonus) {
        TimeBonus->x = static_cast<float>(nx + 256);
        TimeBonus->y = static_cast<float>(ny + 294);
    }
    return 0;
}

// ClockAngle may pass 360 when the bonus time has run over; the hand and the shadow stop at one
// full turn.
float TLevelComplete::ClockDrawAngle() const { return std::min(ClockAngle, 360.0f); }

int TLevelComplete::StartShow() {
    PlayMusic("MUSIC_LEVEL_COMPLETE", 0);
    return TSlidingDialog::StartShow();
}

int TLevelComplete::DePress(int id) {
    // A second press while it slides out would start the slide again.
    if (PressedID != 0) return 0;
    PressedID = id;
    // StepTimeline has no case for 14, so no further labels or stars appear while the panel slides
    // out.
    state = 14;
    StartHiding();
    return 0;
}

// k counts from 0 and must stay below 5, the number of places in the table.
void TLevelComplete::ShowStar(int k) {
    static const int kStarX[5] = {74, 114, 154, 194, 234};
    StarImg[k] = Label("IMAGE_STAR", kStarX[k], 380);
    PlaySound("SOUND_COMPLETE_STARS", 0, 1);
}

// Takes at most one state per call. A state may run for many frames, so each label is created only
// while its pointer is null, and the state moves on when its counter reports done.
void TLevelComplete::StepTimeline() {
    const bool normal = GameMode != 1;
    switch (state) {
    case 0:
        if (Updater && Updater->IsShowing() && Updater->Accel && Updater->Accel->IsDeath()) state = 1;
        break;
    case 1:
        if (!ScoreImg) ScoreImg = Label("IMAGE_SCORE", 54, 115);
        if (Done(ScoreCount)) state = 2;
        break;
    case 2:
        if (!CombosImg) CombosImg = Label("IMAGE_COMBOS", 56, 150);
        if (Done(CombosCount)) state = 3;
        break;
    case 3:
        if (!MaxComboImg) MaxComboImg = Label("IMAGE_MAX_COMBO", 56, 185);
        if (Done(MaxComboCount)) state = 4;
        break;
    case 4:
        if (!OrbicsImg) OrbicsImg = Label("IMAGE_ORBICS", 55, 222);
        if (Done(OrbicsCount)) state = 5;
        break;
    case 5:
        // A count of zero is done at once, so without the Popped test this label could appear
        // while the one before it is still popping up.
        if (!CoinsImg && Popped(OrbicsImg)) CoinsImg = Label("IMAGE_COINS", 38, 244);
        // The label is tested as well, because with no coins the count is done before the label
        // exists; the state would move on and the label would never be made.
        if (CoinsImg && Done(CoinsCount)) state = 6;
        break;
    case 6:
        if (!TimeBonusImg) TimeBonusImg = Label("IMAGE_TIME_BONUS", 54, 297);
        if (!TotalScoreImg) TotalScoreImg = Label("IMAGE_TOTAL_SCORE", 54, 344);
        if (normal) {
            TimeBonusCount = 1;
            if (Done(TotalScoreCount)) {
                if (gEffectTimeBonus && EffectsOver) {
                    TimeBonus = TEmitter::Create(490, 350, gEffectTimeBonus, 0);
                    EffectsOver->AddEmitter(TimeBonus);
                }
                PlaySound("SOUND_COMPLETE_CLOCK", 0, 0);
                // Init keeps the counter started, so it runs on at once: a score of 4000 with a
                // bonus of 1500 counts from 4000 to 5500. It also clears done, which state 7 waits
                // for.
                TotalScoreCount->Init(40, 329, LevelScore, LevelScore + BonusScore, gFontCompleteScores, 2.0f,
                                      kAlignRight, 0, 0, kCountWidth);
                state = 7;
            }
        } else {
            if (!NoImg) {
                TImagePtr no = ResImage("IMAGE_NO");
                // Subtracting the width puts the image's right edge at 330 whatever its size. In
                // mode 1 DrawStep starts the total only once this image exists.
                NoImg = TShowImage::Create(no, 330 - ImageWidth(no), 297, shared_from_this());
            }
            TotalScoreCount->Init(40, 329, 0, LevelScore, gFontCompleteScores, 2.0f, kAlignRight, 0, 0, kCountWidth);
            state = 7;
        }
        break;
    case 7:
        if (normal) {
            // The hand follows the total towards a full turn: with a score of 500 and a bonus of
            // 1500, a shown 1000 is half of 2000 and gives 180 degrees. Taking the larger value
            // keeps a small share from turning the hand back behind the game's BonusTime.
            ClockAngle = 360.0f * std::max(gGame ? gGame->BonusTime : 0.0f, TotalScoreCount->Progress);
            if (ClockShadow) ClockShadow->SetDrawSector(0, static_cast<int>(ClockDrawAngle()));
        }
        if (Done(TotalScoreCount)) state = 8;
        break;
    case 8:
        if (normal && TimeBonus) TimeBonus->GenerationStop = 1;
        state = 9;
        break;
    case 9:
        ShowStar(0);
        state = Stars > 1 ? 10 : 14;
        break;
    case 10:
    case 11:
    case 12:
    case 13: {
        const int k = state - 9;  // the star to show, once the one before it has settled
        if (Popped(StarImg[k - 1])) {
            ShowStar(k);
            // k + 1 stars are up by now. With Stars at 4, state 12 shows k = 3 and ends the
            // timeline; state 13 shows the fifth and ends it in any case.
            state = state == 13 || Stars <= k + 1 ? 14 : state + 1;
        }
        break;
    }
    default: break;
    }
}

int TLevelComplete::Update(float dt) {
    if (KeyHit(KEY_ENTER) || KeyHit(KEY_ESCAPE)) DePress(Button_OK_ID);
    if (Updater) {
        Updater->Update(dt);
        SetPosition(static_cast<int>(_x), static_cast<int>(_y));
        // Fade_flag lets the fade be requested only once, however many frames the panel then
        // spends out of sight.
        if (SlidOut() && PressedID == Button_OK_ID && !Fade_flag) {
            if (gGame) gGame->FadeToLevelEnd();
            Fade_flag = 1;
        }
    }
    StepTimeline();
    return 0;
}

// The first count waits for its label to pop up, each later one for the count before it, and the
// total for the coins or, in mode 1, for the NO image. Start only sets a flag, so repeating it for
// a running counter changes nothing.
int TLevelComplete::DrawStep() {
    auto start = [](const TShowImagePtr& label, const TCount2Ptr& count, bool ready) {
        if (label && ready && count) count->Start();
    };
    start(ScoreImg, ScoreCount, Popped(ScoreImg));
    start(CombosImg, CombosCount, Done(ScoreCount));
    start(MaxComboImg, MaxComboCount, Done(CombosCount));
    start(OrbicsImg, OrbicsCount, Done(MaxComboCount));
    start(CoinsImg, CoinsCount, Done(OrbicsCount));
    start(TotalScoreImg, TotalScoreCount, GameMode != 1 ? Done(CoinsCount) : NoImg != nullptr);
    return 0;
}

int TLevelComplete::Draw() {
    TDialogStatic::Draw();
    SetBlend(ALPHABLEND);
    SetColor(255, 255, 255);
    SetAlpha(1);
    // The conditions passed here match those in DrawStep and must change with them, or a number
    // would stand at 0 before its turn or count unseen.
    auto line = [](const TShowImagePtr& label, const TCount2Ptr& count, bool ready) {
        if (!label) return;
        label->Draw();
        if (ready && count) count->Draw();
    };
    line(ScoreImg, ScoreCount, Popped(ScoreImg));
    line(CombosImg, CombosCount, Done(ScoreCount));
    line(MaxComboImg, MaxComboCount, Done(CombosCount));
    line(OrbicsImg, OrbicsCount, Done(MaxComboCount));
    line(CoinsImg, CoinsCount, Done(OrbicsCount));
    if (TimeBonusImg) TimeBonusImg->Draw();
    line(TotalScoreImg, TotalScoreCount, GameMode != 1 ? Done(CoinsCount) : NoImg != nullptr);
    if (NoImg) NoImg->Draw();
    for (const auto& star : StarImg)
        if (star) star->Draw();
    if (TimeBonusImg && GameMode != 1) {
        if (Clock) DrawImage(Clock, 228, 267, 0);
        if (ClockShadow) ClockShadow->Draw();
        // Only the hand is turned; the rotation goes back to 0 so that the pip over its hub, and
        // what is drawn later, stays upright.
        SetRotation(ClockDrawAngle());
        if (ClockArrow) DrawImage(ClockArrow, 257, 296, 0);
        SetRotation(0);
        if (ClockPip) DrawImage(ClockPip, 257, 296, 0);
    }
    return 0;
}

TLevelCompletePtr ShowLevelComplete() {
    if (gMouse) {
        gMouse->Show();
        gMouse->Position(400, 300);
    }
    auto tally = std::make_shared<TLevelComplete>();
    tally->Fadeable = 1;
    tally->SetImage(ResImage("IMAGE_COMPLETE_FRAME"));
    // Added before Resize, which places the OK button only if it already exists.
    if (gWidgetManager) gWidgetManager->AddWidget(tally);
    // Centred on x 400 with its lower edge at the top of the screen, so the slide starts just out
    // of sight: a width of 300 gives x 250.
    tally->Resize(400 - tally->_width / 2, -tally->_height, tally->_width, tally->_height);
    tally->StartShow();
    return tally;
}
