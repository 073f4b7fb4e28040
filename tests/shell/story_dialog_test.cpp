// Story dialogs of the puzzle mode: phrases one at a time, the cloud's fades
// on a change of speaker and at the end, hurrying, the tutorial pointer of
// the first levels, and the end its owner watches for.
#include <string>
#include <vector>

#include "app/app.h"
#include "framework/core/main_loop.h"
#include "puzzle/game/game.h"
#include "shell/dialogs/story_dialog.h"
#include "shell/text/dialog_script.h"
#include "shell/visuals/visuals.h"
#include "support/fixed_font.h"
#include "support/test_env.h"
#include "village/tutorial.h"

namespace {

// Stands in for gTutorial and turns the pointer calls of a dialog into text. Both overrides write
// to the same list, so the order of showing and hiding is kept: Create(2, 277, 80, 1) becomes
// "show 2 277 80 1".
class TRecordingTutorial : public TTutorial {
public:
    std::vector<std::string> calls;
    int Create(int id, int x, int y, int circle) override {
        calls.push_back("show " + std::to_string(id) + " " + std::to_string(x) + " " + std::to_string(y) + " " +
                        std::to_string(circle));
        return 0;
    }
    int StartHiding2() override {
        calls.push_back("hide");
        return 0;
    }
};

// Gives each test a fresh game, a recording tutorial and an emptied script, and puts the old
// globals back afterwards. The tests move gTime and call Update themselves, so clock time and the
// number of updates can be checked separately.
class StoryDialog : public ::testing::Test {
protected:
    void SetUp() override {
        BindHooks();  // the game's wiring: these read the village and the profile
        // The clock must not be zero: a dialog that ends stores gTime in Death, and a Death of 0
        // means it is still running.
        gTime = 10000;
        savedGame_ = gGame;
        savedTutorial_ = gTutorial;
        gGame = std::make_shared<TGame>();
        // The fixture keeps its own pointer of the derived type, because gTutorial gives no access
        // to calls.
        tutorial_ = std::make_shared<TRecordingTutorial>();
        gTutorial = tutorial_;
        ResetDialogScript();
    }
    void TearDown() override {
        gGame = savedGame_;
        gTutorial = savedTutorial_;
        ResetDialogScript();
        gVisualsList.Clear();
    }
    // Puts the text in the script slot of the id and then creates the dialog by that id, so the
    // text takes the normal way through lookup and splitting. In the checks below 45 comes back as
    // the left edge of Redrice's text, 145 as Ello's, and 300 as the top.
    TDialog_Ptr Make(const std::string& body, int id = 1001) {
        gDialogText.Set(id - FIRST_DIALOG_ID, body);
        return TDialog_::Create(id, MakeFixedWidthFont(), 45, 145, 300);
    }
    // Runs updates until the shown phrase changes or the dialog ends; returns how many.
    static int UpdatesUntilChange(const TDialog_Ptr& d) {
        // Holding the old phrase keeps it alive, so a new phrase cannot get the same address and
        // look unchanged. The update that makes the change is counted too. The clock stands still
        // here, so only the fade moves on.
        TDialogPhrasePtr shown = d->Phrase;
        int n = 0;
        while (d->Phrase == shown && !d->Death && n < 1000) {
            d->Update(1);
            ++n;
        }
        return n;
    }

