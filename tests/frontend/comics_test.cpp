// The opening comics: speech parsing, page timing and Skip/Close, the black
// and letterbox pages, the corner-layout reader, and the clickable scene on
// its own physics world (with the shipped data and with a fixture in which
// the Brownie never touches anything).
#include <algorithm>
#include <cmath>
#include <functional>

#include "frontend/comics/comics.h"
#include "frontend/comics/comics_level.h"
#include "framework/core/main_loop.h"
#include "framework/core/mouse.h"
#include "framework/resources/res_manager.h"
#include "frontend/persistence/profile.h"
#include "platform/pixmap.h"
#include "platform/stream.h"
#include "shell/audio/sound_manager.h"
#include "puzzle/world/player.h"
#include "shell/dialog_fixture.h"
#include "shell/text/dialog_script.h"
#include "shell/text/language.h"
#include "village/screen/village_screen.h"
#include "support/game_village.h"

namespace {

TStreamPtr Text(const std::string& s) { return CreateMemoryStream(std::vector<uint8_t>(s.begin(), s.end())); }

// Text outside the two speakers' blocks is dropped, and a block without its end tag gives no
// phrase. Tags inside a block stay in the content, and a block holding one blank still counts.
TEST(ComicsSpeech, OnlyRedriceAndElloBlocksBecomePhrasesNumberedFromOne) {
    const struct {
        std::string text;
        std::vector<std::string> phrases;  // "Author:content"
    } cases[] = {
        {"Hello <Ello>Hi there</Ello> between <Redrice><White>Yes!</White></Redrice> after",
         {"Ello:Hi there", "Redrice:<White>Yes!</White>"}},
        {"<Orbus>not ours</Orbus><Ello>mine</Ello>", {"Ello:mine"}},
        {"<Ello>never closed", {}},
        {"no speaker at all", {}},
        {"", {}},
        {"<Ello> </Ello>", {"Ello: "}},
    };
    for (const auto& c : cases) {
        gPhraseCounter = 41;  // left over from another dialog
        std::vector<TDialogPhrasePtr> got = ComicsPhrases(c.text);
        // A wrong count has to stop the test here, because the loop below indexes the expected
        // phrases by position.
        ASSERT_EQ(got.size(), c.phrases.size()) << c.text;
        for (size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i]->Author + ":" + got[i]->Content, c.phrases[i]) << c.text;
            EXPECT_EQ(got[i]->id, static_cast<int>(i) + 1) << c.text;
        }
    }
}

TEST(ComicsLayout, ReadsCornersUntilAnotherTagWithOrWithoutTheWrapper) {
    // Corner names are matched in any case, and the block wrapper does not end the reading, but
    // another tag such as <box/> does. A line whose x or y is missing, is not a number or lies far
    // out is dropped; in the fifth row the Center after two such lines is still read.
    const struct {
        const char* name;
        std::string file;
        std::string corners;  // initials of the corners read, in order
    } cases[] = {
        {"any order", "<Center x=\"1\" y=\"2\" static=\"0\"/>\n<upleft x=\"3\" y=\"4\" static=\"1\"/>\n", "CL"},
        {"wrapper as Save writes it",
         "  <block>\r\n      <UpRight x=\"1.00000000\" y=\"2.00000000\" static=\"0\"/>\r\n"
         "      <DownLeft x=\"-3.5\" y=\"0\" static=\"1\"/>\r\n  </block>\r\n",
         "RD"},
        {"another tag ends it", "<DownRight x=\"1\" y=\"1\" static=\"0\"/>\n<box/>\n<UpLeft x=\"1\" y=\"1\" static=\"0\"/>\n",
         "W"},
        {"comments and empty lines", "<!-- heroes -->\n\n<UpLeft x=\"1\" y=\"1\" static=\"0\"/>\n", "L"},
        {"a corner without a place is skipped", "<UpLeft y=\"1\"/>\n<UpRight x=\"a0\" y=\"1\"/>\n<Center x=\"0\" y=\"0\"/>\n",
         "C"},
        {"far outside any screen", "<UpLeft x=\"1e30\" y=\"1\"/>\n<Center x=\"nan\" y=\"1\"/>\n", ""},
    };
    // Indexed by the corner's number, so the letters must stand in the order of those numbers:
    // UpRight, UpLeft, DownRight, DownLeft, Center.
    const char initials[] = {'R', 'L', 'W', 'D', 'C'};
    for (const auto& c : cases) {
        TStreamPtr in = Text(c.file);
        std::string got;
        for (const TCornerLine& l : ReadCornerLayout(*in, c.name)) got += initials[l.corner];
        EXPECT_EQ(got, c.corners) << c.name;
    }
    TStreamPtr in = Text("<DownLeft x=\"-3.5\" y=\"12.25\" static=\"1\"/>\n");
    const std::vector<TCornerLine> one = ReadCornerLayout(*in, "values");
    ASSERT_EQ(one.size(), 1u);
    EXPECT_FLOAT_EQ(one[0].x, -3.5f);
    EXPECT_FLOAT_EQ(one[0].y, 12.25f);
    EXPECT_EQ(one[0].static_, 1);
}

