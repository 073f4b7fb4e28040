// The village's story dialog: reading a body, laying out the portraits by
// rank, the phrase timing with its speaker-change pause, Skip, Space and
// Close, the end step, the wait before birth, the drop of a carried
// villager and the trophy rows.
#include "platform/event_inject.h"
#include "platform/input.h"
#include "story_fixture.h"

namespace {

using story_dialog = StoryTest;

// Holds the awkward cases in one body. Text between the tags, the block of an unknown speaker and
// the last phrase without its closing tag are dropped, while the colour tags inside a phrase stay
// in its text.
const char kThree[] =
    "stray<Ello>Hello there.</Ello>between<Redrice>I am <Blue>red</Blue>.</Redrice>"
    "<Stranger>not a phrase</Stranger><Empty>The wind.</Empty><Ello>Again.</Ello>"
    "<Brownie2>Boo!</Brownie2><Redrice>never closed";

TEST_F(story_dialog, BodyGivesPhrasesAndSpeakersInOrder) {
    const TVillageDialogBody b = ParseVillageDialog(kThree);
    const std::vector<std::pair<std::string, std::string>> want = {
        {"Ello", "Hello there."}, {"Redrice", "I am <Blue>red</Blue>."}, {"Empty", "The wind."},
        {"Ello", "Again."},       {"Brownie2", "Boo!"}};
    // Stops the test on a wrong count, because the loop below indexes both lists by the expected
    // size.
    ASSERT_EQ(b.phrases.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) {
        EXPECT_EQ(b.phrases[i].speaker, want[i].first) << i;
        EXPECT_EQ(b.phrases[i].text, want[i].second) << i;
    }
    // "Redrice" of the unclosed phrase was already a speaker.
    EXPECT_EQ(b.authors, (std::vector<std::string>{"Ello", "Redrice", "Empty", "Brownie2"}));
    // The authors come in order of first speaking, with Ello listed once for two phrases. The
    // portraits are ordered by rank instead, and Empty, which speaks without a portrait, drops
    // out.
    EXPECT_EQ(SortedPortraitSpeakers(b.authors), (std::vector<std::string>{"Brownie2", "Redrice", "Ello"}));

    Script(1011, kThree);
    TDialogVillagePtr d = TDialogVillage::Create(1011, 0, 0);
    ASSERT_EQ(d->Phrases.Count(), 5u);
    int n = 1;
    for (const auto& p : d->Phrases) EXPECT_EQ(p->id, n++) << "phrases count from 1 in each dialog";
}

// Up to three portraits stand in a column 146 px apart, centred on 35 below the dialog's y: two of
// them at -38 and 108, three at -111, 35 and 181. The fourth goes to x offset 0 and y offset -146.
// With Layout(200, 150) a lone portrait is therefore at 54, 185.
TEST_F(story_dialog, PortraitsAreLaidOutByRank) {
    const struct {
        const char* body;
        std::vector<std::string> order;
        std::vector<std::pair<int, int>> offsets;
        bool side;
    } cases[] = {
        {"<Ello>a</Ello>", {"Ello"}, {{-146, 35}}, false},
        {"<Ello>a</Ello><Empty>b</Empty>", {"Ello"}, {{-146, 35}}, true},
        {"<Ello>a</Ello><Redrice>b</Redrice>", {"Redrice", "Ello"}, {{-146, -38}, {-146, 108}}, true},
        {"<Orbus>a</Orbus><Snowball>b</Snowball><Ello>c</Ello><Brownie1>d</Brownie1>",
         {"Brownie1", "Ello", "Snowball", "Orbus"},
         {{-146, -111}, {-146, 35}, {-146, 181}, {0, -146}},
         true},
    };
    int id = 1011;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.body);
        Script(id, c.body);
        // The id moves on after use, so each case has a script entry of its own, written by the
        // Script call just before.
        TDialogVillagePtr d = TDialogVillage::Create(id++, 0, 0);
        ASSERT_EQ(d->PortraitCount(), static_cast<int>(c.order.size()));
        // The extra frame depends on the number of speakers, not of portraits: Ello with Empty has
        // one portrait and still gets it.
        EXPECT_EQ(d->Frame03 != nullptr, c.side);
        d->Layout(200, 150);
        for (int k = 0; k < d->PortraitCount(); ++k) {
            EXPECT_EQ(d->Creatures[k]->name, c.order[k]) << k;
            EXPECT_EQ(d->Frame02[k]->_x, 200 + c.offsets[k].first) << k;
            EXPECT_EQ(d->Frame02[k]->_y, 150 + c.offsets[k].second) << k;
        }
        if (d->Frame03) { EXPECT_EQ(d->Frame03->_x, 120); }
        EXPECT_EQ(d->ButtonSkip->_x, 510);
        EXPECT_EQ(d->ButtonClose->_x, 550);
        EXPECT_EQ(d->ButtonClose->_y, 310);
    }
}

