// The story script: the end step of every village dialog against the
// story's table, the default for others, the steps that miss their
// characters, the two villager quests, and the first visit's chain with
// real villagers walking the shipped desert graph.
#include <algorithm>
#include <map>
#include <set>

#include "driver/dialog_record.h"
#include "framework/resources/archive.h"
#include "support/data_set.h"
#include "village/villagers/villager_nodes.h"
#include "story_fixture.h"

namespace {

using story_script = StoryTest;
using V = TVillageCreature;

class story_script_table : public StoryTest {
protected:
    void SetUp() override {
        StoryTest::SetUp();
        Populate();
    }
    // Sets the stage so that every effect of a step can be seen. It also runs after each Fresh(),
    // so whatever Effects() reads and a step may change has to be put back here.
    void Populate() {
        ello = Character(V::Ell_id, V::YELLOW, 450, 350);
        red = Character(V::Red_id, V::RED, 425, 365);
        nameless = Character(V::Nameless_id, V::NAMELESSONE, 190, 250);
        orbus = Character(V::Orbus_id, V::ORBUS, 100, 100);
        parazite = Character(500, V::PARAZITE, 300, 300);
        // Only these two carry quests. The second need makes sure that a step looks for the quest
        // by its id and leaves the other need alone.
        for (const auto& c : {nameless, orbus}) {
            c->AddNeed(TActivity::QUEST, 5000, 1);
            c->AddNeed(TActivity::SLEEP, 5000, 1);  // the quest is not first
        }
        VillageState().QuakeEffect = std::make_shared<TQuakeEffect>();
        VillageState().Zeppelin = std::make_shared<TZeppelin>();
        // Input starts off, so "input on" in a result must come from the step itself.
        VillageState().UserInputEnable = 0;
        gQuestPending = 0;
        // Any number but 0 will do: a step that forgets the pointer sets 0, and that must show as
        // a change.
        tutorial->id = 99;
        startX.clear();
        // Taken last, when the whole cast exists. The keys are the characters' addresses, so the
        // map has to be rebuilt with each new cast.
        for (const auto& c : {ello, red, nameless, orbus, parazite}) startX[c.get()] = c->x;
    }
    static TVillageCreaturePtr Character(int id, int colour, int x, int y) {
        TVillageCreaturePtr c = V::Create(static_cast<float>(x), static_cast<float>(y), 2.0f, colour);
        c->ID = id;
        // Starts them brainless, so that a step which wakes them leaves a trace.
        c->Brainless = 1;
        // A target lies ready, but the move itself is not switched on: Effects() reports a walk
        // only when entry 0 is set, and then prints entries 1 and 2.
        c->ConstantMove[1] = x + 10;
        c->ConstantMove[2] = y + 10;
        c->last_descision_time = 0;
        return c;
    }
    static bool HasQuest(const TVillageCreaturePtr& c) {
        // Goes through the whole list, as the quest need not stand first.
        for (const auto& n : c->needs)
            if (n->id == TActivity::QUEST) return true;
        return false;
    }
    // Everything a step may change, as words.
    std::string Effects() const {
        // Turns the state into one line to compare with the table. The logged calls come first in
        // the order they were made, then the fixed checks below, so the texts in the table must
        // keep this order. Except for the input, which is always named, a thing is written only if
        // it differs from what Populate() set.
        std::string out;
        auto add = [&](const std::string& s) { out += (out.empty() ? "" : "; ") + s; };
        for (const auto& e : log) add(e);
        add(std::string("input ") + (VillageState().UserInputEnable ? "on" : "off"));
        for (const auto& t : tutorial->shown) add("pointer " + t);
        if (tutorial->id == 0) add("pointer forgotten");
        for (int n : raids) add("raid " + std::to_string(n));
        if (CountSkipSigns()) add("skip sign");
        if (VillageState().Gate) add("gate");
        if (VillageState().QuakeEffect->state) add("quake " + std::to_string(VillageState().QuakeEffect->state));
        if (VillageState().Zeppelin->state) add("zeppelin takes off");
        if (VillageState().Closing) add("closing");
        if (VillageState().GameComplete) add("game complete");
        // Cuts the number to three characters, so 0.500000 is written as 0.5.
        if (VillageState().Scroll_speed != 0)
            add("scroll speed " + std::to_string(VillageState().Scroll_speed).substr(0, 3));
        const std::pair<const char*, TVillageCreaturePtr> who[] = {
            {"Ello", ello}, {"Redrice", red}, {"nameless", nameless}, {"Orbus", orbus}, {"parasite", parazite}};
        for (const auto& [name, c] : who) {
            const std::string n = name;
            if (c->OnStopCode) add(n + " code " + std::to_string(c->OnStopCode));
            if (c->ConstantMove[0])
                add(n + " heads for " + std::to_string(c->ConstantMove[1]) + "," + std::to_string(c->ConstantMove[2]));
            if (!c->Brainless) add(n + " wakes");
            // Written as time from now, so the text does not depend on where the clock stands.
            if (c->hide_flag) add(n + " hides in " + std::to_string(c->hide_time - gTime));
            if (c->HighLighted) add(n + " lit");
            // Catches a character moved by the step itself, since no frame runs in between: in
            // 1047 Ello goes from 450 to 60.
            if (c->x != startX.at(c.get())) add(n + " placed at " + std::to_string(static_cast<int>(c->x)));
            if (c->Emotion == static_cast<int>(TActivity::HAPPY)) add(n + " happy");
            // For these two a missing quest means it was answered. The others never had one and
            // are left out.
            if ((c == nameless || c == orbus) && !HasQuest(c)) add(n + " quest answered");
        }
        if (gQuestPending) add("quest pending");
        return out;
    }

