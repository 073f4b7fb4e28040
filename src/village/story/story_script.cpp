/*
 * Runs what follows a village dialog: RunDialogEnd finds the dialog's id in a table and calls that
 * row's step, or Default when there is no row. Steps work on the shared VillageState(), on
 * characters looked up by id or colour, and on the tutorial pointer. Steps that start a walk store
 * a stop code on the walker. QuestClick works from the other end: it takes panel and input away
 * and opens a dialog whose own step gives them back, so both sides share gQuestPending and
 * gQuestClicks.
 */
#include "village/story/story_script.h"

#include <string>

#include "framework/core/main_loop.h"
#include "framework/text/log.h"
#include "platform/random.h"
#include "shell/visuals/visuals.h"
#include "village/scenes/gate.h"
#include "village/scenes/quake_effect.h"
#include "village/skip_sign.h"
#include "village/scenes/zeppelin.h"
#include "village/story/dialog_village.h"
#include "village/tutorial.h"
#include "village/villagers/villager.h"
#include "village/village_state.h"

namespace {

using V = TVillageCreature;

void InputOn() { VillageState().UserInputEnable = 1; }
void InputOff() { VillageState().UserInputEnable = 0; }

void PanelBack() {
    if (VillageState().ShowPanel) VillageState().ShowPanel();
}

// The usual ending, and the way out when a step cannot run: the player gets back both things that
// QuestClick takes away.
void Default() {
    PanelBack();
    InputOn();
}

void LockButtons(int locked) {
    if (!VillageState().LockPanelButton) return;
    for (int b : {PANEL_BUTTON_BUILD, PANEL_BUTTON_PLAY, PANEL_BUTTON_TROPHY})
        VillageState().LockPanelButton(b, locked);
}

void Tutorial(int i, int x, int y) {
    if (gTutorial) gTutorial->Create(i, x, y, 0);
}

void SkipHint() { TSkipMove::Create(); }

void StartRaid(int n) {
    if (VillageState().StartRaid)
        VillageState().StartRaid(n);
    else
        LogWrite("A raid of " + std::to_string(n) + " parasites is asked for with no village screen", LOG_ERROR, "");
}

// Besides starting the walk, this leaves the target in ConstantMove[1] and [2] behind a flag of 1
// in slot 0. End1001 and End2001 read their targets back from the same slots, so the layout must
// agree in all of them.
void Walk(const TVillageCreaturePtr& v, int x, int y, int code) {
    v->ConstantMove[0] = 1;
    v->ConstantMove[1] = x;
    v->ConstantMove[2] = y;
    v->MoveTo(x, y);
    v->OnStopCode = code;
}

// The story characters a step needs; when one is missing the step gives
// control back instead, so the story never leaves the player locked out.
bool Present(int dialog, std::initializer_list<TVillageCreaturePtr> who) {
    // Default has already run when this returns false, so a caller only has to return. It must ask
    // before it touches any of the pointers.
    for (const auto& v : who) {
        if (v) continue;
        LogWrite("Story step of dialog " + std::to_string(dialog) + " misses a story character; control goes back",
                 LOG_ERROR, "");
        Default();
        return false;
    }
    return true;
}

// Takes the villager's quest away: its first QUEST activity, wherever it
// stands in the queue.
void AnswerQuest(const TVillageCreaturePtr& v) {
    // The loop ends straight after the removal, because going on would step through a list that
    // has just changed.
    for (const auto& n : v->needs) {
        if (n->id != TActivity::QUEST) continue;
        v->needs.Remove(n);
        break;
    }
    v->SetEmotion(TActivity::HAPPY);
    gQuestPending = 0;
}

void SetQuake(int dialog, int state) {
    if (!VillageState().QuakeEffect) {
        LogWrite("Story step of dialog " + std::to_string(dialog) + " finds no quake scene", LOG_ERROR, "");
        Default();
        return;
    }
    VillageState().QuakeEffect->state = state;
}

// Restarts the decision wait from now, with a random length between lo and hi. End2002 gives its
// three characters staggered ranges, from 2000-4000 up to 4000-6000, so they tend not to act at
// the same moment.
void Wake(const TVillageCreaturePtr& v, int lo, int hi) {
    v->Brainless = 0;
    v->last_descision_time = gTime;
    v->descision_time = Rand(lo, hi);
}

// ---- the steps ----

void End1001() {
    auto ello = V::SearchByID(V::Ell_id), red = V::SearchByID(V::Red_id);
    if (!Present(1001, {ello, red})) return;
    ello->MoveTo(ello->ConstantMove[1], ello->ConstantMove[2]);
    red->MoveTo(red->ConstantMove[1], red->ConstantMove[2]);
    ello->OnStopCode = 1;
    SkipHint();
}

void End1002() {
    auto ello = V::SearchByID(V::Ell_id), red = V::SearchByID(V::Red_id);
    if (!Present(1002, {ello, red})) return;
    Walk(ello, 275, 126, 2);
    Walk(red, 245, 140, 3);
    SkipHint();
}

void End1003() {
    InputOn();
    PanelBack();
    Tutorial(TUTORIAL_BUILD, 650, 355);
}

void End1007() {
    if (CurrentStage() == 2) Tutorial(TUTORIAL_BUILD, 650, 355);
    Default();
}

void End1008() {
    // With this id TTutorial::Update returns at its default case and no longer sets text or
    // blinking; the arrow itself is left alone.
    if (gTutorial) gTutorial->id = TUTORIAL_NONE;
    Default();
    if (VillageState().LockPanelButton) VillageState().LockPanelButton(PANEL_BUTTON_PLAY, 0);
}

void End1015() {
    Tutorial(TUTORIAL_TROPHY, 650, 404);
    Default();
}

void End1020() {
    if (auto v = V::SearchByID(V::Nameless_id)) AnswerQuest(v);
    Default();
}

void End1031() {
    PanelBack();
    LockButtons(1);
    InputOff();  // the portal scene follows the stone's trophy
}

void End1032() {
    auto ello = V::SearchByID(V::Ell_id), red = V::SearchByID(V::Red_id);
    for (const auto& v : {ello, red}) {
        if (!v) continue;
        // A missing character is skipped and only logged here, since the buttons must be unlocked
        // and input restored either way.
        v->Brainless = 0;
        v->ConstantMove[0] = 0;
    }
    if (!ello || !red) LogWrite("Story step of dialog 1032 misses a story character", LOG_ERROR, "");
    LockButtons(0);
    Default();
    VillageState().Scroll_speed = 0.5f;
}

void End1041() { StartRaid(10); }

void End1042() {
    InputOn();
    LockButtons(1);
    PanelBack();
}

void End1043() {
    auto p = V::SearchByColor(V::PARAZITE);
    if (!Present(1043, {p})) return;
    InputOff();
    Walk(p, 255, 116, 5);
    SkipHint();
}

void End1047() {
    auto ello = V::SearchByID(V::Ell_id), red = V::SearchByID(V::Red_id);
    if (!Present(1047, {ello, red})) return;
    ello->x = 60;
    ello->y = 380;
    red->x = 80;
    red->y = 380;
    for (const auto& v : {ello, red}) {
        v->OuttaHouse();
        v->Brainless = 1;
    }
    Walk(ello, -80, 170, 8);
    Walk(red, -100, 170, 8);
    ScrollVillageTo(300, 0.1f);
    PanelBack();
    InputOff();
    ello->HighLight(1);
    red->HighLight(1);
    SkipHint();
}

void End1048() {
    auto ello = V::SearchByID(V::Ell_id), red = V::SearchByID(V::Red_id);
    // Checked before Present so that Default runs at most once: each failing path returns right
    // after giving control back.
    if (!VillageState().Zeppelin) {
        LogWrite("Story step of dialog 1048 finds no zeppelin; control goes back", LOG_ERROR, "");
        Default();
        return;
    }
    if (!Present(1048, {ello, red})) return;
    ello->Hide(100);
    red->Hide(500);
    VillageState().Zeppelin->state = 1;
}

void End2001() {
    auto ello = V::SearchByID(V::Ell_id), red = V::SearchByID(V::Red_id);
    if (!Present(2001, {ello, red})) return;
    for (const auto& v : {ello, red}) {
        v->MoveTo(v->ConstantMove[1], v->ConstantMove[2]);
        v->OnStopCode = 7;
    }
    SkipHint();
}

void End2002() {
    auto ello = V::SearchByID(V::Ell_id), red = V::SearchByID(V::Red_id), orbus = V::SearchByID(V::Orbus_id);
    if (ello) Wake(ello, 2000, 4000);
    if (red) Wake(red, 3000, 5000);
    if (orbus) Wake(orbus, 4000, 6000);
    if (!ello || !red || !orbus) LogWrite("Story step of dialog 2002 misses a story character", LOG_ERROR, "");
    Default();
}

void End2005() {
    if (auto v = V::SearchByID(V::Orbus_id)) AnswerQuest(v);
    // AnswerQuest clears this as well, but it is not called when the villager is gone. Zeroing the
    // clicks makes the next quest open at 2003 again.
    gQuestPending = 0;
    gQuestClicks = 0;
    Default();
}

void RaidWithInput(int n) {
    StartRaid(n);
    InputOn();
}

void End2009() { RaidWithInput(10); }
void End2019() { RaidWithInput(12); }
void End2025() { RaidWithInput(18); }

void End2020() {
    Default();
    VillageState().Gate = TGate::Create();
    ScrollVillageTo(100, 0.5f);
}

void End2021() {
    if (VillageState().HideFrames) VillageState().HideFrames();
    VillageState().Closing = 1;
    ScrollVillageTo(90, 0.5f);
    if (gFade) {
        gFade->alpha = 0;
        gFade->set = 0;
    }
}

void End2024() { SetQuake(2024, 5); }

void End2026() {
    SetQuake(2026, 9);
    ScrollVillageTo(100, 0.3f);
}

void End2027() { SetQuake(2027, 11); }

void End2040() {
    if (VillageState().StartSalute) VillageState().StartSalute();
    ScrollVillageTo(0, 0.1f);
    if (gCreatureList) {
        for (const auto& v : *gCreatureList) {
            if (v->creature_color == V::PARAZITE || v->creature_color == V::MECHANICUS) continue;
            v->StopMoving();
            // Dated 4000 ahead of gTime, so a wait counted from it ends that much later than one
            // starting now.
            v->last_descision_time = gTime + 4000;
            v->AddNeed(TActivity::EMPTY, 0, 1);
            v->SetEmotion(TActivity::HAPPY);
        }
    }
    VillageState().GameComplete = 1;
}

// One row of the table. The rows follow the story and not the numbers (2034 stands between 2010
// and 2011), so the lookup goes row by row and must not become a sorted search.
struct TDialogEnd {
    int id;
    void (*step)();
};

// Every village dialog, in story order.
const TDialogEnd kDialogEnds[] = {
    // The desert village.
    {1001, End1001}, {1002, End1002}, {1003, End1003}, {1007, End1007}, {1008, End1008},
    {1011, Default}, {1014, Default}, {1015, End1015}, {1016, Default}, {1019, Default},
    {1020, End1020}, {1021, Default}, {1024, Default}, {1025, Default}, {1028, Default},
    {1029, Default}, {1030, Default}, {1031, End1031}, {1032, End1032}, {1037, Default},
    {1038, Default}, {1041, End1041}, {1042, End1042}, {1043, End1043}, {1044, Default},
    {1047, End1047}, {1048, End1048}, {1051, Default},
    // The snow village.
    {2001, End2001}, {2002, End2002}, {2003, Default}, {2004, Default}, {2005, End2005},
    {2009, End2009}, {2010, Default}, {2034, Default}, {2011, Default}, {2013, Default},
    {2014, Default}, {2016, Default}, {2017, Default}, {2018, Default}, {2019, End2019},
    {2020, End2020}, {2021, End2021}, {2022, Default}, {2024, End2024}, {2025, End2025},
    {2026, End2026}, {2027, End2027}, {2028, Default}, {2032, Default}, {2040, End2040},
};
constexpr int kDialogCount = static_cast<int>(sizeof(kDialogEnds) / sizeof(kDialogEnds[0]));

int gDialogIds[kDialogCount];

}  // namespace

