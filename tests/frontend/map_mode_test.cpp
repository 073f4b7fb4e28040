// The island map: its own day and night, which island can be picked for
// each village, a click on that island as CONTINUE, and where each button
// leads once the panel has slid out.
#include <cstdio>
#include <string>

#include "frontend/map/map_mode.h"
#include "frontend/persistence/profile.h"
#include "platform/pixmap.h"
#include "puzzle/world/player.h"
#include "shell/dialog_fixture.h"
#include "shell/visuals/visuals.h"
#include "support/frontend_screens.h"
#include "support/program_folder.h"
#include "support/game_village.h"
#include "village/screen/village_screen.h"

namespace {

class MapModeTest : public DialogTest {
protected:
    void SetUp() override {
        DialogTest::SetUp();
        if (IsSkipped()) return;
        LoadResourcesStartingWith({"image_map", "image_cloud", "image_sky", "image_night_sky", "image_completed"});
        // The pointer pictures stay unloaded: a drawn pointer moves by the
        // hardware pointer's offsets, not to the positions the tests send.
        gPlayer = std::make_shared<TPlayer>();
        MakeGameVillage();
        gVillage->SetHided(1);
        map = std::make_shared<TMapMode>();
        gMapMode = map;
        map->Resize(0, 0, 800, 600);
        gWidgetManager->AddWidget(map);
        map->SetHided(1);
    }
    void TearDown() override {
        map = nullptr;
        DialogTest::TearDown();
    }
    // A player whose save holds `island` (-1: a player without save data).
    void SetPlayer(int island) {
        auto p = std::make_shared<TProfile>();
        p->name = "Anna";
        if (island >= 0) {
            p->data = std::make_shared<TGameData>();
            p->data->Level = 12;
            p->data->Island = island;
        }
        gPlayer->Profile = p;
    }
    void ShowFor(int villageType) {
        gVillageType = static_cast<uint8_t>(villageType);
        map->SetHided(0);
        Frame(2);
    }
    // The island under the pointer once it has rested at (x, y) for a frame
    // of drawing and a frame of picking.
    TIslandPtr HoverAt(int x, int y) {
        Move(x, y);
        Frame();
        return gHoverIsland;
    }
    bool SlidingOut() const { return map->Updater && map->Updater->IsHiding(); }
    void FramesUntilHidden(int limit = 300) {
        for (int i = 0; i < limit && map->Visible; ++i) Frame();
    }

    std::shared_ptr<TMapMode> map;
};

TEST_F(MapModeTest, EveryShowingStartsAtDayAndTheNightSkyFadesByTheClock) {
    SetPlayer(1);
    ShowFor(1);
    map->DayTime = TMapMode::NIGHT;  // where an earlier visit had got to
    map->SetHided(1);
    map->SetHided(0);
    ASSERT_EQ(map->DayTime, TMapMode::DAY);
    const int shown = gTime;
    const struct {
        int at;  // ms after the showing
        int phase;
        float night;
    } steps[] = {
        {74999, TMapMode::DAY, 0},          {75000, TMapMode::EVENING1, 0},   {82500, TMapMode::EVENING1, 0.25f},
        {90000, TMapMode::EVENING2, 0.5f},  {105000, TMapMode::NIGHT, 1},     {149999, TMapMode::NIGHT, 1},
        {150000, TMapMode::MORNING1, 1},    {161250, TMapMode::MORNING1, 0.5f},
        {165000, TMapMode::MORNING2, 1.0f / 3}, {172500, TMapMode::MORNING2, 0}, {180000, TMapMode::DAY, 0},
    };
    for (const auto& s : steps) {
        gTime = shown + s.at;
        map->RunDayClock();
        EXPECT_EQ(map->DayTime, s.phase) << s.at;
        EXPECT_NEAR(map->NightSkyAlpha(), s.night, 1e-4) << s.at;
    }
}

TEST_F(MapModeTest, TheTintsRunFromStartToEndOverThePhaseInWholeSteps) {
    SetPlayer(1);
    ShowFor(1);
    const int shown = gTime;
    gTime = shown + 75000;  // EVENING1: sky white to (255, 100, 100), land to (190, 180, 180)
    map->RunDayClock();
    gTime += 7500;
    map->RunDayClock();
    EXPECT_EQ(map->DayColor->r, 255);
    EXPECT_EQ(map->DayColor->g, 178);  // 255 - 155 * 7500 / 15000, truncated
    EXPECT_EQ(map->VillageColor->r, 223);
    EXPECT_EQ(map->VillageColor->g, 218);
}

TEST_F(MapModeTest, OnlyTheIslandOfTheCurrentVillageCanBePicked) {
    const struct {
        int type;
        const char* snowPicture;
        int pickX, pickY;    // the current island's centre
        int otherX, otherY;  // the other island's centre
    } cases[] = {
        {1, "IMAGE_MAP_ISLAND2", 200, 300, 590, 310},
        {2, "IMAGE_MAP_ISLAND2_OPEN", 590, 310, 200, 300},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "village type " << c.type);
        SetPlayer(c.type);
        ShowFor(c.type);
        EXPECT_EQ(map->Island2->img, gResManager->GetImage(c.snowPicture));
        const TIslandPtr current = c.type == 1 ? map->Island1 : map->Island2;
        EXPECT_EQ(HoverAt(c.pickX, c.pickY), current);
        EXPECT_EQ(gMouse->ID, 2) << "the hand";
        EXPECT_EQ(HoverAt(c.otherX, c.otherY), nullptr);
        EXPECT_EQ(gMouse->ID, 1) << "the arrow";
        EXPECT_EQ(HoverAt(400, 80), nullptr) << "the sky";
        EXPECT_EQ(gMouse->ID, 1);
        map->SetHided(1);
    }
}

