// The heart of the pile, once per frame before the claw and the physics move
// anything: group sizes from the contacts of the last physics step, removal
// tickets for groups of three or more, removal with its points, chains and
// praise, and the critical line.
#include "puzzle/blocks/block.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "framework/core/color.h"
#include "framework/core/main_loop.h"
#include "framework/core/screen_size.h"
#include "framework/resources/res_manager.h"
#include "framework/text/bmfont.h"
#include "framework/text/log.h"
#include "platform/random.h"
#include "puzzle/blocks/bonuses.h"
#include "puzzle/effects/flying_letters.h"
#include "puzzle/effects/state_effects.h"
#include "puzzle/game/round_state.h"
#include "puzzle/hud/red_line.h"
#include "puzzle/world/floors.h"
#include "puzzle/world/obstacles.h"
#include "puzzle/world/player.h"
#include "puzzle/world/trolleys.h"
#include "puzzle/world/world.h"
#include "shell/audio/sound_manager.h"
#include "shell/text/language.h"
#include "shell/visuals/labels.h"

namespace {

// Parasites, bonuses and bosses never match by colour.
bool IsSpecialKind(int cls) { return cls == TBlock::PARAZITE || cls == TBlock::BONUS || cls == TBlock::BOSS; }

int PausedTime() { return RoundState().PausedTime; }

// A round is running and not being skipped: its critical line can lose it.
bool RoundAtStake() { return CurrentRound() && CurrentRound()->SkipRound == 0; }

void UpdateCriticalLine(TBlock& box);

// Shows text as flying letters centred on cx (the callers give the centre).
void FlyText(const std::string& text, int cx, int y, int hangTime, int xPlode, int sound) {
    TBMFontPtr font = gResManager ? gResManager->GetBMFont("FONT_02") : nullptr;
    SetBMFont(font);
    TFlyingChar::CreateFlyingText(text, cx - BMTextWidth(text) / 2, y, hangTime, 0.02f, font, xPlode, 0, sound);
}

}  // namespace

namespace {

// The group sizes of one frame. A contact is listed by each of its two
// boxes, but each box clears its own lists, and a box waiting for its
// removal keeps them while its neighbours clear theirs: a contact can be
// listed on one side only, so reach is followed one way, as the lists give
// it. The groups fall into parts that reach each other both ways (Tarjan's
// walk, which finishes a part only after every part it reaches); a part's
// reach is its own boxes' groups and the reach of every part it lists, a
// row of bits over the boxes' groups. The work is the contacts times the
// boxes / 64, where a flood fill per box was the contacts times the boxes.
// Its arrays are kept from frame to frame.
class TGroupReach {
public:
    void Count() {
        Reset();
        for (const TBlockPtr& b : gBlockList)
            if (b->Group) NodeOf(b->Group.get(), true);
        words_ = (boxGroups_ + 63) / 64;
        const int boxNodes = static_cast<int>(nodes_.size());
        for (int v = 0; v < boxNodes; ++v)
            if (index_[v] < 0) Walk(v);
        for (const TBlockPtr& b : gBlockList) {
            if (!b->Group) continue;
            const uint64_t* row = Row(part_[b->Group->inClosedList - 1]);
            int size = 0;
            for (int w = 0; w < words_; ++w) size += __builtin_popcountll(row[w]);
            b->Group->CollidedObjects += size;
        }
        // Every group passed is marked as the walk's; none stays numbered.
        for (TPhysEngine_Group* g : nodes_) {
            g->inOpenList = 1;
            g->inClosedList = 0;
        }
    }

private:
    void Reset() {
        nodes_.clear();
        slot_.clear();
        index_.clear();
        low_.clear();
        part_.clear();
        onStack_.clear();
        stack_.clear();
        calls_.clear();
        reach_.clear();
        boxGroups_ = 0;
        parts_ = 0;
        next_ = 0;
    }