// ---- With the generated program folder.

class ComicsTest : public DialogTest {
protected:
    void SetUp() override {
        DialogTest::SetUp();
        // A skip in the base class leaves only the base's SetUp, so it has to be asked for here,
        // or the loading below would run without the program folder.
        if (IsSkipped()) return;
        LoadLanguageTexts();
        LoadDialogs();
        gResManager->LoadScope("Comics");
        // Of the resources listed, only the comics font and those whose name begins with
        // "dialog_bt_" are loaded up front; rfind with position 0 tests for that beginning.
        for (const auto& res : gResManager->Resources)
            if (res->Name == "font_comics" || res->Name.rfind("dialog_bt_", 0) == 0) res->Load();
        MakeGameVillage();
        gVillage->Resize(0, 0, 800, 600);
        gWidgetManager->AddWidget(gVillage);
        // The village exists but is hidden, so a test that later finds it visible knows the comics
        // brought it up.
        gVillage->SetHided(1);
        Frame();
    }
    void SetPlayer(const std::string& name) {
        gPlayer = std::make_shared<TPlayer>();
        gPlayer->Profile = std::make_shared<TProfile>();
        gPlayer->Profile->name = name;
    }
    void TearDown() override {
        // The test's own reference goes first, so the widget is not kept alive while the base
        // class tears down.
        comics = nullptr;
        DialogTest::TearDown();
    }

    // Starts sequence 1 and finds its widget by type in the manager's list. The assertion at the
    // end leaves only this method, so a test goes on after a failure here.
    void Open() {
        ShowComics(1);
        for (const TWidgetPtr& w : gWidgetManager->WidgetsList)
            if (auto c = std::dynamic_pointer_cast<TComics>(w)) comics = c;
        ASSERT_TRUE(comics);
    }
    // Page ids start at 1, which leaves 0 free to mean that no page is current.
    int Page() const { return comics->CurrentPage ? comics->CurrentPage->id : 0; }
    // Turns pages by hand until page n is current.
    void TurnTo(int n) {
        // Each pass marks the current page or the scene as finished and lets one frame act on it.
        // The guard stops a page that refuses to turn from looping for ever. Pages only go
        // forward: asking for an earlier one skips the loop and fails the assertion.
        for (int guard = 0; Page() < n && guard < 20; ++guard) {
            if (comics->Level) {
                // State 4 is the scene's end, the same value the scene tests below wait for.
                comics->Level->state = 4;
            } else {
                comics->CurrentPage->Data[0]->alpha = 1;  // a page fades out from fully shown
                comics->CurrentPage->state = 3;
            }
            Frame();
        }
        ASSERT_EQ(Page(), n);
    }
    // The condition is asked again after the loop, so it must have no side effects, and one that
    // comes true on the very last frame still passes.
    void FramesUntil(const std::function<bool()>& done, int limit) {
        for (int i = 0; i < limit && !done(); ++i) Frame();
        ASSERT_TRUE(done());
    }

    TComicsPtr comics;
};

