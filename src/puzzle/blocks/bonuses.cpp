/*
 * Carries out what a box does to the rest of the pile: its bonus when it is removed, its burst,
 * and its slow change under the touch of parasites and yetis. BonusApply picks one helper by bonus
 * kind, Explode plays the burst and hands a beaten boss to BossDeath, and UpdateParaziteEffects
 * turns contact time into ice or capture. They meet in shared state: the box list, the box held by
 * the claw, the brownie boss and the chest's coins. UpdateChestCoins has to be called repeatedly
 * after a chest opens, to follow its coins to the counter.
 */
#include "puzzle/blocks/bonuses.h"

#include <array>
#include <cmath>

#include "framework/core/color.h"
#include "framework/core/main_loop.h"
#include "framework/resources/res_manager.h"
#include "platform/random.h"
#include "puzzle/effects/removal_effects.h"
#include "puzzle/effects/state_effects.h"
#include "puzzle/game/round_state.h"
#include "puzzle/hud/game_interface.h"
#include "puzzle/world/bricks.h"
#include "puzzle/world/claw.h"
#include "puzzle/world/player.h"
#include "puzzle/world/ray.h"
#include "puzzle/world/world.h"
#include "shell/audio/sound_manager.h"
#include "shell/visuals/count.h"
#include "shell/visuals/flash.h"
#include "shell/visuals/impulse.h"