    std::shared_ptr<TGame> savedGame_;
    std::shared_ptr<TTutorial> savedTutorial_;
    std::shared_ptr<TRecordingTutorial> tutorial_;
};

TEST_F(StoryDialog, SplitsTheTwoHeroesPhrasesInOrder) {
    // Text outside the tags, a speaker other than the two heroes and an unclosed phrase are all
    // dropped. Ids count the kept phrases only, hence 1 and 2. The colour tag stays in Content,
    // since it is read only when the phrase is printed.
    TDialog_Ptr d = Make("junk<Ello>Hi</Ello> between <Redrice>Yo <Red>you</Red></Redrice><Orbus>no</Orbus>"
                         "<Ello>never closed");
    ASSERT_EQ(d->Phrases.Count(), 2u);
    EXPECT_EQ(d->Phrases.First()->Content, "Hi");
    EXPECT_EQ(d->Phrases.First()->id, 1);
    EXPECT_EQ(d->Phrases.Last()->Content, "Yo <Red>you</Red>");
    EXPECT_EQ(d->Phrases.Last()->Author, "Redrice");
    EXPECT_EQ(d->Phrases.Last()->id, 2);
    EXPECT_EQ(d->alpha, 0);
    EXPECT_EQ(d->Phrase, nullptr);
}

TEST_F(StoryDialog, AVeryLongTextSplitsWhole) {
    // 70000 does not fit in 16 bits, so a length or position cut to that size would show up here.
    std::string longText(70000, 'a');
    TDialog_Ptr d = Make("<Ello>" + longText + "</Ello><Redrice>b</Redrice>");
    ASSERT_EQ(d->Phrases.Count(), 2u);
    EXPECT_EQ(d->Phrases.First()->Content.size(), 70000u);
    EXPECT_EQ(d->Phrases.Last()->Content, "b");
}

TEST_F(StoryDialog, WithoutPhrasesOrScriptEntryItEndsAtOnce) {
    // Id 1001 has a text without phrases, while 5000 and 0 have no text at all. The null font will
    // do for those two because there is nothing to print.
    for (int id : {1001, 5000, 0}) {
        TDialog_Ptr d = id == 1001 ? Make("no phrases here") : TDialog_::Create(id, nullptr, 45, 145, 300);
        d->NextPhrase();
        EXPECT_EQ(d->Death, gTime) << id;
        EXPECT_EQ(d->Phrase, nullptr);
    }
}

TEST_F(StoryDialog, FirstPhraseStartsClearWithADelay) {
    TDialog_Ptr d = Make("<Ello>Hi</Ello>");
    d->NextPhrase();
    ASSERT_TRUE(d->Phrase);
    EXPECT_EQ(d->Phrase->BirthTime, gTime);
    EXPECT_EQ(d->alpha, 0);
    EXPECT_EQ(d->Author, "Ello");
    ASSERT_TRUE(d->PhrasePrinter);
    // The delay of 300 for a clear cloud plus 40 for the first character.
    EXPECT_EQ(d->PhrasePrinter->chars.First()->time, 340);
    EXPECT_EQ(d->PhrasePrinter->chars.First()->x, 145);
    EXPECT_EQ(d->PhrasePrinter->chars.First()->y, 300);
}

TEST_F(StoryDialog, CloudFadesInOnceOverShootingForOneFrame) {
    TDialog_Ptr d = Make("<Ello>Hi</Ello>");
    d->NextPhrase();
    // The cloud gains 0.03 an update: 33 updates give 0.99, the 34th gives 1.02, and the next one
    // brings it back to exactly 1.
    for (int i = 0; i < 34; ++i) d->Update(1);
    EXPECT_GT(d->alpha, 1.0f);
    EXPECT_NEAR(d->alpha, 1.02f, 1e-4);
    d->Update(1);
    EXPECT_EQ(d->alpha, 1.0f);
}

TEST_F(StoryDialog, SameSpeakerFollowsAtOnceAndTheEndFadesOut) {
    TDialog_Ptr d = Make("<Ello>Hi</Ello><Ello>Ho</Ello>");
    d->NextPhrase();
    // Forty updates are more than the 35 the cloud needs, so it stands at exactly 1 before the
    // phrase runs out.
    for (int i = 0; i < 40; ++i) d->Update(1);
    TDialogPrinterPtr first = d->PhrasePrinter;
    // "Hi" is printed with a closing space, so it lasts 70 * 3 + 1000 = 1210; one more takes the
    // clock past its end.
    gTime += 1211;
    d->Update(1);
    EXPECT_EQ(d->Phrase->Content, "Ho ");
    EXPECT_EQ(d->alpha, 1.0f);
    // A printer marked dead stays on the visuals list until the next visuals pass drops it.
    EXPECT_EQ(first->Death, 1);
    EXPECT_EQ(d->PhrasePrinter->chars.First()->time, 40);  // no delay for the same speaker
    // The last phrase expires: 34 updates of fading, the 35th ends the dialog.
    gTime += 1211;
    EXPECT_EQ(UpdatesUntilChange(d), 35);
    EXPECT_EQ(d->Death, gTime);
    EXPECT_EQ(d->Phrase, nullptr);
}

TEST_F(StoryDialog, ANewSpeakerComesAfterTheCloudFadesOut) {
    TDialog_Ptr d = Make("<Ello>Hi</Ello><Redrice>Yo</Redrice>");
    d->NextPhrase();
    for (int i = 0; i < 40; ++i) d->Update(1);
    gTime += 1211;
    d->Update(1);
    EXPECT_EQ(d->NextAuthor, "Redrice");
    EXPECT_EQ(d->Phrase->Author, "Ello");  // the expired phrase stays while the cloud fades
    // The update above already was the first of the 35 that a fade-out takes, which leaves 34.
    EXPECT_EQ(UpdatesUntilChange(d), 34);
    EXPECT_EQ(d->Phrase->Author, "Redrice");
    EXPECT_EQ(d->alpha, 0);
    // The cloud has to fade in again for the new speaker, so the delay of 300 is back.
    EXPECT_EQ(d->PhrasePrinter->chars.First()->time, 340);
    EXPECT_EQ(d->PhrasePrinter->chars.First()->x, 45);
}

TEST_F(StoryDialog, SkippingQuartersTheCharacterTimes) {
    TDialog_Ptr d = Make("<Ello>" + std::string(99, 'a') + "</Ello>");
    d->NextPhrase();
    // 99 letters and the closing space make 100 characters: 300 + 100 * 40 = 4300. A quarter is
    // 1075, and a quarter of that is 268.75, cut to 268.
    EXPECT_EQ(d->PhrasePrinter->chars.Last()->time, 4300);
    d->SkipPhrase();
    EXPECT_EQ(d->PhrasePrinter->chars.Last()->time, 1075);
    d->SkipPhrase();
    EXPECT_EQ(d->PhrasePrinter->chars.Last()->time, 268);
    // Hurrying shortens the typing only; the phrase keeps the full time it was given for its 100
    // characters.
    EXPECT_EQ(d->Phrase->Time, 70 * 100 + 1000);
}

TEST_F(StoryDialog, RemoveDropsEverythingAndRetiresThePrinter) {
    TDialog_Ptr d = Make("<Ello>Hi</Ello><Ello>Ho</Ello>");
    d->NextPhrase();
    TDialogPrinterPtr printer = d->PhrasePrinter;
    d->Death = gTime;
    d->Remove();
    EXPECT_TRUE(d->Phrases.IsEmpty());
    EXPECT_EQ(d->Phrase, nullptr);
    EXPECT_TRUE(printer->chars.IsEmpty());
    // Remove only marks the printer; this pass is what takes it off the list.
    TVisuals::UpdateVisuals(1);
    EXPECT_FALSE(gVisualsList.Contains(printer));
    d->NextPhrase();
    EXPECT_EQ(d->Phrase, nullptr);
    // These two calls have no expectation of their own: they must simply run with the phrase gone.
    d->Update(1);
    d->Draw();
}

TEST_F(StoryDialog, TutorialPointerFollowsTheFirstLevelsPhrases) {
    std::string body;
    for (int i = 0; i < 9; ++i) body += "<Ello>p</Ello>";
    // Each step to a phrase hides the pointer once, and so does the step that ends the dialog:
    // nine phrases give the 10 hides of the last case. A pointer that was shown costs one further
    // hide, so stage 17 has 11 hides around its single show.
    struct TCase {
        int stage, round, mode;
        std::vector<int> shown;  // phrase ids seen in order
        std::vector<std::string> calls;
    } cases[] = {
        {1, 1, 0, {1, 2, 3, 4, 5, 6, 7, 8, 9},
         {"hide", "hide", "show 2 277 80 1", "hide", "hide", "hide", "show 2 -10 171 1", "hide", "hide",
          "show 2 590 350 0", "hide", "hide", "show 2 270 178 0", "hide", "hide", "hide", "hide", "hide"}},
        // The Relaxed mode has no clock: phrase 5 is passed over at once.
        {1, 1, 1, {1, 2, 3, 4, 6, 7, 8, 9},
         {"hide", "hide", "show 2 277 80 1", "hide", "hide", "hide", "hide", "hide", "show 2 590 350 0", "hide",
          "hide", "show 2 270 178 0", "hide", "hide", "hide", "hide", "hide"}},
        {17, 1, 0, {1, 2, 3, 4, 5, 6, 7, 8, 9},
         {"hide", "hide", "hide", "hide", "hide", "show 2 275 522 1", "hide", "hide", "hide", "hide", "hide",
          "hide"}},
        {1, 2, 0, {1, 2, 3, 4, 5, 6, 7, 8, 9}, std::vector<std::string>(10, "hide")},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.stage) + "/" + std::to_string(c.round) + "/" + std::to_string(c.mode));
        gGame->Stage = c.stage;
        gGame->Round = c.round;
        gGame->GameMode = c.mode;
        // The recorder is shared by all cases, so the calls of the case before must go first.
        tutorial_->calls.clear();
        TDialog_Ptr d = Make(body);
        std::vector<int> shown;
        // Steps through the phrases without updates, so neither fades nor phrase times play a
        // part. The loop ends when NextPhrase leaves no phrase, which is also when Death is set.
        for (d->NextPhrase(); d->Phrase; d->NextPhrase()) shown.push_back(d->Phrase->id);
        EXPECT_EQ(shown, c.shown);
        EXPECT_EQ(tutorial_->calls, c.calls);
        EXPECT_NE(d->Death, 0);
    }
}

}  // namespace