void RunDialogEnd(int id) {
    for (const TDialogEnd& e : kDialogEnds) {
        if (e.id != id) continue;
        e.step();
        return;
    }
    Default();
}

const int* VillageDialogIds(int& count) {
    // The static array is refilled with the same ids on each call, so the returned pointer stays
    // good and the caller frees nothing.
    for (int i = 0; i < kDialogCount; ++i) gDialogIds[i] = kDialogEnds[i].id;
    count = kDialogCount;
    return gDialogIds;
}

void QuestClick() {
    if (VillageState().HidePanel) VillageState().HidePanel();
    InputOff();
    gHoveredCreature = nullptr;
    // This branch neither reads nor raises gQuestClicks, and its dialog opens with the lock
    // argument at 1, unlike the ones below.
    if (CurrentStage() == 6) {
        TDialogVillage::Create(1020, 0, 1);
        gQuestPending = 0;
        return;
    }
    // Counted before use, so the first click gives 1 and opens 2002 + 1 = 2003, and the third
    // opens 2005. End2005 zeroes the count, so a value above 3 means that step did not run in
    // between.
    ++gQuestClicks;
    if (gQuestClicks > 3) {
        // The quest was answered without its villager: start over and give
        // control back rather than leave the player without input.
        gQuestClicks = 0;
        Default();
        return;
    }
    TDialogVillage::Create(2002 + gQuestClicks, 0, 0);
}