TEST_F(ComicsTest, APageTurnsOnlyAfterItsLifeTimeAndItsSpeech) {
    Open();
    const int born = comics->CurrentPage->birth_time;
    FramesUntil([&] { return comics->Dialog->Typed(); }, 600);
    EXPECT_EQ(Page(), 1) << "the speech is typed long before the page's ten seconds";
    // Up to and including ten seconds of age the page must stay, although its speech is done. The
    // loop ends with the first frame past that, and the turn may then take up to 60 more.
    while (gTime <= born + 10000) {
        ASSERT_EQ(Page(), 1) << gTime - born;
        Frame();
    }
    FramesUntil([&] { return Page() == 2; }, 60);
}

TEST_F(ComicsTest, SkipHurriesOnceThenTurnsTheFullyTypedLastPhrase) {
    Open();
    FramesUntil([&] { return comics->Dialog->Phrase != nullptr; }, 60);
    // Collects the moment at which each character of the phrase appears, so two snapshots show
    // whether Skip changed the typing.
    auto times = [&] {
        std::vector<int> t;
        for (const auto& ch : comics->Dialog->PhrasePrinter->chars) t.push_back(ch->time);
        return t;
    };
    const std::vector<int> before = times();
    // The button's handler is called directly, with no mouse involved. The first Skip cuts the
    // times to a quarter, truncated to whole numbers: 1000 would become 250, 1003 also 250.
    comics->DePress(TComics::ButtonSkip_ID);
    const std::vector<int> hurried = times();
    ASSERT_EQ(hurried.size(), before.size());
    EXPECT_EQ(hurried.back(), static_cast<int>(before.back() * 0.25f));
    comics->DePress(TComics::ButtonSkip_ID);
    EXPECT_EQ(times(), hurried) << "a second Skip while it types does nothing";
    EXPECT_EQ(comics->CurrentPage->state, 1);

    // Skip turns the page only once the last phrase is fully typed: it puts the page into state 3,
    // and the next frame moves on.
    FramesUntil([&] { return comics->Dialog->Typed(); }, 200);
    comics->DePress(TComics::ButtonSkip_ID);
    EXPECT_EQ(comics->CurrentPage->state, 3);
    Frame();
    EXPECT_EQ(Page(), 2) << "long before page 1's life time";
}

TEST_F(ComicsTest, PageWithoutAPhraseTurnsAfterItsLifeTime) {
    Open();
    // The text is replaced while page 1 is still current, so page 2 finds it when it begins.
    // Without a speaker block it yields no phrase, and the page has no speech to wait for.
    gDialogText.Set(3002 - FIRST_DIALOG_ID, "a speech with no speaker block");
    TurnTo(2);
    const int born = comics->CurrentPage->birth_time;
    FramesUntil([&] { return Page() == 3; }, 700);
    // With nothing to type, the life time alone holds the page, so it must not turn any earlier
    // than one with speech.
    EXPECT_GT(gTime, born + 10000);
}

TEST_F(ComicsTest, BlackPagesAndTheClosingBandOfPageTen) {
    Open();
    for (int n : {5, 8}) {
        // Page ids count from 1 and the list from 0.
        const TPageData& layer = *comics->List[n - 1]->Data[0];
        EXPECT_TRUE(layer.black && !layer.Image) << n;
    }
    TurnTo(4);
    FramesUntil([&] { return comics->CurrentPage->state == 2; }, 200);
    // The same pixel is read on pages 4 and 5. It has to be lit here, or the black found on page 5
    // would prove nothing.
    EXPECT_NE(Rgb(FramePicture(), 400, 250), 0u) << "page 4's picture";
    TurnTo(5);
    FramesUntil([&] { return comics->CurrentPage->state == 2; }, 200);
    EXPECT_EQ(Rgb(FramePicture(), 400, 250), 0u) << "page 5 is a black band over page 4";

    TurnTo(9);
    // Page 9 is the clickable scene, which runs without the Skip and Close buttons; they return on
    // page 10.
    EXPECT_FALSE(comics->ButtonSkip->Visible);
    EXPECT_FALSE(comics->ButtonClose->Visible);
    ASSERT_TRUE(comics->Level);
    TurnTo(10);
    EXPECT_TRUE(comics->ButtonSkip->Visible);
    EXPECT_FLOAT_EQ(comics->CurrentPage->width, 600);
    EXPECT_GT(comics->List[8]->Data[0]->alpha, 0.99f) << "page 9 lies fully shown beneath";
    const float dt = gFrameSync->dt;
    Frame();
    // The band narrows by 2 * dt a frame, from 600 to 460. At dt 1 that takes 70 frames, so 200
    // frames also show that it stops there.
    EXPECT_NEAR(comics->CurrentPage->width, 600 - 2 * dt, 1e-3);
    Frame(200);
    EXPECT_FLOAT_EQ(comics->CurrentPage->width, 460);
}