namespace {

// Cuts towards zero, so 12.9 becomes 12 and -0.5 becomes 0.
int Whole(float v) { return static_cast<int>(v); }

// These two bosses freeze the boxes they touch instead of capturing them.
bool IsYeti(int bossClass) { return bossClass == TBlock::YETI || bossClass == TBlock::EVIL_YETI; }

// The blast of the explosion bonus and the parasite bomb at the bonus box.
void Blast(const TBlock& box, const char* sound) {
    const float x = box.RenderX, y = box.RenderY;
    EmitAt(x, y, "EFFECT_BOX_EXPLODE_DUST");
    TFlash::CreateFlash(Whole(x), Whole(y), 4.5f, 0.5f, gColorCream, 2.0f, 0);
    EmitAt(x, y, "EFFECT_EXPL_CIRCLE");
    EmitAt(x, y, "EFFECT_EXPL_ISKRA", 0, 1);
    TFlash::CreateFlash(Whole(x), Whole(y), 10.0f, 0.3f, gColorPeach, 3.0f, 1);
    TScreenShake::CreateScreenShake(8, 0.5f);
    PlaySound(sound, 0, 1);
}

// Other boxes a bonus can reach: listed, still on the pile, not hidden.
bool Reachable(const TBlockPtr& other, const TBlock& self) {
    return other.get() != &self && other->hided == 0 && !BlockRemoved(*other);
}

// Used when smoke or frost is paused, so that it resumes at the configured rate and not at
// whatever rate it had reached.
void ResetRate(const TEmitterPtr& e) {
    if (e && e->Config) e->GenSpeed = e->Config->GenSpeed;
}

void ExplosionBonus(TBlock& self) {
    // Marks this box as gone off before the others are visited; a later blast skips marked boxes,
    // so two explosion boxes cannot set each other off in turn.
    self.bonused = 1;
    const TBlockPtr held = gPlayer ? gPlayer->box : nullptr;
    // The loop stands on this list while it calls Remove, so Remove must not take entries out of
    // it here; boxes already removed are skipped by Reachable.
    for (const TBlockPtr& d : gBlockList) {
        if (!Reachable(d, self) || d->class_ == TBlock::PARAZITE || d->bonused != 0) continue;
        // The box in the claw is not on the pile yet: the blast leaves it, so
        // the claw never holds a box that is gone.
        if (d == held || d->Released == 0) continue;
        // Measured from centre to centre, and the edge counts as inside: a box 72 across and 96
        // down is exactly 120 away and is hit.
        if (std::hypot(d->RenderX - self.RenderX, d->RenderY - self.RenderY) > 120.0f) continue;
        if (d->class_ == TBlock::BONUS) {
            d->GiveTicket(0);  // goes off 300-400 ms later
            ClearBlockContacts(*d);
        } else if (d->class_ == TBlock::BOSS && IsYeti(d->boss_class)) {
            // Bosses lose armour but are not removed here, even at zero or below. A yeti loaded
            // with 20 is left with 16.
            d->armor -= 4;
            EmitAt(d->RenderX, d->RenderY, "EFFECT_BRICK2", 1);
        } else if (d->class_ == TBlock::BOSS && IsParasiteLikeBoss(d->boss_class)) {
            d->armor -= 4;
        } else {
            // Armour goes to zero before the removal, because Explode plays its full burst and
            // BonusApply acts only when none is left.
            d->armor = 0;
            d->TakeTicket();
            TBlock::Remove(d);
        }
    }
    Blast(self, "SOUND_BONUS_EXPLOSION");
}

void ChestBonus(TBlock& self) {
    // The money is credited at once; the coins and gems that follow are only its picture.
    if (gPlayer) gPlayer->AddMoney(self.Money);
    const float x = self.RenderX, y = self.RenderY;
    TEmitterPtr coins = EmitAt(x, y, "EFFECT_COINS");
    TEmitterPtr gems = EmitAt(x, y, "EFFECT_GEMS");
    // Near the counter the coins drift; far from it they hurry.
    for (const TEmitterPtr& e : {coins, gems}) {
        if (!e || !e->Magnet) continue;
        std::array<float, 6>& magnet = *e->Magnet;
        // A chest 180 across and 240 down from the point in magnet[1] and magnet[2] is exactly 300
        // away and already gets the faster 8.
        magnet[3] = std::hypot(x - magnet[1], y - magnet[2]) < 300.0f ? 3.0f : 8.0f;
    }
    // There is one slot for coins in flight, so a second chest takes it over and UpdateChestCoins
    // follows the newer ones.
    gChestCoins = coins;
    if (self.bonus_class == TBlock::CHEST_02 && RoundState().Round == 2) {
        static const char* const kStones[] = {"TROPHY_STONE_01", "TROPHY_STONE_02_2", "TROPHY_STONE_03_2"};
        const int stage = RoundState().Stage;
        // Stages 8, 9 and 10 map to entries 0, 1 and 2; the range test keeps other stages from
        // reading outside the table.
        if (stage >= 8 && stage <= 10) TStone::Create(kStones[stage - 8], Whole(x), Whole(y), 0.4f, 0.6f, 5000);
    }
    PlaySound("SOUND_CHEST", 0, 1);
}

void ParasiteBomb(TBlock& self) {
    // Unlike the explosion there is no distance test, so parasites are cleared from the whole
    // pile, wherever the bomb lies.
    for (const TBlockPtr& d : gBlockList) {
        if (!Reachable(d, self)) continue;
        if (d->class_ == TBlock::PARAZITE) {
            d->armor = 0;
            d->TakeTicket();
            TBlock::Remove(d);
        } else if (d->class_ == TBlock::BOSS && IsParasiteLikeBoss(d->boss_class)) {
            d->armor -= 3;
            EmitAt(d->RenderX, d->RenderY, "EFFECT_PAR_EXPLODE_DUST", 0, 1);
            EmitAt(d->RenderX, d->RenderY, "EFFECT_BOX_EXPLODE_SPARKS", 0, 1);
        }
    }
    Blast(self, "SOUND_BONUS_PARABOMB");
}

void ResizeBonus(TBlock& self) {
    for (const TBlockPtr& d : gBlockList) {
        if (!Reachable(d, self) || d->Resized != 0) continue;
        if (d->class_ == TBlock::BONUS || d->class_ == TBlock::BOSS) continue;
        TResizer::Create(d, 0.004f, 0.2f);
        // Set at once, so that a second resize bonus passes over a box that already has its
        // resizer.
        d->Resized = 1;
    }
    PlaySound("SOUND_BONUS_RESIZE", 0, 1);
}

void RayBonus(TBlock& self) {
    THandle* claw = gPlayer ? gPlayer->Handle.get() : nullptr;
    // The claw keeps one ray: a second ray bonus reuses it and only hands it new sparkles.
    if (claw && !claw->Ray) claw->Ray = TRay::Create();
    TEmitterPtr sparkles = EmitAt(self.RenderX, self.RenderY, "EFFECT_RAY");
    if (claw && claw->Ray) claw->Ray->Effect = sparkles;
}

// The boss's own end: a big blast and, for the brownie, the end of the level's
// pile: every other box goes but the one in the claw.
void BossDeath(TBlock& self) {
    const float x = self.RenderX, y = self.RenderY;
    PlaySound("SOUND_BONUS_EXPLOSION", 0, 1);
    PlaySound("SOUND_BOSS", 0, 1);
    if (self.boss_class == TBlock::YETI) TCreature::Create(Whole(x), Whole(y), self.shared_from_this());
    EmitAt(x, y, "EFFECT_PAR_EXPLODE_DUST");
    EmitAt(x, y, "EFFECT_BOX_EXPLODE_SPARKS");
    EmitAt(x, y, "EFFECT_EXPL_CIRCLE2");
    TEmitterPtr sparks = TEmitter::Create(x, y, gResManager ? gResManager->GetEffect("EFFECT_EXPL_ISKRA2") : nullptr);
    TForce::Create(Whole(x), Whole(y), 150, 210, 30, WorldPhysics(), 0);
    if (gGameInterface) gGameInterface->AddEmitter(sparks);
    TScreenShake::CreateScreenShake(10, 0.5f);
    TFlash::CreateFlash(Whole(x), Whole(y), 12.0f, 0.7f, gColorCream, 1.5f, 1);

    if (self.boss_class != TBlock::BROWNIE) return;
    // From here on Capture finds no brownie and makes plain parasites.
    gBrownieBoss = nullptr;
    // The creature count is raised to its target and the game type set to 1 before the pile goes.
    if (gPlayer && gWorld) gPlayer->ReleasedCreatures = gWorld->CreaturesToRelease;
    if (TRoundState* round = CurrentRound()) round->GameType = 1;
    const TBlockPtr held = gPlayer ? gPlayer->box : nullptr;
    for (const TBlockPtr& d : gBlockList) {
        // Hidden boxes go as well, since this does not use Reachable. The dying boss is passed
        // over because its own removal is already under way.
        if (d.get() == &self || d == held || BlockRemoved(*d)) continue;
        d->armor = 0;
        d->TakeTicket();
        TBlock::Remove(d);
    }
}

// Smoke on: made when the contact begins, resumed while it goes on.
void SmokeOn(TBlock& box) {
    if (box.EvilSmoke) box.EvilSmoke->Pause(0);
    else box.EvilSmoke = TEvilSmoke::Create(box.shared_from_this());
}

void IceOn(TBlock& box) {
    if (box.FreezeEffect) box.FreezeEffect->Pause(0);
    else box.FreezeEffect = TFreezeEffect::Create(box.shared_from_this());
}

void PauseSmoke(TBlock& box) {
    if (!box.EvilSmoke) return;
    box.EvilSmoke->Pause(1);
    ResetRate(box.EvilSmoke->Emitter);
    ResetRate(box.EvilSmoke->Emitter2);
}

void StopPulser(TBlock& box) {
    // The flag tells the pulser to end; dropping the pointer then lets a later contact start a
    // fresh one.
    if (box.Pulser) box.Pulser->Death = 1;
    box.Pulser = nullptr;
}

// A box held by parasites long enough becomes one of them; next to the
// brownie boss it becomes what the brownie's health makes of it.
void Capture(TBlock& box) {
    StopPulser(box);
    // The caller must have checked that the box has a group, as UpdateParaziteEffects does.
    TPhysEngine_Group& g = *box.Group;
    if (g.ParaziteOnBoard == 3 && gBrownieBoss) {
        // A brownie without maximum armour counts as unhurt.
        const float r = gBrownieBoss->max_armor > 0
                            ? static_cast<float>(gBrownieBoss->armor) / static_cast<float>(gBrownieBoss->max_armor)
                            : 1.0f;
        // For a brownie loaded with 52 armour, 20 left (0.385) makes an evil yeti, 21 to 41 a
        // small elite, and 42 or more (0.808) a parasite. A brownie at zero or below also falls
        // through to the parasite.
        if (r > 0 && r <= 0.4f) {
            box.class_ = TBlock::BOSS;
            box.boss_class = TBlock::EVIL_YETI;
            g.Scale(1.5f);
            box.armor = 10;
        } else if (r > 0.4f && r <= 0.8f) {
            box.class_ = TBlock::BOSS;
            box.boss_class = TBlock::SMALL_ELITE;
            g.Scale(1.2f);
            box.armor = 6;
        } else {
            box.class_ = TBlock::PARAZITE;
            box.boss_class = 0;
            box.armor = 2;
        }
        // The new kind starts at full health, so DrawOver shows a full bar for a captured box that
        // became a boss.
        box.max_armor = box.armor;
        // The group carries its own copy of the kind, and the two must change together.
        g.class_ = box.class_;
        g.boss_class = box.boss_class;
    } else {
        // Away from the brownie the box keeps its armour, so a steel box becomes a parasite in
        // steel.
        box.class_ = TBlock::PARAZITE;
        g.class_ = TBlock::PARAZITE;
    }
    PlaySound("SOUND_PARAZITE_CAPTURE");
    TRing::Create(box.shared_from_this(), 0.01f, 0.01f);
    TFlash::CreateFlash(Whole(box.RenderX), Whole(box.RenderY), 2.0f, 0.7f, gColorWhite, 2.0f, 0);
}

// One boss hops per interval: the timer is shared by every boss.
void BossHop(TBlock& boss) {
    const int now = gTime;
    if (now <= gBossTwitchTime + gBossTwitchInterval) return;
    // The interval is used up before the kind is looked at, so a small elite, or a boss without a
    // group, can spend it without any hop.
    gBossTwitchTime = now;
    gBossTwitchInterval = Rand(0, 1) == 1 ? Rand(500, 800) : Rand(3000, 4000);
    if (!boss.Group) return;
    switch (boss.boss_class) {
        case TBlock::PARAZ:
        case TBlock::ELITE:
        case TBlock::BROWNIE_FULL:
        case TBlock::BROWNIE: {
            // Drawn into variables first because C++ leaves the order of evaluating arguments
            // open; this fixes which random number goes to which axis.
            const int dx = Rand(-3, 3);
            const int dy = Rand(-10, -6);
            boss.Group->Move(static_cast<float>(dx), static_cast<float>(dy));
            break;
        }
        case TBlock::YETI: {
            const int dx = Rand(-2, 2);
            const int dy = Rand(-7, -5);
            if (boss.Center) boss.Center->Move(static_cast<float>(dx), static_cast<float>(dy));
            break;
        }
        case TBlock::EVIL_YETI: {
            const int dx = Rand(-2, 2);
            const int dy = Rand(-7, -3);
            boss.Group->Move(static_cast<float>(dx), static_cast<float>(dy));
            break;
        }
        default:
            break;  // the small elite stays put
    }
}

}  // namespace

