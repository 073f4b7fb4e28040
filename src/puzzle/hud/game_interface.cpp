#include "puzzle/hud/game_interface.h"

#include <cstdlib>
#include <string>

#include "framework/core/clamped_numbers.h"
#include "framework/core/color.h"
#include "framework/core/main_loop.h"
#include "framework/resources/res_manager.h"
#include "framework/text/bmfont.h"
#include "framework/text/log.h"
#include "platform/random.h"
#include "puzzle/game/round_state.h"
#include "puzzle/hud/in_game_interface.h"
#include "puzzle/physics/phys_engine.h"
#include "puzzle/world/player.h"
#include "shell/app/resource_binding.h"
#include "shell/visuals/count.h"
#include "shell/visuals/flash.h"
#include "shell/visuals/visuals.h"

TGameInterfacePtr gGameInterface;

namespace {

// The score panel's figures, centred at x 110, stay inside its frame.
constexpr int kHudFigureWidth = 130;

int PlayerScore() { return gPlayer ? gPlayer->scores : 0; }
int PlayerMoney() { return gPlayer ? gPlayer->money : 0; }

// The gauge's bubbles at its foot, not drawn under.
void MakeBubbles(int paused) {
    if (!gThermometer) return;
    if (!gEffectBubble) {
        LogWrite("EFFECT_BUBBLE is missing: the gauge shows no bubbles", LOG_WARNING, "Game");
        return;
    }
    gThermometer->Effect = TEmitter::Create(static_cast<float>(gThermometer->x + 20),
                                            static_cast<float>(gThermometer->lowy - 5), gEffectBubble, 0);
    gThermometer->Effect->Pause = paused;
}

void SnapCount(const TCountPtr& count, int value) {
    if (!count) return;
    count->Ammount = static_cast<float>(value);
    count->TargetAmmount = value;
    count->StartAmmount = value;
}

// A salute particle whose life ran out bursts into a coloured emitter of its
// salute effect, with a flash.
void SaluteBurst(TGameInterface& hud, const TParticle& p) {
    TEffectPtr effect = gResManager ? gResManager->GetEffect(p.SaluteEmitter) : nullptr;
    if (!effect) {
        LogWrite("Salute effect not found: " + p.SaluteEmitter, LOG_WARNING, "Game");
        return;
    }
    TEmitterPtr burst = TEmitter::Create(p.x, p.y, effect, 0);
    int r = Rand(80, 220);
    int g = Rand(80, 220);
    int b = Rand(80, 220);
    // The colour goes on the shared template, so later bursts of this effect
    // start with it too.
    if (!effect->Color) effect->Color = MakeColorA(r, g, b, effect->alpha[0]);
    effect->Color->StartColor(r, g, b, effect->alpha[0]);
    effect->Color->EndColor(r, g, b, effect->alpha[1]);
    hud.AddEmitter(burst);
    TFlash::CreateFlash(static_cast<int>(p.x), static_cast<int>(p.y), 2.0f, 0.2f, gColorWhite, 12.0f, 0);
}

}  // namespace

int TGameInterface::AddedToManager() {
    int score = PlayerScore();
    int money = PlayerMoney();
    Points = AddVisual(TCount::CreateCount(110, 116, score, score, gFontScores, 1, 1, 0, 0));
    Points->started = 1;
    Points->Constant = 1;
    Points->MaxWidth = kHudFigureWidth;
    Money = AddVisual(TCount::CreateCount(110, 148, money, money, gFontScores, 5, 1, 0, 0));
    Money->started = 0;
    Money->Constant = 1;
    Money->MaxWidth = kHudFigureWidth;
    MakeBubbles(1);
    return 0;
}