TEST_F(MapModeTest, TheHoveredIslandGlowsAndFadesBack) {
    SetPlayer(1);
    ShowFor(1);
    HoverAt(200, 300);
    Frame(30);
    EXPECT_FLOAT_EQ(map->Island1->alpha, 0.6f);
    EXPECT_FLOAT_EQ(map->Island2->alpha, 0);
    HoverAt(400, 80);
    Frame(30);
    EXPECT_FLOAT_EQ(map->Island1->alpha, 0);
}

TEST_F(MapModeTest, TheSnowVillageStampsTheDesertIslandCompleted) {
    // The stamp's red frame, drawn over the desert island's rest point (the
    // island's own roofs share its colour).
    auto stampPixels = [this](int type) {
        SetPlayer(type);
        ShowFor(type);
        Frame(60);  // the fade from black is over
        TPixmapPtr pic = FramePicture();
        map->SetHided(1);
        int n = 0;
        for (int y = 270; y < 330; ++y)
            for (int x = 110; x < 290; ++x) {
                const uint32_t c = Rgb(pic, x, y);
                const int r = (c >> 16) & 0xFF, g = (c >> 8) & 0xFF, b = c & 0xFF;
                n += r > 170 && g < 120 && b < 100;
            }
        return n;
    };
    const int plain = stampPixels(1);
    EXPECT_GT(stampPixels(2), plain + 500);
}

TEST_F(MapModeTest, AClickOnTheIslandActsAsContinueAndTheVillageShows) {
    SetPlayer(2);
    ShowFor(2);
    HoverAt(590, 310);
    Click(590, 310);
    EXPECT_EQ(map->PressedID, TMapMode::Button_CONTINUE_ID);
    EXPECT_TRUE(SlidingOut());
    FramesUntilHidden();
    EXPECT_FALSE(map->Visible);
    EXPECT_TRUE(gVillage->Visible);
    EXPECT_EQ(gHoverIsland, nullptr);
    EXPECT_EQ(gIslandCount, 0);
}

TEST_F(MapModeTest, AClickOnTheOtherIslandOrTheSkyDoesNothing) {
    SetPlayer(2);
    ShowFor(2);
    gVillage->SetHided(1);
    for (const auto& at : {std::make_pair(200, 300), std::make_pair(400, 80), std::make_pair(480, 450)}) {
        HoverAt(at.first, at.second);
        Click(at.first, at.second);
        Frame(5);
        EXPECT_EQ(map->PressedID, 0) << at.first << "," << at.second;
        EXPECT_FALSE(SlidingOut());
        EXPECT_EQ(gMouse->ID, 1);
    }
    EXPECT_TRUE(map->Visible);
    EXPECT_FALSE(gVillage->Visible);
}

TEST_F(MapModeTest, ContinueLoadsTheSavedVillageOrElseTheDesert) {
    const struct {
        int island;  // -1: no save data
        int loaded;
    } cases[] = {{-1, 1}, {0, 1}, {1, 1}, {2, 2}};
    for (const auto& c : cases) {
        SetPlayer(c.island);
        ShowFor(1);
        gVillageType = 0;
        map->DePress(TMapMode::Button_CONTINUE_ID);
        EXPECT_EQ(gVillageType, c.loaded) << "saved island " << c.island;
        FramesUntilHidden();
        EXPECT_TRUE(gVillage->Visible);
        gVillage->SetHided(1);
    }
}