    // The group's number in this pass; a group is numbered in its
    // inClosedList (plus one) while the pass runs.
    int NodeOf(TPhysEngine_Group* g, bool ownedByBox) {
        if (g->inClosedList != 0) return g->inClosedList - 1;
        const int v = static_cast<int>(nodes_.size());
        nodes_.push_back(g);
        slot_.push_back(ownedByBox ? boxGroups_++ : -1);
        index_.push_back(-1);
        low_.push_back(0);
        part_.push_back(-1);
        onStack_.push_back(0);
        g->inClosedList = v + 1;
        return v;
    }

    uint64_t* Row(int part) { return reach_.data() + static_cast<size_t>(part) * words_; }

    void Enter(int v) {
        index_[v] = low_[v] = next_++;
        stack_.push_back(v);
        onStack_[v] = 1;
        calls_.push_back({v, 0});
    }

    void Walk(int root) {
        Enter(root);
        while (!calls_.empty()) {
            const int v = calls_.back().node;
            const TPhysContactList& list = nodes_[v]->CollideList;
            if (calls_.back().next < list.Count()) {
                TPhysEngine_Group* g = list.At(calls_.back().next++);
                if (!g) continue;
                const int w = NodeOf(g, false);
                if (index_[w] < 0) Enter(w);
                else if (onStack_[w]) low_[v] = std::min(low_[v], index_[w]);
                continue;
            }
            calls_.pop_back();
            if (!calls_.empty()) low_[calls_.back().node] = std::min(low_[calls_.back().node], low_[v]);
            if (low_[v] == index_[v]) FinishPart(v);
        }
    }

    // The part whose first group is v leaves the stack with its reach.
    void FinishPart(int v) {
        const int p = parts_++;
        reach_.resize(reach_.size() + words_, 0);
        const size_t top = stack_.size();
        size_t from = top;
        do {
            --from;
            onStack_[stack_[from]] = 0;
            part_[stack_[from]] = p;
        } while (stack_[from] != v);
        for (size_t i = from; i < top; ++i) {
            const int u = stack_[i];
            if (slot_[u] >= 0) Row(p)[slot_[u] / 64] |= uint64_t(1) << (slot_[u] % 64);
            const TPhysContactList& list = nodes_[u]->CollideList;
            for (size_t e = 0; e < list.Count(); ++e) {
                const TPhysEngine_Group* g = list.At(e);
                if (!g) continue;
                const int q = part_[g->inClosedList - 1];
                if (q == p) continue;
                const uint64_t* from_row = Row(q);
                uint64_t* to = Row(p);
                for (int w = 0; w < words_; ++w) to[w] |= from_row[w];
            }
        }
        stack_.resize(from);
    }

    struct TCall {
        int node;
        size_t next;  // the next entry of its list to follow
    };
    std::vector<TPhysEngine_Group*> nodes_;
    std::vector<int> slot_;  // its bit among the boxes' groups, or -1
    std::vector<int> index_, low_, part_;
    std::vector<char> onStack_;
    std::vector<int> stack_;
    std::vector<TCall> calls_;
    std::vector<uint64_t> reach_;  // words_ a part
    int boxGroups_ = 0, words_ = 0, parts_ = 0, next_ = 0;
};

TGroupReach gGroupReach;

}  // namespace

void TBlock::CountCollideGroups() { gGroupReach.Count(); }