TEST_F(story_dialog, MoreThanSixSpeakersSpeakWithoutPortraitBeyondTheSixth) {
    std::string body;
    // Ten different speakers, four more than there are places for portraits.
    for (const char* s : {"Redrice", "Ello", "NamelessOne", "Orbus", "Brownie1", "Brownie2", "Brownie3", "Snowball",
                          "Mechanicus", "Parazite"})
        body += std::string("<") + s + ">x</" + s + ">";
    Script(1011, body);
    TDialogVillagePtr d = TDialogVillage::Create(1011, 0, 0);
    EXPECT_EQ(d->PortraitCount(), 6);
    EXPECT_EQ(d->Phrases.Count(), 10u);
    // Every phrase is spoken, and the dialog ends with its step.
    for (int i = 0; i < 4000 && !Gone(d); ++i) {
        Frames(1);
        // Skip is pressed once the phrase is fully typed, when it turns to the next one; pressed
        // earlier it would just hurry the typing. The limit of 4000 frames is 80 s of game time,
        // so a dialog that hangs fails the test instead of blocking it.
        if (d->Phrase && d->PhrasePrinter && d->PhrasePrinter->done) d->DePress(TDialogVillage::ButtonSkip_ID);
    }
    EXPECT_TRUE(Gone(d));
    EXPECT_EQ(log.back(), "panel back");
}

TEST_F(story_dialog, SameSpeakerFollowsAtOnceAChangeWaitsForThePause) {
    Script(1011, "<Ello>One.</Ello><Ello>Two.</Ello><Redrice>Three.</Redrice>");
    TDialogVillagePtr d = TDialogVillage::Create(1011, 0, 0);
    ASSERT_TRUE(UntilTalking(d));
    // Through the first phrase's time: it gives way to the same speaker in
    // the very frame its time is over.
    TDialogPhrasePtr first = d->Phrase;
    while (!(gTime > first->BirthTime + first->Time)) Frames(1);
    // The local pointer keeps the first phrase alive, so its times can still be read and compared
    // after the dialog has moved on.
    Frames(1);
    ASSERT_NE(d->Phrase, first);
    EXPECT_EQ(d->Phrase->id, 2);
    // Still at full value: a phrase by the same speaker uses up none of the pause.
    EXPECT_FLOAT_EQ(d->alpha, 1.0f);
    // The second gives way to another speaker only once the pause has run
    // down from 1 at 0.03 a frame.
    TDialogPhrasePtr second = d->Phrase;
    while (!(gTime > second->BirthTime + second->Time)) Frames(1);
    int frames = 0;
    while (d->Phrase == second && frames < 100) {
        Frames(1);
        ++frames;
    }
    // 1 / 0.03 is 33.3, so the pause runs out in the 34th frame; the range leaves one frame on
    // either side.
    EXPECT_GE(frames, 33);
    EXPECT_LE(frames, 35);
    EXPECT_EQ(d->Phrase->Author, "Redrice");
    // Redrice ranks before Ello, so the portrait at index 0 belongs to the one who spoke second.
    // The active mark has to follow the speaker's name and not the order of speaking.
    EXPECT_EQ(d->Creatures[0]->name, "Redrice");
    EXPECT_EQ(d->Creatures[0]->active, 1);
    EXPECT_EQ(d->Creatures[1]->active, 0);
}