TEST_F(MapModeTest, NewGameClosedWithoutAChoiceLeavesTheMapWorking) {
    SetPlayer(1);
    ShowFor(1);
    map->DePress(TMapMode::Button_NEWGAME_ID);
    Frame(40);  // the mode choice has slid in
    PressKey(KEY_ESCAPE);
    Frame(60);  // and out again
    EXPECT_TRUE(map->Visible);
    EXPECT_FALSE(SlidingOut());
    EXPECT_EQ(HoverAt(200, 300), map->Island1);
    Click(200, 300);
    EXPECT_EQ(map->PressedID, TMapMode::Button_CONTINUE_ID);
    FramesUntilHidden();
    EXPECT_TRUE(gVillage->Visible);
}

TEST_F(MapModeTest, ThePanelRisesIntoPlaceAndCarriesTheButtons) {
    SetPlayer(1);
    ShowFor(1);
    ASSERT_TRUE(FramesUntilSettled(map));
    Frame();
    EXPECT_EQ(map->Back->_y, 494);
    EXPECT_EQ(map->Button_CONTINUE->_x, 160 + 165);
    EXPECT_EQ(map->Button_CONTINUE->_y, 494 - 50);
    EXPECT_EQ(map->Button_MAINMENU->_x, 160);
    EXPECT_EQ(map->Button_NEWGAME->_x, 160 + 331);
    EXPECT_EQ(map->Button_NEWGAME->_y, 494 + 43);
    // A press on CONTINUE reaches the map through the widget manager.
    ClickCentre(map->Button_CONTINUE);
    EXPECT_EQ(map->PressedID, TMapMode::Button_CONTINUE_ID);
}

TEST_F(MapModeTest, IslandsBobAndTheirAnglesWrapBothWays) {
    SetPlayer(1);
    ShowFor(1);
    map->BackIsland1->angle = 0.1f;  // turning backwards
    map->BackIsland2->angle = 359.9f;
    map->BackIsland1->Update(1);
    map->BackIsland2->Update(1);
    EXPECT_EQ(map->BackIsland1->angle, 360);
    EXPECT_EQ(map->BackIsland2->angle, 0);
    map->Island1->angle = 90;
    map->Island1->Update(1);
    EXPECT_NEAR(map->Island1->currentX, 205, 1e-3);
    EXPECT_NEAR(map->Island1->CurrentY, 300, 1e-3);
}

// The mean light (0..255) of a picture, and the share of its pixels whose
// blue stands clearly over their red (the night's sky).
struct TLightMeasure {
    double light = 0;
    double bluish = 0;
};
TLightMeasure MeasureLight(const TPixmapPtr& pic) {
    TLightMeasure m;
    const int n = pic->Width() * pic->Height();
    for (int y = 0; y < pic->Height(); ++y)
        for (int x = 0; x < pic->Width(); ++x) {
            const uint32_t p = pic->ReadPixel(x, y);
            const int r = p >> 16 & 0xFF, g = p >> 8 & 0xFF, b = p & 0xFF;
            m.light += (r + g + b) / 3.0;
            m.bluish += b > r + 30;
        }
    m.light /= n;
    m.bluish /= n;
    return m;
}

TEST_F(MapModeTest, PicturesOfTheMap) {
    SetPlayer(1);
    ShowFor(1);
    HoverAt(200, 300);
    Frame(80);
    const TPixmapPtr day = FramePicture();
    ASSERT_TRUE(SavePixmapPNG(day, ArtefactPath("map_day.png")));
    CreateDir(ArtefactPath("player_view"), true);
    ASSERT_TRUE(SavePixmapPNG(day, ArtefactPath("player_view/map_day.png"))) << "the islet beside Continue";
    const TLightMeasure dayLight = MeasureLight(day);
    map->SetHided(1);
    SetPlayer(2);
    ShowFor(2);
    const int shown = gTime;
    map->DayTime = TMapMode::EVENING2;  // on to the night
    map->NextDayTime();
    map->StarsTime = shown - 30000;
    HoverAt(590, 310);
    Frame(80);
    const TPixmapPtr night = FramePicture();
    ASSERT_TRUE(SavePixmapPNG(night, ArtefactPath("map_night_snow.png")));
    const TLightMeasure nightLight = MeasureLight(night);
    std::printf("map by day: light %.0f, %.0f%% bluish; by night: light %.0f, %.0f%% bluish\n", dayLight.light,
                100 * dayLight.bluish, nightLight.light, 100 * nightLight.bluish);
    // By day the map lies in full light; by night it is darker and blue
    // under its night sky over about half the picture.
    EXPECT_GT(dayLight.light, 150);
    EXPECT_LT(nightLight.light, dayLight.light * 0.7);
    EXPECT_GT(nightLight.bluish, dayLight.bluish + 0.3);
}

}  // namespace