TEST_F(ComicsTest, CloseFadesToBlackUnloadsThePicturesAndShowsTheVillage) {
    // Closing is tried from a picture page, a black page, the page with the narrowing band and the
    // one after it.
    for (int page : {1, 5, 10, 11}) {
        Open();
        TurnTo(page);
        comics->DePress(TComics::ButtonClose_ID);
        // Close only starts the hiding; the widget leaves the manager's list some frames later.
        EXPECT_TRUE(comics->hiding);
        FramesUntilRemoved(comics, 100);
        EXPECT_FALSE(Listed(comics)) << page;
        EXPECT_EQ(gFade->alpha, 1.0f);
        EXPECT_FALSE(gResManager->GetRes("IMAGE_COMICS_INTRO_01")) << "the Comics pictures are unloaded";
        EXPECT_TRUE(gVillage->Visible) << page;
        EXPECT_FALSE(Listed(comics->ButtonSkip));
        // Puts things back for the next round: the village is hidden again and the Comics scope,
        // unloaded by closing, is loaded once more.
        gVillage->SetHided(1);
        Frame();
        gResManager->LoadScope("Comics");
        comics = nullptr;
    }
}

// For sequence 2 no comics widget is made at all; one frame later the village is showing.
TEST_F(ComicsTest, AnotherSequenceGoesStraightToTheVillage) {
    ShowComics(2);
    Frame();
    EXPECT_TRUE(gVillage->Visible);
    for (const TWidgetPtr& w : gWidgetManager->WidgetsList) EXPECT_FALSE(std::dynamic_pointer_cast<TComics>(w));
}

TEST_F(ComicsTest, PicturesOfTheOpeningPagesAndTheScene) {
    SetPlayer("Anna");
    Open();
    auto shot = [&](const char* file) { ASSERT_TRUE(SavePixmapPNG(FramePicture(), ArtefactPath(file))); };
    // Besides the typing, the fade must be over, or the saved picture would be darkened.
    FramesUntil([&] { return comics->Dialog->Typed() && gFade->alpha == 0; }, 400);
    shot("comics_page01.png");
    // Each picture shows its line: the lights shut in crates, then the grey village.
    CreateDir(ArtefactPath("player_view"), true);
    for (int page : {6, 7}) {
        TurnTo(page);
        // The phrase is asked for as well, so a page whose speech has not begun does not pass as
        // typed.
        FramesUntil([&] { return comics->Dialog->Phrase && comics->Dialog->Typed(); }, 400);
        shot(("player_view/comics_page0" + std::to_string(page) + ".png").c_str());
    }
    TurnTo(8);
    FramesUntil([&] { return comics->Dialog->Phrase && comics->Dialog->Typed(); }, 400);
    shot("comics_page08.png");
    TurnTo(9);
    ASSERT_TRUE(comics->Level);
    // Clicks as a player would give them, until the stones are in the air.
    FramesUntil([&] { return comics->Level->width == 600; }, 300);
    // The wait for a width of 600 matters, because the scene ignores clicks until its band is
    // fully open.
    Click(400, 300);
    Frame(50);
    shot("comics_page09.png");
    TurnTo(10);
    Frame(60);
    shot("comics_page10.png");
}

// ---- The scene, driven by hand: 18 ms a frame at dt 1.