// The emitter is handed to the game interface when there is one and also returned, so that the
// caller can steer or stop it later.
TEmitterPtr EmitAt(float x, float y, const std::string& effectId, int drawUnder, int cut) {
    TEmitterPtr e = TEmitter::Create(x, y, gResManager ? gResManager->GetEffect(effectId) : nullptr, drawUnder);
    if (cut) e->cut();
    if (gGameInterface) gGameInterface->AddEmitter(e);
    return e;
}

void UpdateChestCoins() {
    if (!gChestCoins) return;
    const std::shared_ptr<TCount> counter = gGameInterface ? gGameInterface->Money : nullptr;
    if (gChestCoins->Magneted != 0) {
        if (counter) counter->started = 1;
        // The light doubles as a mark that the coins have begun to arrive, so it and the sound
        // start once per flight and not on every call.
        if (!gChestCoinsLight) {
            gChestCoinsLight = EmitAt(120, 150, "EFFECT_COINS_LIGHT");
            PlaySound("SOUND_CHEST_COINS");
        }
    }
    if (gChestCoins->Death != 0) {
        if (gChestCoinsLight) gChestCoinsLight->GenerationStop = 1;
        gChestCoins = nullptr;
        gChestCoinsLight = nullptr;
        if (counter) {
            counter->started = 0;
            // The counter may still be rolling when the last coin is gone, so it jumps to its
            // target and shows the right sum.
            counter->Ammount = static_cast<float>(counter->TargetAmmount);
        }
    }
}