int TBlock::UpdateBlocks(float dt) {
    gParasitePresent = 0;
    gBossPresent = 0;
    UpdateChestCoins();

    CountCollideGroups();

    for (const TBlockPtr& b : gBlockList) b->Update(dt);

    // Arcs between the members of ticketed groups, and the danger test.
    int danger = 0;
    const int now = gTime;
    for (const TBlockPtr& b : gBlockList) {
        for (const TBlockPtr& d : gBlockList) {
            if (b == d || b->bonus_apply != 0 || d->bonus_apply != 0) continue;
            if (b->class_ != d->class_ || IsSpecialKind(b->class_)) continue;
            if (b->TicketElectro == 0 || d->TicketElectro == 0) continue;
            if (b->Electro != 0 && d->Electro != 0) continue;
            TBlockElectro::Create(b, d, 0);
            b->Electro = 1;
            d->Electro = 1;
        }
        if (b->CriticalTime != 0 && now - PausedTime() > b->CriticalTime + gRedLineLimit / 2 && RoundAtStake())
            danger = 1;
    }

    if (const std::shared_ptr<TAlarm>& alarm = RoundState().Alarm) {
        if (!danger && alarm->paused == 0) alarm->Pause(1);
        else if (danger && alarm->paused != 0) alarm->Pause(0);
    }

    // The chain ends once no ticket was given for 900 x dt ms.
    if (static_cast<float>(now) >= static_cast<float>(gChainTime) + 900.0f * dt) {
        int entry = 0;
        if (gBlockChain > 9) entry = Rand(46, 47);
        else if (gBlockChain > 6) entry = Rand(48, 49);
        else if (gBlockChain > 3) entry = Rand(50, 52);
        const std::string text = entry ? gStringText[entry] : std::string();
        if (!text.empty()) {
            FlyText(text, gChainX, gChainY, 1000, 1, 0);
            if (TRoundState* round = CurrentRound()) round->Combos += 1;
        }
        gBlockChain = 0;
    }

    // What is on the field.
    gBlockReleasedCount = 0;
    std::fill(std::begin(gBlockColorsPresent), std::end(gBlockColorsPresent), 0);
    for (const TBlockPtr& b : gBlockList) {
        if (b->Released != 0 && b->class_ >= 1 && b->class_ <= 8) gBlockColorsPresent[b->class_ - 1] = 1;
        const bool chest = b->bonus_class == CHEST_01 || b->bonus_class == CHEST_02;
        if (b->Released != 0 && (b->class_ != BONUS || chest)) gBlockReleasedCount += 1;
        if (b->Light) b->Light->Update(dt);
    }

    // While a trolley stands, only its boxes say what is present.
    if (gCurrentTrolley && gCurrentTrolley->deleted == 0) {
        gParasitePresent = 0;
        gBossPresent = 0;
        std::fill(std::begin(gBlockColorsPresent), std::end(gBlockColorsPresent), 0);
        for (const TBlockPtr& b : gCurrentTrolley->Blocks) {
            if (b->class_ == PARAZITE || (b->class_ == BOSS && IsParasiteLikeBoss(b->boss_class)))
                gParasitePresent = 1;
            if (b->class_ == BOSS) gBossPresent = 1;
            if (b->Released != 0 && b->class_ >= 1 && b->class_ <= 8) gBlockColorsPresent[b->class_ - 1] = 1;
        }
    }

    return UpdateClawColors();
}

int TBlock::Update(float dt) {
    if (class_ == PARAZITE || IsParasiteLikeBoss(boss_class)) gParasitePresent = 1;
    if (class_ == BOSS) gBossPresent = 1;
    if (!Group || !Center || !Align) return 0;  // gone from the pile

    const int now = gTime;
    if (Group->Active != 0 && Group->ActiveStartTime != 0 &&
        static_cast<float>(now) > static_cast<float>(Group->ActiveStartTime) + 1000.0f * dt) {
        Group->Active = 0;
        Group->ActiveStartTime = 0;
    }

    UpdateBoxBlink();
    BlinkUpdate();
    StateUpdate();

    RenderX = Center->x;
    RenderY = Center->y;
    Angle = std::atan2(Center->y - Align->y, Center->x - Align->x) * 57.29578f + 180.0f - 45.0f;

    if (RoundState().Paused == 0) UpdateParaziteEffects(dt);
    if (BlockRemoved(*this)) return 0;  // a capture or a bonus can end the box
    UpdateCollisions(dt);
    UpdateCriticalLine(*this);
    CheckTicket();
    if (!BlockRemoved(*this)) CheckOffScreen();
    return 0;
}