TEST_F(story_dialog, SkipHurriesATypingPhraseAndTurnsATypedOneSpaceToo) {
    Script(1011, "<Ello>A phrase of some length.</Ello><Ello>Next.</Ello><Ello>Last.</Ello>");
    for (bool space : {false, true}) {
        SCOPED_TRACE(space ? "space" : "button");
        TDialogVillagePtr d = TDialogVillage::Create(1011, 0, 0);
        ASSERT_TRUE(UntilTalking(d));
        TDialogPrinterPtr printer = d->PhrasePrinter;
        // Read before the skip, because hurrying rewrites the times of the characters in place. A
        // last time of 1000 would become 250, with any fraction cut off.
        const int last = printer->chars.Last()->time;
        // Both inputs must behave alike, so the rest of the test goes through this one helper. The
        // button acts within the call, while the key needs frames to pass before the dialog can
        // see it. A failed ASSERT in here leaves the helper, not the test.
        auto skip = [&] {
            if (space) {
                // A tap held for one frame: the next tap may follow at once.
                ASSERT_TRUE(InjectKey(KEY_SPACE, true));
                Frames(1);
                ASSERT_TRUE(InjectKey(KEY_SPACE, false));
                Frames(1);
            } else {
                d->DePress(TDialogVillage::ButtonSkip_ID);
            }
        };
        skip();
        EXPECT_EQ(d->PhrasePrinter, printer) << "a typing phrase is hurried, not left";
        EXPECT_EQ(printer->chars.Last()->time, static_cast<int>(last * 0.25f));
        for (int i = 0; i < 200 && !printer->done; ++i) Frames(1);
        ASSERT_TRUE(printer->done);
        // The same input as before, now with the printer done, so it turns the phrase instead of
        // hurrying it.
        skip();
        ASSERT_TRUE(d->Phrase);
        EXPECT_EQ(d->Phrase->id, 2) << "a typed phrase turns at once";
        // Frames updates every live dialog, so one left over from the button round would also
        // receive the Space presses of the next.
        TDialogVillage::Clear();
    }
    FlushKeys();
}

TEST_F(story_dialog, LockedCloseDoesNothingOpenCloseEndsOnceWithTheStep) {
    Script(1011, "<Ello>One.</Ello><Ello>Two.</Ello>");
    // The last argument locks the dialog's Close: pressing it must leave the dialog alive and its
    // phrase showing.
    TDialogVillagePtr locked = TDialogVillage::Create(1011, 0, 1);
    ASSERT_TRUE(UntilTalking(locked));
    locked->DePress(TDialogVillage::ButtonClose_ID);
    EXPECT_EQ(locked->Death, 0);
    EXPECT_TRUE(locked->Phrase);
    TDialogVillage::Clear();
    EXPECT_TRUE(Gone(locked));
    EXPECT_EQ(gVillageDialogActive, 0);

    // The locked dialog has already sent the panel away, so the log is emptied to hold just the
    // calls of the second dialog.
    log.clear();
    TDialogVillagePtr d = TDialogVillage::Create(1011, 0, 0);
    ASSERT_TRUE(UntilTalking(d));
    d->DePress(TDialogVillage::ButtonClose_ID);
    EXPECT_NE(d->Death, 0);
    EXPECT_FALSE(d->Phrase);
    EXPECT_EQ(d->fade_state, 2);
    // Close marks the dialog dead and drops its phrase at once, but the dialog stays in the widget
    // list while it fades out.
    for (int i = 0; i < 400 && !Gone(d); ++i) Frames(1);
    ASSERT_TRUE(Gone(d));
    EXPECT_FALSE(gWidgetManager->WidgetsList.Contains(d->ButtonSkip));
    EXPECT_EQ(gVillageDialogActive, 0);
    // The test's own pointer outlives the dialog's removal from the list. A late update or a
    // second Close on it must not run the end step again, which the exact log below would show.
    d->Update(1.0f);
    d->DePress(TDialogVillage::ButtonClose_ID);
    EXPECT_EQ(log, (std::vector<std::string>{"panel away", "panel back"})) << "the end step ran exactly once";
    EXPECT_EQ(VillageState().UserInputEnable, 1);
}