// A kind without a case, 0 included, does nothing. Ice only has its sound here, as its debris
// comes from Explode.
int TBlock::BonusApply() {
    if (armor > 0) return 0;  // it acts on the removal that finds no armour left
    switch (bonus_class) {
        case EXPLOSION:
            ExplosionBonus(*this);
            break;
        case CHEST_01:
        case CHEST_02:
            ChestBonus(*this);
            break;
        case PARABOMB:
            ParasiteBomb(*this);
            break;
        case ICE:
            PlaySound("SOUND_BLOCK_ICE");
            break;
        case TIME_FREEZE:
            EmitAt(RenderX, RenderY, "EFFECT_BOX_EXPLODE_DUST");
            PlaySound("SOUND_BONUS_EXPLOSION", 0, 1);
            TTimeFreeze::Create();
            break;
        case RESIZE:
            ResizeBonus(*this);
            break;
        case RAY:
            RayBonus(*this);
            break;
        default:
            break;
    }
    return 0;
}

int TBlock::Explode(int m) {
    const float x = RenderX, y = RenderY;
    // The effects are told to end before the pointers are dropped, since the box could no longer
    // reach them afterwards.
    if (EvilSmoke) EvilSmoke->Kill();
    if (FreezeEffect) FreezeEffect->Kill();
    EvilSmoke = nullptr;
    FreezeEffect = nullptr;

    const bool ice = class_ == BONUS && bonus_class == ICE;
    const bool parasiteOrBoss = class_ == PARAZITE || class_ == BOSS;
    if (!ice) {
        if (!parasiteOrBoss) {
            // A box with armour left still shows this break, but its creature and the dust come
            // out only on the hit that finds none.
            TBoxExplode::Create(shared_from_this());
            if (armor == 0) {
                TCreature::Create(Whole(x), Whole(y), shared_from_this());
                EmitAt(x, y, "EFFECT_BOX_EXPLODE_DUST", 0, 1);
                EmitAt(x, y, "EFFECT_BOX_EXPLODE_SPARKS", 0, 1);
            }
        }
    } else {
        EmitAt(x, y, "EFFECT_BRICK2", 1);
    }

    if (armor == 0) {
        EmitAt(x, y, "EFFECT_STARS_05", 0, 1);
        // At m = 2 the screen shakes, and from 3 on it flashes as well.
        if (m > 1) TScreenShake::CreateScreenShake(2, 0.5f);
        if (m > 2) TFlash::CreateFlash(Whole(x), Whole(y), 4.5f, 0.4f, gColorCream, 2.0f, 1);
        TForce::Create(Whole(x), Whole(y), 100, 210, 30, WorldPhysics(), 0);
        // Bricks are struck at each particle of the body, so the damage follows the box's actual
        // shape and not just its centre.
        if (Group)
            for (TPhysEngine_Particle* p = Group->frstp.get(); p; p = p->nxt.get())
                TBrick::Hit(Whole(p->x), Whole(p->y), 10);
    }

    if (parasiteOrBoss) {
        TBoxExplode::Create(shared_from_this());
        // Tested with <= because blasts take 3 or 4 at a time and can carry a boss below zero: 2
        // less 4 is -2.
        if (armor <= 0) {
            if (class_ == PARAZITE) {
                EmitAt(x, y, "EFFECT_PAR_EXPLODE_DUST", 0, 1);
                EmitAt(x, y, "EFFECT_BOX_EXPLODE_SPARKS", 0, 1);
                PlaySound("SOUND_PARAZITE_REMOVE");
            } else {
                BossDeath(*this);
            }
        }
    }
    return 0;
}