    TVillageCreaturePtr ello, red, nameless, orbus, parazite;
    std::map<const V*, float> startX;
};

TEST_F(story_script_table, EveryDialogEndsAsTheStoryTableSays) {
    const std::string deflt = "panel back; input on";
    // Only the dialogs whose end does something of its own are listed; each remaining id must give
    // exactly the default text.
    const std::map<int, std::string> special = {
        {1001, "input off; skip sign; Ello code 1"},
        {1002, "input off; skip sign; Ello code 2; Ello heads for 275,126; Redrice code 3; Redrice heads for 245,140"},
        {1003, "panel back; input on; pointer 3@650,355/0"},
        {1008, "panel back; button 1 unlocked; input on; pointer forgotten"},
        {1015, "panel back; input on; pointer 5@650,404/0"},
        {1020, "panel back; input on; nameless happy; nameless quest answered"},
        {1031, "panel back; button 2 locked; button 1 locked; button 3 locked; input off"},
        {1032, "button 2 unlocked; button 1 unlocked; button 3 unlocked; panel back; input on; scroll speed 0.5; "
               "Ello wakes; Redrice wakes"},
        {1041, "input on; raid 10"},  // the raid itself gives the player the pointer back
        {1042, "button 2 locked; button 1 locked; button 3 locked; panel back; input on"},
        {1043, "input off; skip sign; parasite code 5; parasite heads for 255,116"},
        {1047, "scroll 300 at 0.1; panel back; input off; skip sign; Ello code 8; Ello heads for -80,170; "
               "Ello lit; Ello placed at 60; Redrice code 8; Redrice heads for -100,170; Redrice lit; "
               "Redrice placed at 80"},
        {1048, "input off; zeppelin takes off; Ello hides in 100; Redrice hides in 500"},
        {2001, "input off; skip sign; Ello code 7; Redrice code 7"},
        {2002, "panel back; input on; Ello wakes; Redrice wakes; Orbus wakes"},
        {2005, "panel back; input on; Orbus happy; Orbus quest answered"},
        {2009, "input on; raid 10"},
        {2019, "input on; raid 12"},
        {2020, "panel back; scroll 100 at 0.5; input on; gate"},
        {2021, "frames hidden; scroll 90 at 0.5; input off; closing"},
        {2024, "input off; quake 5"},
        {2025, "input on; raid 18"},
        {2026, "scroll 100 at 0.3; input off; quake 9"},
        {2027, "input off; quake 11"},
        {2040, "salute; scroll 0 at 0.1; input off; game complete; Ello happy; Redrice happy; nameless happy; "
               "Orbus happy"},
    };
    // The full list of ids is written out here so that a dialog added to or taken from the story
    // fails the test until this table is brought in line.
    const std::set<int> story = {1001, 1002, 1003, 1007, 1008, 1011, 1014, 1015, 1016, 1019, 1020, 1021, 1024, 1025,
                                 1028, 1029, 1030, 1031, 1032, 1037, 1038, 1041, 1042, 1043, 1044, 1047, 1048, 1051,
                                 2001, 2002, 2003, 2004, 2005, 2009, 2010, 2011, 2013, 2014, 2016, 2017, 2018, 2019,
                                 2020, 2021, 2022, 2024, 2025, 2026, 2027, 2028, 2032, 2034, 2040};
    int count = 0;
    const int* ids = VillageDialogIds(count);
    EXPECT_EQ(std::set<int>(ids, ids + count), story);
    // The set above would swallow an id listed twice; the plain count would not.
    EXPECT_EQ(count, 53);
    for (int id : story) {
        // Each id starts from a clean stage. Otherwise the gate of 2020, say, would turn up again
        // in the results that follow.
        Fresh();
        Populate();
        RunDialogEnd(id);
        auto it = special.find(id);
        EXPECT_EQ(Effects(), it == special.end() ? deflt : it->second) << id;
    }
    Fresh();
    Populate();
    RunDialogEnd(1999);
    EXPECT_EQ(Effects(), deflt) << "an id of no story row";
}

TEST_F(story_script_table, TheDefaultPointerOfPlayWithoutBuildingIsForStageTwoOnly) {
    // In the big table the same dialog ends with the default alone; stage 2 adds pointer 3.
    gGame->Stage = 2;
    RunDialogEnd(1007);
    EXPECT_EQ(Effects(), "panel back; input on; pointer 3@650,355/0");
}

TEST_F(story_script_table, AStepMissingItsCharactersGivesControlBack) {
    // These three are the actors of the five steps below. Without them a step cannot wait for an
    // arrival, so it has to turn the input on itself or the player would be locked out.
    for (const auto& c : {ello, red, parazite}) c->Remove();
    VillageState().QuakeEffect = std::make_shared<TQuakeEffect>();
    for (int id : {1001, 1002, 1043, 1047, 2001}) {
        log.clear();
        VillageState().UserInputEnable = 0;
        RunDialogEnd(id);
        // The whole log is compared, so nothing else may have been called: for 1047 this also
        // rules out its scroll to 300.
        EXPECT_EQ(log, (std::vector<std::string>{"panel back"})) << id;
        EXPECT_EQ(VillageState().UserInputEnable, 1) << id;
    }
    // These two steps work on a scene object instead, the airship and the quake. Both are taken
    // away, and the input must still come back.
    for (int id : {1048, 2024}) {
        SCOPED_TRACE(id);
        VillageState().Zeppelin = nullptr;
        VillageState().QuakeEffect = nullptr;
        VillageState().UserInputEnable = 0;
        RunDialogEnd(id);
        EXPECT_EQ(VillageState().UserInputEnable, 1);
    }
}

TEST_F(story_script_table, StageSixQuestOpensTheLockedCloverDialogAndItsEndAnswersIt) {
    gGame->Stage = 6;
    VillageState().UserInputEnable = 1;
    gQuestPending = 1;
    // One click uses up the pending quest, sends the panel away, turns the input off and opens the
    // dialog with its close button locked.
    QuestClick();
    ASSERT_EQ(LiveDialogs().size(), 1u);
    TDialogVillagePtr d = LiveDialogs()[0];
    EXPECT_EQ(d->id, 1020);
    EXPECT_EQ(d->ButtonClose->locked, 1);
    EXPECT_EQ(gQuestPending, 0);
    EXPECT_EQ(VillageState().UserInputEnable, 0);
    EXPECT_EQ(log, (std::vector<std::string>{"panel away"}));
    Frames(1);  // no body in the script: it ends at once with its step
    EXPECT_TRUE(Gone(d));
    EXPECT_FALSE(HasQuest(nameless));
    EXPECT_EQ(nameless->needs.First()->id, TActivity::SLEEP) << "only the quest went";
    EXPECT_EQ(nameless->Emotion, static_cast<int>(TActivity::HAPPY));
    EXPECT_EQ(VillageState().UserInputEnable, 1);
}

TEST_F(story_script_table, SnowQuestCountsThreeClicksThenStartsOverWithoutLockingInput) {
    gGame->Stage = 19;
    // The clicks on Orbus's quest lead through these three dialogs in order, and the counter picks
    // the next one.
    const int want[] = {2003, 2004, 2005};
    for (int i = 0; i < 3; ++i) {
        // Each click turns the input off, so it is turned on again here to make the check after
        // the click mean something.
        VillageState().UserInputEnable = 1;
        QuestClick();
        EXPECT_EQ(VillageState().UserInputEnable, 0);
        ASSERT_EQ(gDialogVillageRequests.size(), static_cast<size_t>(i + 1));
        EXPECT_EQ(gDialogVillageRequests.back().id, want[i]);
        EXPECT_EQ(gDialogVillageRequests.back().locked, 0);
        EXPECT_EQ(gQuestClicks, i + 1);
    }
    // The answer went astray (Orbus was not there): a fourth click starts over.
    orbus->Remove();
    // The input is still off from the third click. This one opens nothing, sets the counter back
    // to 0 and gives control back.
    QuestClick();
    EXPECT_EQ(gDialogVillageRequests.size(), 3u);
    EXPECT_EQ(gQuestClicks, 0);
    EXPECT_EQ(VillageState().UserInputEnable, 1);
    // The end of 2005 clears the counter as well, even with Orbus gone.
    gQuestClicks = 3;
    RunDialogEnd(2005);
    EXPECT_EQ(gQuestClicks, 0);
}

TEST_F(story_script_table, SnowQuestChainThroughRealDialogs) {
    gGame->Stage = 19;
    // With a text to speak, the dialogs have to run their course, unlike the empty ones above that
    // end at once.
    for (int id : {2003, 2004, 2005}) Script(id, "<Orbus>Help.</Orbus>");
    for (int click = 1; click <= 3; ++click) {
        VillageState().UserInputEnable = 1;
        QuestClick();
        // The newest dialog is the one this click has opened.
        TDialogVillagePtr d = LiveDialogs().back();
        // Nothing is pressed: the dialog must close by itself within 2000 frames, and its end step
        // must then turn the input on for the next click.
        for (int i = 0; i < 2000 && !Gone(d); ++i) Frames(1);
        ASSERT_TRUE(Gone(d)) << click;
        EXPECT_EQ(VillageState().UserInputEnable, 1) << click;
    }
    // Only the end of the third dialog answers the quest and clears the counter.
    EXPECT_FALSE(HasQuest(orbus));
    EXPECT_EQ(gQuestClicks, 0);
}

// The first visit with the shipped desert graph: 1001 sends the guides to
// the fire, Ello's arrival opens 1002, whose end sends them to the cave,
// where Redrice's arrival gives control back with pointer 1.
TEST_F(story_script, FirstVisitRunsToThePointerWithRealVillagers) {
    const std::string game = LUMO_GAME_DIR;
    if (!TDataSetScope::Available(game)) GTEST_SKIP() << "no generated program folder";
    TDataSetScope data(game);
    ASSERT_EQ(TNode::Load(OpenResourceStream(DESERT_NODES_PATH)), 1);
    // The nodes are loaded and the graph brought up to date before a villager looks for the node
    // nearest to him.
    TNode::UpdateGraph();
    gGame->Stage = 1;
    for (int id : {1001, 1002}) Script(id, "<Ello>Come.</Ello><Redrice>Yes.</Redrice>");
    TVillageCreaturePtr ello = V::Create(255, 120, 2.0f, V::YELLOW), red = V::Create(250, 130, 2.0f, V::RED);
    ello->ID = V::Ell_id;
    red->ID = V::Red_id;
    // The places by the fire that dialog 1001 sends them to; the end of 1002 later replaces them
    // with the cave's.
    ello->ConstantMove[1] = 450;
    ello->ConstantMove[2] = 350;
    red->ConstantMove[1] = 425;
    red->ConstantMove[2] = 365;
    for (const auto& c : {ello, red}) {
        c->Brainless = 1;
        // Each walk starts from a node of the graph, so the guides are put on the one closest to
        // where they stand.
        c->CurrentNode = NearestNodeFirst(c->x, c->y);
    }
    VillageState().UserInputEnable = 0;
    TDialogVillage::Create(1001, 0, 0);
    std::vector<int> opened;
    // Runs until the first pointer shows, which is the end of the chain, or for 20000 frames of 20
    // ms, 400 s of game time.
    for (int i = 0; i < 20000 && tutorial->shown.empty(); ++i) {
        gTime += 20;
        for (const auto& d : LiveDialogs()) {
            // Notes each id once, in the order the dialogs appear, although a dialog stays live
            // over many frames.
            if (std::find(opened.begin(), opened.end(), d->id) == opened.end()) opened.push_back(d->id);
            d->Update(1.0f);
            // Skips on as soon as a phrase is fully typed, in place of the player, so the chain
            // does not depend on reading pauses.
            if (d->PhrasePrinter && d->PhrasePrinter->done) d->DePress(TDialogVillage::ButtonSkip_ID);
        }
        // The villagers move after the dialogs, and their arrival is what opens 1002 and later
        // gives control back.
        V::UpdateCreatures(1.0f);
    }
    // Exactly these two in this order: 1002 was opened by Ello's arrival, as only 1001 is created
    // here.
    EXPECT_EQ(opened, (std::vector<int>{1001, 1002}));
    EXPECT_EQ(tutorial->shown, (std::vector<std::string>{"1@650,520/0"}));
    EXPECT_EQ(VillageState().UserInputEnable, 1);
    // Ello has gone out of sight by the time the player gets control.
    EXPECT_EQ(ello->hided, 1);
}

}  // namespace