namespace {

// A released box above the critical line starts the warning and, held there
// too long, loses the level.
void UpdateCriticalLine(TBlock& box) {
    int& CriticalTime = box.CriticalTime;
    const float line = static_cast<float>((gWorld ? gWorld->CriticalLine : 0) + 20);
    const TAnimImagePtr marker = gRedLine ? gRedLine->Pimpo : nullptr;
    const int now = gTime;
    if (box.RenderY >= line && CriticalTime != 0) {
        CriticalTime = 0;
        if (marker) {
            marker->Paused = 1;
            marker->Frame = 0;
        }
    }
    if (box.RenderY < line && box.Released != 0 && RoundAtStake()) {
        TRoundState& round = *CurrentRound();
        if (marker && marker->Paused != 0) {
            marker->Paused = 0;
            marker->UpdTime = now;
        }
        box.State = TBlock::OUCH;
        if (CriticalTime == 0) CriticalTime = now;
        // Stamped with the plain clock, compared net of the level's pauses.
        const int net = now - PausedTime();
        if (round.Over == 0 && net > CriticalTime + 3000) PlaySound("SOUND_REDLINE_WARNING");
        if (net > CriticalTime + gRedLineLimit && round.Over == 0) {
            FlyText(gStringText[9], 380, 260, 1200, 0, 1);
            round.Timer = now;
            round.Over = 1;
            StopSound("SOUND_REDLINE_WARNING");
            if (gPlayer) gPlayer->enabled = 0;
            CriticalTime = 0;
            LogWrite("Player looses", LOG_MESSAGE, "");
        }
    }
}

}  // namespace

int TBlock::UpdateCollisions(float dt) {
    if (!Group) return 0;
    const int now = gTime;
    // Still inside the window after its last ticket (or take-back).
    auto waiting = [&](const TBlock& x) {
        return static_cast<float>(now) <=
               static_cast<float>(x.TicketTime) + static_cast<float>(x.TicketRemoveTime) + 100.0f * dt;
    };

    if (Group->CollideList2.Count() == 0 && Group->ParaziteOnBoard != 2) {
        Group->ParaziteOnBoardTime = 0;
        Group->ParaziteOnBoard = 0;
    }

    if (!IsSpecialKind(class_) && Group->CollidedObjects >= gMinGroupSize) {
        // Parasites, bosses and bonuses touching a matched group go with it.
        for (const TPhysContactList* list : {&Group->CollideList2, &Group->CollideListBonus}) {
            for (const TPhysGroupPtr& g : *list) {
                TBlockPtr other = BlockOfGroup(g);
                if (!other || waiting(*other)) continue;
                other->GiveTicket(0);
                ClearBlockContacts(*other);
            }
        }
        GiveTicketElectro();
        // While it waits its contacts are kept, so its count only grows and a
        // ticketed box cannot drop below the limit before it goes.
        if (!waiting(*this)) {
            GiveTicket(0);
            ClearBlockContacts(*this);
        }
        return 0;
    }

    if (!IsSpecialKind(class_) && bonus_apply == 0 && Group->CollidedObjects < gMinGroupSize && Ticket != 0) {
        // The group broke up in the frame after its tickets: all are taken back.
        for (const TPhysContactList* list : {&Group->CollideList2, &Group->CollideListBonus}) {
            for (const TPhysGroupPtr& g : *list) {
                TBlockPtr other = BlockOfGroup(g);
                if (other && other->Ticket != 0) other->TakeTicket();
            }
        }
        TakeTicket();
    }

    ClearBlockContacts(*this);
    return 0;
}