// Call this regularly for each box. A box without contact has its effects quietened and returns
// early; otherwise the contact first chooses smoke or frost, and then its duration is held against
// the freeze and capture limits.
int TBlock::UpdateParaziteEffects(float dt) {
    if (class_ == BOSS) BossHop(*this);
    if (!Group) return 0;
    TPhysEngine_Group& g = *Group;

    // Parasites, bosses and bonus boxes cannot be captured. Their effects are paused and not
    // killed, so that a later contact can resume them.
    if (g.ParaziteOnBoard == 0 || class_ == PARAZITE || class_ == BOSS || class_ == BONUS) {
        StopPulser(*this);
        PauseSmoke(*this);
        if (FreezeEffect) {
            FreezeEffect->Pause(1);
            ResetRate(FreezeEffect->Emitter);
        }
        // A box that has been given a ticket keeps its pained face.
        if (State == OUCH && Ticket == 0) State = Rand(1, 4);
        return 0;
    }

    const int now = gTime;
    if (g.ParaziteOnBoard == 2) {
        // On an infested surface the smoke lasts 2 s past the last touch.
        if (now - g.ParaziteUpdTime < 2000) {
            SmokeOn(*this);
        } else if (EvilSmoke) {
            g.ParaziteOnBoard = 0;
            // Starts the count afresh, so that separate touches do not add up to a capture. It is
            // cleared before being read below, so the ended contact already counts as 0 in this
            // call.
            g.ParaziteOnBoardTime = 0;
            PauseSmoke(*this);
        }
    } else {
        // The last contact in the list decides between ice and capture.
        for (const TPhysGroupPtr& other : g.CollideList2) {
            Freeze = 0;
            TBlockPtr b = BlockOfGroup(other);
            // A contact whose box cannot be found counts as a parasite and brings smoke. With an
            // empty list Freeze keeps its last value.
            if (b && b->class_ == BOSS && IsYeti(b->boss_class)) {
                Freeze = 1;
                IceOn(*this);
            } else {
                SmokeOn(*this);
            }
        }
    }
    State = OUCH;

    // Time spent paused pushes both limits back: with a freeze limit of 5000 and 1200 paused, the
    // box freezes after 6200 and the warning effect starts after 5700.
    const float paused = static_cast<float>(RoundState().PausedTime);
    const float contact = static_cast<float>(g.ParaziteOnBoardTime);
    // The pulsing warns of the capture 2000 * dt ahead of it, and the test for an existing pulser
    // keeps it to one.
    if (Freeze == 0 && contact > static_cast<float>(gCaptureTime) + paused - 2000.0f * dt && !Pulser)
        Pulser = TPulser::Create(shared_from_this(), 0.004f, 0.02f);
    if (Freeze != 0 && !FreezeEffect2 && contact > static_cast<float>(gFreezeTime) + paused - 500.0f)
        FreezeEffect2 = EmitAt(RenderX, RenderY, "EFFECT_BONUS_FREEZE");
    if (Freeze != 0 && contact > static_cast<float>(gFreezeTime) + paused) {
        class_ = BONUS;
        bonus_class = ICE;
        // Full armour for an ice box, which ArmourFrame draws with its first, unbroken frame. As a
        // bonus box it takes the early return from the next call on.
        armor = 3;
        g.class_ = BONUS;
    }
    // Stands last because it changes the kind that the steps above rely on; a box frozen just now
    // has Freeze set and is not captured too.
    if (Freeze == 0 && contact > static_cast<float>(gCaptureTime) + paused) Capture(*this);
    return 0;
}