class ComicsSceneTest : public ComicsTest {
protected:
    // Moves the clock by 18 ms and runs the scene once, then its check for the end. The click flag
    // is cleared afterwards, so a click lasts exactly one step.
    void Step(bool click = false) {
        gTime += 18;
        gMouse->Bt1Hit = click ? 1 : 0;
        level->Update(1);
        level->CheckEnd();
        gMouse->Bt1Hit = 0;
    }
    // Steps until gTime has passed t ms after the start.
    void StepTo(int t) {
        while (gTime < start + t) Step();
    }
    void Start(const std::string& world = kComicsWorld) {
        // Records the id of each sound that is started and leaves out the calls that stop one.
        gSoundTap = [this](const std::string& id, int, int stop) {
            if (!stop) sounds.push_back(id);
        };
        gTime = start = 100000;
        level = TComicsLevel::Create(world);
        // Cleared after the scene is created, so sounds started while it was being built are not
        // taken for those of a click.
        sounds.clear();
    }
    void TearDown() override {
        // The tap holds a pointer to this fixture, so it must be removed before the fixture is
        // gone.
        gSoundTap = nullptr;
        level = nullptr;
        ComicsTest::TearDown();
    }
    int Count(const std::string& id) const { return static_cast<int>(std::count(sounds.begin(), sounds.end(), id)); }

    int start = 0;
    std::unique_ptr<TComicsLevel> level;
};

TEST_F(ComicsSceneTest, ClicksCountOnlyWithTheBandOpenAndTwoSecondsApart) {
    Start();
    StepTo(1000);
    Step(true);
    EXPECT_EQ(level->clicks, 0);
    EXPECT_TRUE(sounds.empty()) << "the band is not open yet: not even a sound";
    StepTo(3500);
    ASSERT_EQ(level->width, 600);
    Step(true);
    EXPECT_EQ(level->clicks, 1);
    EXPECT_TRUE(level->Stone01 && level->Stone02);
    EXPECT_EQ(Count("SOUND_COMICS_STONE_01"), 1);
    const int counted = level->click_time;
    // One second after a counted click another one makes its sound and nothing more. The time of
    // the last counted click stays, so repeated early clicks do not push the next chance further
    // away.
    StepTo(4500);
    Step(true);
    EXPECT_EQ(level->clicks, 1) << "too soon: only a shake";
    EXPECT_EQ(level->click_time, counted);
    EXPECT_EQ(Count("SOUND_COMICS_CLICK"), 2);
    // These clicks lie at least 2100 ms apart, just over the two seconds needed. Only the second
    // counted click adds a stone sound to the click sound.
    const struct {
        int at, clicks;
        const char* sound;
    } counted_clicks[] = {{6000, 2, "SOUND_COMICS_STONE_02"}, {8100, 3, nullptr}, {10200, 4, nullptr}};
    for (const auto& c : counted_clicks) {
        StepTo(c.at);
        sounds.clear();
        Step(true);
        EXPECT_EQ(level->clicks, c.clicks);
        const std::vector<std::string> want =
            c.sound ? std::vector<std::string>{"SOUND_COMICS_CLICK", c.sound} : std::vector<std::string>{"SOUND_COMICS_CLICK"};
        EXPECT_EQ(sounds, want) << c.at;
        if (c.clicks == 3) {
            // The third counted click sets Time, the moment from which the scene's time-out is
            // measured.
            EXPECT_EQ(level->Time, level->click_time);
        }
    }
    // More than two seconds have passed since the fourth click, so the spacing cannot be why this
    // one is ignored.
    StepTo(12500);
    sounds.clear();
    Step(true);
    EXPECT_EQ(level->clicks, 4);
    EXPECT_TRUE(sounds.empty()) << "after the fourth counted click clicks are ignored";
}

TEST_F(ComicsSceneTest, TheShippedSceneEndsSoonAfterTheThirdClick) {
    Start();
    int ended = 0;
    for (int t = 0; t < 12000 && !ended; t = gTime - start) {
        // Each click depends on the count so far, so it is repeated every step until the scene
        // counts it, and no fourth one is given. 5600 and 7700 keep 2100 ms between them.
        const bool click = (t >= 3500 && level->clicks == 0) || (t >= 5600 && level->clicks == 1) ||
                           (t >= 7700 && level->clicks == 2);
        Step(click);
        if (level->state == 4) ended = gTime - start;
    }
    EXPECT_GT(ended, 0);
    EXPECT_LT(ended, 10000) << "flash over after " << ended << " ms";
    // Class 200 tells that the Brownie was touched; in the test below, where nothing reaches him,
    // it stays 100.
    EXPECT_EQ(level->Brownie->Group->class_, 200);
}