int TBlock::GiveTicket(int fromBonus) {
    if (Ticket != 0) return 0;
    TicketTime = gTime;
    Ticket = 1;
    bonus_apply = fromBonus;
    gChainTime = gTime;
    gChainX = static_cast<int>(RenderX);
    gChainY = static_cast<int>(RenderY);
    State = OUCH;
    return 0;
}

int TBlock::GiveTicketElectro() {
    TicketElectro = 1;
    return 0;
}

int TBlock::TakeTicket() {
    TicketTime = gTime;
    Ticket = 0;
    TicketElectro = 0;
    bonus_apply = 0;
    ClearBlockContacts(*this);
    TBlockElectro::Destroy(shared_from_this());
    return 0;
}

int TBlock::CheckTicket() {
    if (Ticket == 0 || gTime < TicketTime + TicketRemoveTime) return 0;
    TakeTicket();
    if (armor == 0 && class_ != PARAZITE && class_ != BONUS) gBlockChain += 1;
    return Remove(shared_from_this());
}

int TBlock::Remove(const TBlockPtr& box) {
    // A box can be reached again by a removal nested in its own (a bonus, a
    // boss's death): only the first one counts.
    if (!box || BlockRemoved(*box)) return 0;
    const int now = gTime;

    int m = 1;
    if (gBlockChain > 3) {
        m = (gBlockChain + 2) / 3;
        TRoundState* round = CurrentRound();
        if (round && m > round->MaxCombo) round->MaxCombo = m;
    }

    const bool ice = box->class_ == BONUS && box->bonus_class == ICE;
    if (box->armor == 0 && !ice && now > gLastRemoveSoundTime + 80) {
        const char* sound = gBlockChain > 9   ? "SOUND_BLOCK_REMOVE_04"
                            : gBlockChain > 6 ? "SOUND_BLOCK_REMOVE_03"
                            : gBlockChain > 3 ? "SOUND_BLOCK_REMOVE_02"
                                              : "SOUND_BLOCK_REMOVE_01";
        PlaySound(sound, 0, 1);
        gLastRemoveSoundTime = now;
    }

    if (box->class_ == BONUS) box->BonusApply();
    if (BlockRemoved(*box)) return 0;

    const bool parasiteOrBoss = box->class_ == PARAZITE || box->class_ == BOSS;
    if (gWorld && gWorld->MovingFloor) gWorld->MovingFloor->SlowDown(0, parasiteOrBoss ? 0.05f : 0.03f);

    const int points = (parasiteOrBoss || box->class_ == BONUS) ? 0 : 10 * m;
    if (gPlayer) gPlayer->AddScores(points);
    if (points > 0) {
        TAdvancedMessageLabel::CreateLabel("+" + std::to_string(points), box->RenderX, box->RenderY,
                                           gResManager ? gResManager->GetBMFont("FONT_BLOCK_SCORES") : nullptr,
                                           gColorWhite, 0.2f, 0.6f, 0.015f);
    }

    box->Explode(m);
    if (BlockRemoved(*box)) return 0;

    if (box->armor > 0) {
        box->armor -= 1;
        PlaySound(ice ? "SOUND_BLOCK_ICE" : "SOUND_BLOCK_ARMOR", 0, 1);
        return 0;
    }

    if (box->Center) TObstacle::Hit(box->Center->x, box->Center->y, box->scale * 72.73f, 1.0f);
    if (gPlayer) gPlayer->ReleasedCreatures += 1;
    if (box->Dropped) {
        if (TRoundState* round = CurrentRound()) round->Played = 1;
    }
    DropBlock(box);
    if (gCurrentTrolley) gCurrentTrolley->Blocks.Remove(box);
    return 0;
}

int TBlock::CheckOffScreen() {
    if (RenderX > kScreenW + 50 || RenderX < -250 || RenderY > kScreenH + 50 || RenderY < -50)
        DropBlock(shared_from_this());
    return 0;
}

void ResetMatchingGlobals() { gGroupReach = TGroupReach(); }