int TGameInterface::Update(float dt) {
    int score = PlayerScore();
    int money = PlayerMoney();
    if (Points) {
        if (Points->TargetAmmount == score) Points->StartAmmount = score;
        Points->TargetAmmount = score;
    }
    if (Money) {
        // The score's start follows the coins: the score then rolls at a pace
        // set by the gap between the two.
        if (Money->TargetAmmount == money && Points) Points->StartAmmount = money;
        Money->TargetAmmount = money;
    }
    // With start and target at most 1 apart (coins equal to the new score,
    // or one off) the counter's step is 0 or a tenth: it would stand or
    // crawl short of the score. Show the score at once instead.
    if (Points && std::abs(static_cast<double>(Points->StartAmmount) - Points->TargetAmmount) <= 1 &&
        TruncToInt(Points->Ammount) != Points->TargetAmmount)
        Points->Ammount = static_cast<float>(Points->TargetAmmount);

    for (auto it = Emitters.begin(); it != Emitters.end(); ++it) {
        TEmitterPtr e = *it;
        for (const auto& p : e->Particles) {
            if (p->Salute != 0 && p->Hidden == 0 && gTime > p->TimeStart + p->Lifetime) SaluteBurst(*this, *p);
        }
        e->Update(dt);
        if (e->Death != 0) Emitters.RemoveLink(it.link());
    }
    particles_ = 0;
    for (const auto& e : Emitters) particles_ += e->Particles.Count();
    return 0;
}

int TGameInterface::Draw() {
    SetBlend(ALPHABLEND);
    SetColor(255, 255, 255);
    if (Points) Points->Draw();
    if (Money) Money->Draw();
    SetBMFont(gFontScores);
    if (const TRoundState* round = CurrentRound()) {
        int number = round->CustomLevel == 0 ? round->Stage : round->Level;
        BMDrawText(std::to_string(number), 110, 86);
    }
    for (const auto& e : Emitters)
        if (e->DrawUnder == 0) e->Draw(1.0f);
    TVisuals::DrawVisuals_Under();
    TVisuals::DrawVisuals();
    TVisuals::DrawVisuals_Over();
    return 0;
}

int TGameInterface::SetHided(int hidden) {
    if (hidden != 0) {
        if (gThermometer) {
            if (gThermometer->Effect) gThermometer->Effect->Death = 1;
            gThermometer->Effect = nullptr;
        }
        Emitters.Clear();
        TVisuals::ClearVisuals();
    } else {
        if (gThermometer && !gThermometer->Effect) MakeBubbles(0);
        SnapCount(Points, PlayerScore());
        SnapCount(Money, PlayerMoney());
    }
    return TWidget::SetHided(hidden);
}

int TGameInterface::RemovedFromManager() {
    Emitters.Clear();
    Points = nullptr;
    Money = nullptr;
    return 0;
}

int TGameInterface::Pause(int) { return 0; }

int TGameInterface::AddEmitter(const TEmitterPtr& e) {
    if (!e) return 0;
    // Emptied since the last update (a level cleared): nothing is alive.
    const size_t alive = Emitters.IsEmpty() ? 0 : particles_;
    if (Emitters.Count() >= kMaxEmitters || alive >= kMaxParticles) {
        if (!capLogged_)
            LogWrite("[TGameInterface WARNING : AddEmitter] " + std::to_string(Emitters.Count()) + " emitters with " +
                         std::to_string(alive) + " particles are playing: new ones are dropped",
                     LOG_WARNING);
        capLogged_ = true;
        return 0;
    }
    capLogged_ = false;
    Emitters.AddLast(e);
    return 0;
}

void HandToInterface(const TEmitterPtr& e) {
    if (e && gGameInterface) gGameInterface->AddEmitter(e);
}

int EmitDust(int x, int y, int drawUnder) {
    if (!gGameInterface || !gEffectDust) return 0;
    TEmitterPtr dust = TEmitter::Create(static_cast<float>(x), static_cast<float>(y), gEffectDust, drawUnder);
    dust->cut();
    gGameInterface->AddEmitter(dust);
    return 0;
}

void HookDust(TPhysEngine& engine) {
    engine.DustHook = [](int x, int y, int under) { EmitDust(x, y, under); };
}

void ResetGameInterfaceGlobals() {
    gGameInterface.reset();
}
