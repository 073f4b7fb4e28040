/*
 * Maps the current story stage to the things a village visit sets off. RunStageEntry takes the
 * stage number, FindStageRow picks its row from the table, and RunStageRow carries it out: panel
 * away, the before action, the dialog, then the after action. The actions share no state of their
 * own; they work on the village's State and panel and on the villagers. Story characters are found
 * again by fixed ID, which lets one stage undo or build on what an earlier one set.
 */
#include "village/screen/stage_table.h"

#include <string>

#include "puzzle/game/game.h"
#include "shell/text/language.h"
#include "shell/visuals/visuals.h"
#include "village/buildings/upgrades.h"
#include "village/effects/camp_fire.h"
#include "village/scenes/gate.h"
#include "village/scenes/quake_effect.h"
#include "village/skip_sign.h"
#include "village/scenes/zeppelin.h"
#include "village/screen/panel.h"
#include "village/screen/village_screen.h"
#include "village/story/dialog_village.h"
#include "village/village_hooks.h"
#include "village/villagers/villager.h"
#include "village/walk/walk_graph.h"

namespace {
using C = TVillageCreature;

// A story character: colour, name (main text table entry), fixed ID.
TVillageCreaturePtr MakeCharacter(int colour, int text, int id) {
    // Later stages find the character through this ID alone. The result may be null, so a caller
    // that goes on to use it has to test it.
    TVillageCreaturePtr c = C::CreateRandom(colour, gStringText[text]);
    if (c) c->ID = id;
    return c;
}

// For rows that can run while the character already lives in the village: the one found is
// returned as it is, and no second one with the same ID is made.
TVillageCreaturePtr CharacterWhenAbsent(int colour, int text, int id) {
    if (TVillageCreaturePtr c = C::SearchByID(id)) return c;
    return MakeCharacter(colour, text, id);
}

// A zeppelin already in the village is given its next flight instead of being replaced, so stages
// 16, 17 and 18 can hand flights 1, 2 and 3 to one object.
void Zeppelin(TVillageMode& v, int flight) {
    if (!v.State.Zeppelin) v.State.Zeppelin = TZeppelin::Create();
    v.State.Zeppelin->Set(flight);
}

void Stage1(TVillageMode& v) {
    if (v.State.CampFire) v.State.CampFire->state = 0;
    if (gCreatureList)
        for (const TVillageCreaturePtr& c : *gCreatureList)
            if (c->ID > 1) gCreatureList->Remove(c);
    // Where each guide stands at first, and the tx, ty it walks to. The first waits 1400 at (275,
    // 126) and heads for (425, 365); the second waits 2000, so they come out one after the other.
    struct {
        int colour, text, id, delay;
        float x, y;
        int tx, ty;
    } const guides[] = {{C::RED, 35, C::Red_id, 1400, 275, 126, 425, 365},
                        {C::YELLOW, 34, C::Ell_id, 2000, 245, 140, 450, 350}};
    for (const auto& g : guides) {
        TVillageCreaturePtr c = MakeCharacter(g.colour, g.text, g.id);
        if (!c) continue;
        // Brainless and ConstantMove[0] stay set until Stage2 clears them; a change to one stage
        // needs the other kept in step.
        c->Brainless = 1;
        c->angle = 90;
        c->Turn(90);
        c->Hide(0);
        c->Unhide(g.delay, 1);
        c->x = g.x;
        c->y = g.y;
        // Slot 0 switches the walk on, slots 1 and 2 hold its target.
        c->ConstantMove[0] = 1;
        c->ConstantMove[1] = g.tx;
        c->ConstantMove[2] = g.ty;
        c->SetEmotion(TActivity::HAPPY);
    }
}

// Ends what Stage1 imposed on the two guides. One that is not found is passed over.
void Stage2(TVillageMode&) {
    for (int id : {C::Red_id, C::Ell_id})
        if (TVillageCreaturePtr c = C::SearchByID(id)) {
            c->Brainless = 0;
            c->ConstantMove[0] = 0;
        }
}

void Stage6(TVillageMode&) {
    TVillageCreaturePtr c = MakeCharacter(C::GREEN, 37, C::Nameless_id);
    if (!c) return;
    c->x = 190;
    c->y = 250;
    c->angle = 90;
    c->AddNeed(TActivity::QUEST, 5000, 1);
}

void Stage11(TVillageMode& v) {
    // Picks the portal picture that DrawPortal shows: 2 stands for portal_stone_2.
    v.State.Data.Portal_state = 2;
    struct {
        int id, x, y;
    } const walks[] = {{C::Ell_id, 445, 555}, {C::Red_id, 468, 535}};
    for (const auto& w : walks)
        if (TVillageCreaturePtr c = C::SearchByID(w.id)) {
            c->Brainless = 1;
            c->ConstantMove[0] = 1;
            c->ConstantMove[1] = w.x;
            c->ConstantMove[2] = w.y;
            c->SetEmotion(TActivity::HAPPY);
            c->OnStopCode = 4;
        }
    // MoveTo reads the targets back from ConstantMove, so this loop has to follow the one that
    // fills them.
    for (const auto& w : walks)
        if (TVillageCreaturePtr c = C::SearchByID(w.id)) c->MoveTo(c->ConstantMove[1], c->ConstantMove[2]);
    for (const auto& w : walks)
        if (TVillageCreaturePtr c = C::SearchByID(w.id)) c->HighLight(1);
    TSkipMove::Create();
}

void Stage16(TVillageMode& v) {
    if (gFade) gFade->Init(0, 0.003f, 0.3f);
    // Set to the phase before the wanted one, because NextDayTime steps on from it. That step also
    // renews the colours, the camp fire and StartTime, which a bare assignment of the new phase
    // would leave as they were.
    v.State.Data.DayTime = TVillageMode::MORNING2;
    v.NextDayTime();
    Zeppelin(v, 1);
}

void Stage17Before(TVillageMode& v) {
    // The same step as in Stage16, here out of EVENING2. TimeStop is handed to the day clock and
    // to the stars' alpha from then on.
    v.State.Data.DayTime = TVillageMode::EVENING2;
    v.TimeStop = 1;
    v.NextDayTime();
}

void Stage17After(TVillageMode& v) {
    if (v.Panel) {
        v.Panel->Button_PLAY->locked = 1;
        v.Panel->Button_BUILD->locked = 1;
        v.Panel->Button_TROPHY->locked = 1;
    }
    Zeppelin(v, 2);
}

// Can run again without harm to the household: Orbus is created only when absent and is given the
// tower only while he has no home, so the tower's list does not take him twice.
void Stage18Before(TVillageMode& v) {
    const TUpgradePtr tower = TUpgrade::FindUpgrade("tower01");
    if (tower) {
        tower->built = 1;
        tower->Hide = 0;
        v.State.Data.Buildings[TVillageMode::TOWER] = 1;
    }
    TVillageCreaturePtr orbus = CharacterWhenAbsent(C::ORBUS, 36, C::Orbus_id);
    // sweet_home is a weak reference, so lock() tells whether his home still exists. The list
    // entry and sweet_home are two ends of one link and are set together.
    if (orbus && tower && !orbus->sweet_home.lock()) {
        tower->LivingCreatureList.AddLast(orbus);
        orbus->sweet_home = tower;
        orbus->settled = 1;
    }
}

void Stage18After(TVillageMode& v) {
    Zeppelin(v, 3);
    v.State.Data.DayTime = TVillageMode::DAY;
}

void Stage19Before(TVillageMode&) {
    TVillageCreaturePtr orbus = C::SearchByID(C::Orbus_id);
    if (!orbus) return;
    orbus->AddNeed(TActivity::QUEST, 5000, 1);
    orbus->x = -270;
    orbus->y = 330;
    // The node is looked up at the same point as x and y, so that the walk graph and the place he
    // is drawn at agree.
    orbus->CurrentNode = TNode::Find(-270, 330);
    orbus->angle = 90;
    orbus->StopMoving();
    orbus->OuttaHouse();
}

void Stage19After(TVillageMode& v) {
    if (v.State.Zeppelin) v.State.Zeppelin->Remove();
    // Dropping the pointer also gives the full 800 by 600 view back, as Draw narrows the view
    // while a zeppelin is held.
    v.State.Zeppelin = nullptr;
}

void Yeti(TVillageMode&) { MakeCharacter(C::YETI, 38, C::Yeti_id); }
void YetiWhenAbsent(TVillageMode&) { CharacterWhenAbsent(C::YETI, 38, C::Yeti_id); }

void Stage33(TVillageMode& v) {
    CharacterWhenAbsent(C::YETI, 38, C::Yeti_id);
    // Only a gate made here is opened here; one already standing is left as it is. The quake
    // effect is made anew on each run.
    if (!v.State.Gate) {
        v.State.Gate = TGate::Create();
        v.State.Gate->Open();
    }
    v.State.QuakeEffect = TQuakeEffect::Create();
}

void Stage35(TVillageMode& v) {
    gVillageHooks.EnableTrophy("Armor");
    if (v.Panel && v.Panel->Button_TROPHY) v.Panel->Button_TROPHY->blink = 1;
}

void Stage36Before(TVillageMode& v) {
    for (int id : {C::Ell_id, C::Red_id})
        if (TVillageCreaturePtr c = C::SearchByID(id)) c->HighLight(1);
    TVillageCreaturePtr guest = C::CreateRandom(C::BROWNIE_GOOD, gStringText[41]);
    if (!guest) return;
    guest->HighLight(1);
    // Hidden at once with a delayed Unhide, like the guides of Stage1, so the guest appears at the
    // cave after 3000.
    guest->Hide(0);
    guest->Unhide(3000, 1);
    guest->x = static_cast<float>(v.Cave_x);
    guest->y = static_cast<float>(v.Cave_y);
    guest->angle = 90;
    guest->CurrentNode = TNode::Find(v.Cave_x, v.Cave_y);
}

void Stage36After(TVillageMode&) { gVillageHooks.SetGameCompleted(); }

// stage, dialog, delay, closeLocked, before, after, hidesPanel, normalOnly
const TStageRow kStages[] = {
    {1, 1001, 3000, 0, Stage1, nullptr, true, false},
    {2, 1003, 3000, 0, Stage2, nullptr, true, false},
    {3, 1011, 2000, 0, nullptr, nullptr, true, false},
    {4, 1014, 2000, 1, nullptr, nullptr, true, false},
    {5, 1016, 2000, 0, nullptr, nullptr, true, false},
    {6, 1019, 4000, 0, Stage6, nullptr, true, false},
    {7, 1024, 2000, 1, nullptr, nullptr, true, false},
    {8, 1025, 2000, 0, nullptr, nullptr, true, false},
    {9, 1028, 2000, 1, nullptr, nullptr, true, false},
    {10, 1030, 2000, 1, nullptr, nullptr, true, false},
    {11, 0, 0, 0, Stage11, nullptr, true, false},
    {12, 1037, 2000, 0, nullptr, nullptr, true, false},
    {15, 1038, 2000, 1, nullptr, nullptr, true, false},
    {16, 1041, 4000, 1, Stage16, nullptr, true, false},
    {17, 1047, 2000, 1, Stage17Before, Stage17After, true, false},
    {18, 2009, 3000, 0, Stage18Before, Stage18After, true, false},
    {19, 2034, 2000, 0, Stage19Before, Stage19After, true, false},
    {20, 2011, 2000, 1, nullptr, nullptr, true, false},
    {22, 2013, 2000, 0, nullptr, nullptr, true, false},
    {23, 2014, 2000, 1, nullptr, nullptr, true, false},
    {25, 2016, 2000, 0, nullptr, Yeti, true, false},
    {26, 2017, 2000, 0, nullptr, nullptr, true, true},
    {27, 2018, 2000, 0, nullptr, nullptr, true, false},
    {28, 2019, 1500, 0, YetiWhenAbsent, nullptr, true, false},
    {31, 2022, 2000, 1, nullptr, nullptr, true, false},
    {33, 0, 0, 0, Stage33, nullptr, true, false},
    {35, 2032, 2000, 0, Stage35, nullptr, true, false},
    {36, 2040, 8000, 1, Stage36Before, Stage36After, true, false},
};
}  // namespace

// The pointer leads into the constant table and stays valid. Numbers may have gaps: 13, 14, 21 and
// 24 have no row and give null, which RunStageRow accepts.
const TStageRow* FindStageRow(int stage) {
    for (const TStageRow& row : kStages)
        if (row.stage == stage) return &row;
    return nullptr;
}

void RunStageRow(TVillageMode& v, const TStageRow* row) {
    if (!row) return;
    // Tested before anything else is touched, so stage 26 in the Relaxed mode leaves even the
    // panel where it is.
    if (row->normalOnly && gGame && gGame->GameMode == TGame::RELAXED) return;
    if (row->hidesPanel && v.Panel) v.Panel->StartHiding();
    if (row->before) row->before(v);
    // Stages 11 and 33 have dialog 0 and consist of their actions alone.
    if (row->dialog) TDialogVillage::Create(row->dialog, row->delay, row->closeLocked);
    // Runs as soon as Create returns, not when the player has finished the dialog.
    if (row->after) row->after(v);
}

int TVillageMode::RunStageEntry() {
    RunStageRow(*this, FindStageRow(CurrentStage()));
    return 0;
}