TEST_F(story_dialog, BeforeBirthInvisibleButActiveAtBirthDropsTheCarriedVillager) {
    Script(1011, "<Ello>One.</Ello>");
    TVillageCreaturePtr carried = TVillageCreature::Create(100, 200, 2.0f, TVillageCreature::RED);
    gDraggedCreature = carried;
    carried->jump_state = 2;
    // Born after 1000 ms. The first 10 frames of 20 ms reach 200 ms, and the 45 after them reach
    // 1100 ms, just past birth.
    TDialogVillagePtr d = TDialogVillage::Create(1011, 1000, 0);
    EXPECT_EQ(d->Visible, 0);
    EXPECT_EQ(d->ButtonSkip->Visible, 0);
    Frames(10);
    EXPECT_EQ(gVillageDialogActive, 1);
    EXPECT_EQ(d->Visible, 0);
    EXPECT_EQ(d->Started, 0);
    // Until birth the player keeps hold of the villager, and the panel has not been touched
    // either, although the dialog already counts as active.
    EXPECT_EQ(gDraggedCreature, carried);
    EXPECT_TRUE(log.empty());
    Frames(45);
    EXPECT_EQ(d->Visible, 1);
    EXPECT_EQ(d->Started, 1);
    EXPECT_FALSE(gDraggedCreature);
    EXPECT_EQ(carried->jump_state, 1);
    EXPECT_EQ(VillageState().UserInputEnable, 0);
    EXPECT_EQ(log, (std::vector<std::string>{"panel away"}));
}

TEST_F(story_dialog, UnknownIdOrBodyWithoutPhrasesEndsAtOnceWithItsStep) {
    Script(1003, "just words, <Nobody>no speaker</Nobody>");
    // Two ways to have nothing to say: 1003 has a body in which no known speaker appears, and 1999
    // has no body written at all. Both must still run the end step, or the player would be left
    // without panel and input.
    for (int id : {1003, 1999}) {
        SCOPED_TRACE(id);
        tutorial->shown.clear();
        log.clear();
        TDialogVillagePtr d = TDialogVillage::Create(id, 0, 0);
        Frames(1);
        EXPECT_TRUE(Gone(d));
        EXPECT_EQ(log.back(), "panel back");
        EXPECT_EQ(VillageState().UserInputEnable, 1);
    }
    EXPECT_TRUE(tutorial->shown.empty());
}

TEST_F(story_dialog, TrophyRowFiresOnlyOnAFullMatch) {
    Script(1024, "<Ello>1</Ello><Redrice>2</Redrice><Ello>3</Ello><Redrice>4</Redrice>");
    const struct {
        int stage, dialog;
        std::vector<std::string> won;
    } cases[] = {{7, 1024, {"Message"}}, {6, 1024, {}}, {7, 1025, {}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.stage) + "/" + std::to_string(c.dialog));
        trophies.clear();
        gGame->Stage = c.stage;
        // Gives 1025 the same words as 1024, so in the third case the dialog's number is all that
        // differs from the winning one. The second case likewise changes nothing but the stage.
        Script(1025, gDialogText[1024 - FIRST_DIALOG_ID]);
        TDialogVillagePtr d = TDialogVillage::Create(c.dialog, 0, 0);
        ASSERT_TRUE(UntilTalking(d));
        for (int phrase = 1; phrase <= 2; ++phrase) {
            EXPECT_TRUE(trophies.empty()) << "not before phrase 3";
            for (int i = 0; i < 200 && !d->PhrasePrinter->done; ++i) Frames(1);
            // The speakers alternate here, yet Skip on a typed phrase does not wait for the
            // speaker-change pause, so phrase 3 is up right after the second press with no frame
            // in between.
            d->DePress(TDialogVillage::ButtonSkip_ID);
        }
        EXPECT_EQ(d->Phrase->id, 3);
        EXPECT_EQ(trophies, c.won);
        TDialogVillage::Clear();
    }
    int rows = 0;
    // The number of rows comes back through the argument.
    DialogTrophyRows(rows);
    EXPECT_EQ(rows, 11);
}

}  // namespace