TEST_F(ComicsSceneTest, ABrownieThatTouchesNothingEndsByTheTimeOut) {
    Start(FixturePath("comics/untouched.xml"));
    // A scene that failed to load also ends by time-out, so without this check the test could pass
    // for the wrong reason.
    ASSERT_FALSE(level->broken);
    const int clicks[] = {3500, 5600, 7700};
    for (int at : clicks) {
        StepTo(at);
        Step(true);
    }
    ASSERT_EQ(level->clicks, 3);
    // The scene has to stay in state 2 for the whole time-out after the third click. The single
    // step after the loop gives it room to react, and the state may by then be past 3.
    while (gTime <= level->Time + TComicsLevel::kTimeOut) {
        ASSERT_EQ(level->state, 2) << gTime - level->Time;
        Step();
    }
    EXPECT_EQ(level->Brownie->Group->class_, 100);
    Step();
    EXPECT_GE(level->state, 3);
}

TEST_F(ComicsSceneTest, AMissingSceneShowsItsBackdropAndEndsByItself) {
    Start("data/img/comics/no_such_scene.xml");
    EXPECT_TRUE(level->broken);
    EXPECT_TRUE(level->Back);
    // At 18 ms a step, 1000 steps make 18 seconds, a bound that keeps a scene which never ends
    // from hanging the test.
    for (int i = 0; i < 1000 && level->state != 4; ++i) Step();
    EXPECT_EQ(level->state, 4);
    // No click is given here, so the time-out runs from play_time and not from a third click. The
    // extra second leaves room for the closing stage.
    EXPECT_GT(gTime - level->play_time, TComicsLevel::kTimeOut);
    EXPECT_LT(gTime - level->play_time, TComicsLevel::kTimeOut + 1000);
}

TEST_F(ComicsSceneTest, ClearingTheSceneLeavesThePuzzleWorldAlone) {
    // A second engine with one box in it stands for the puzzle's world. Nothing steps it during
    // the test, so its counts and the box's position can be compared exactly.
    TPhysEngine puzzle;
    TPhysGroupPtr box = puzzle.LoadGroup(OpenResourceStream(kComicsBoxGroup), "");
    ASSERT_TRUE(box);
    box->Position(100, 100, 1);
    const size_t particles = puzzle.Particles.Count(), groups = puzzle.Groups.Count();
    const float x = box->frstp->x, y = box->frstp->y;
    Start();
    for (int i = 0; i < 50; ++i) Step();
    // Clearing must empty the scene's own engine and touch no other.
    level->Clear();
    EXPECT_EQ(level->Physics->Groups.Count(), 0u);
    EXPECT_EQ(puzzle.Particles.Count(), particles);
    EXPECT_EQ(puzzle.Groups.Count(), groups);
    EXPECT_EQ(box->frstp->x, x);
    EXPECT_EQ(box->frstp->y, y);
}

TEST_F(ComicsSceneTest, SaveWritesALayoutThatReadsBack) {
    Start();
    TTempDir dir;
    const std::string path = dir.File("brownie.xml");
    ASSERT_EQ(level->Brownie->Save(path), 1);
    // The copy is made at (0, 0), so matching corners can only have come from the saved file.
    TComicsBlockPtr copy = TComicsBlock::Create(0, 0, level->Physics.get());
    ASSERT_EQ(copy->Init(path), 1);
    // Goes through the five corners by pointer to member, so the same checks run on each one in
    // both blocks.
    for (auto pick : {&TComicsBlock::UpRight, &TComicsBlock::UpLeft, &TComicsBlock::DownRight,
                      &TComicsBlock::DownLeft, &TComicsBlock::Center}) {
        const TPhysEngine_Particle& a = *((*level->Brownie).*pick);
        const TPhysEngine_Particle& b = *((*copy).*pick);
        // The places went through decimal text, so they are compared with a small tolerance, while
        // the static flag must match exactly.
        EXPECT_FLOAT_EQ(b.x, a.x);
        EXPECT_FLOAT_EQ(b.y, a.y);
        EXPECT_EQ(b.ox, b.x) << "placed at rest";
        EXPECT_EQ(b.static_, a.static_);
    }
}

}  // namespace
