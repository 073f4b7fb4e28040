// Info scrolls: the paper length a building's scroll wants, unrolling and
// re-opening when that length changes, rolling up to death, a villager's
// scroll staying where it was made, and every villager's portrait fitting
// its line.
#include "village/effects/info_scroll.h"

#include <algorithm>

#include "framework/effects/anim_image.h"
#include "framework/resources/res_manager.h"
#include "framework/text/bmfont.h"
#include "platform/pixmap.h"
#include "shell/visuals/visuals.h"
#include "support/village_scene.h"
#include "village/screen/panel.h"
#include "villager_fixture.h"

namespace {

using info_scroll = VillagerTest;

constexpr int H = 20;

TEST_F(info_scroll, WantedLengthByResidentsVisitorsAndKind) {
    const struct {
        const char* cls;
        int residents, visitors;
        bool orbusInside;
        float want;
    } cases[] = {
        {"hut", 2, 0, false, 2 * H},     {"hut", 2, 3, false, 2 * H},    {"hut", 0, 2, false, 3 * H},
        {"tavern", 0, 2, false, 2 * H},  {"tavern", 0, 0, false, H},     {"hut2", 0, 0, false, H},
        {"tower", 1, 2, false, 3 * H + 8}, {"tower", 1, 2, true, 2 * H + 8}, {"tower", 0, 0, false, 8},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.cls) + " " + std::to_string(c.residents) + "/" + std::to_string(c.visitors));
        TUpgrade b;
        b.Class = c.cls;
        for (int i = 0; i < c.residents; ++i) b.LivingCreatureList.AddLast(Villager(nullptr));
        for (int i = 0; i < c.visitors; ++i) {
            TVillageCreaturePtr v = Villager(nullptr);
            if (c.orbusInside && i == 0) v->ID = TVillageCreature::Orbus_id;
            b.CreatureList.AddLast(v);
        }
        EXPECT_FLOAT_EQ(ScrollTargetLength(b, H), c.want);
    }
}

TEST_F(info_scroll, UnrollsReopensWhenItsLengthChangesAndDiesRolledUp) {
    TUpgradePtr hut = Building("hut01", "hut");
    hut->x = 100;
    hut->cx = 30;
    hut->y = 200;
    hut->cy = 40;
    TScrollPtr s = TScroll::Create(hut);
    s->Font = std::make_shared<TBMFont>();
    s->Font->Height = H;
    EXPECT_EQ(s->x, 130);
    EXPECT_EQ(s->y, 140);
    EXPECT_EQ(s->speed, 5);
    s->state = SCROLL_OPENING;
    int frames = 0;
    while (s->state != SCROLL_OPEN && frames < 100) {
        s->Update(1.0f);
        ++frames;
    }
    EXPECT_EQ(s->length, H) << "the one-line message";
    EXPECT_EQ(frames, 4);
    // A resident moves in: the open scroll adjusts, then is open again.
    hut->LivingCreatureList.AddLast(Villager(nullptr));
    hut->LivingCreatureList.AddLast(Villager(nullptr));
    s->Update(1.0f);
    EXPECT_EQ(s->state, SCROLL_OPENING);
    for (int i = 0; i < 100 && s->state != SCROLL_OPEN; ++i) s->Update(1.0f);
    EXPECT_EQ(s->length, 2 * H);
    s->state = SCROLL_CLOSING;
    for (int i = 0; i < 100 && !s->Death; ++i) s->Update(1.0f);
    EXPECT_EQ(s->Death, 1);
    EXPECT_LE(s->length, 0);
}

TEST_F(info_scroll, AVillagersScrollStaysWhereItWasMade) {
    TVillageCreaturePtr v = Villager(nullptr);
    v->x = 300;
    v->y = 400;
    v->current_thought = "Where is my hat?";
    TCreatureScrollPtr s = TCreatureScroll::Create(v, nullptr);
    EXPECT_EQ(s->speed, 10);
    s->state = SCROLL_OPENING;
    const float wanted = s->target_length;
    v->x = 500;
    v->current_thought = "A much longer thought that would need more lines than before.";
    for (int i = 0; i < 100 && s->state != SCROLL_OPEN; ++i) s->Update(1.0f);
    EXPECT_EQ(s->x, 300);
    EXPECT_EQ(s->y, 300);
    EXPECT_EQ(s->length, wanted);
    EXPECT_TRUE(gVisualsList.Contains(s));
    gVisualsList.Clear();
}

// A scroll made by something at a screen edge stays in the view: clear of
// the panel on the right and of the screen's left edge; elsewhere it stands
// where its owner put it.
TEST(info_scroll_view, AScrollKeepsClearOfThePanelAndTheLeftEdge) {
    if (!TDataSetScope::Available(LUMO_GAME_DIR)) GTEST_SKIP() << "no program folder";
    TVillageDataScope scope{LUMO_GAME_DIR, {"Init", "Village"}};  // the game's village in gVillage
    ResetVisualsGlobals();
    gVillage->Scroll_x = -250;
    const struct {
        float screenX;  // where the villager stands on the screen
        bool moved;
    } cases[] = {{300, false}, {2, true}, {660, true}, {790, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.screenX);
        TVillageCreaturePtr v = TVillageCreature::Create(c.screenX - gVillage->Scroll_x, 400, 2.0f, 1);
        TCreatureScrollPtr s = TCreatureScroll::Create(v, nullptr);
        ASSERT_GT(s->w, 0) << "the scroll's picture";
        const float left = s->x + gVillage->Scroll_x;
        EXPECT_GE(left, 4);
        EXPECT_LE(left + s->w, TPanel::SHOWN_X - 4);
        if (!c.moved) {
            EXPECT_EQ(left, c.screenX);
        }
        EXPECT_EQ(s->y, 300);
    }
    ResetVisualsGlobals();
}

// A house's scroll lists its villagers a line of the comic font apart, each
// portrait (frame 6 of the villager's picture, drawn as it is) centred
// 10 px below its line's top: every villager's portrait stays within its
// line, clear of the rows above and below, and left of the name at 25 px.
TEST(info_scroll_view, EveryPortraitStaysWithinItsLine) {
    if (!TDataSetScope::Available(LUMO_GAME_DIR)) GTEST_SKIP() << "no program folder";
    InstallBMFontLoader();
    TVillageDataScope scope{LUMO_GAME_DIR, {"Init", "Village"}};
    const TBMFontPtr font = gResManager->GetBMFont("FONT_COMIC");
    ASSERT_TRUE(font);
    const int H = font->Height;
    constexpr int kCentreBelowLine = 10, kNameRight = 25;
    int pictured = 0;
    for (int colour = 1; colour <= 15; ++colour) {
        SCOPED_TRACE(colour);
        TVillageCreaturePtr v = TVillageCreature::Create(300, 400, 2.0f, colour);
        if (!v || !v->CreatureAnim) continue;
        const TImagePtr& image = v->CreatureAnim->Image;
        ASSERT_TRUE(image);
        ASSERT_GT(image->Frames(), 6);
        const TPixmapPtr& px = image->frames[6];
        ASSERT_TRUE(px);
        // The portrait's ink: pixels a reader sees (a faint ground shadow aside).
        int top = px->Height(), bottom = -1, left = px->Width(), right = -1;
        for (int y = 0; y < px->Height(); ++y)
            for (int x = 0; x < px->Width(); ++x)
                if ((px->ReadPixel(x, y) >> 24) > 64) {
                    top = std::min(top, y);
                    bottom = std::max(bottom, y);
                    left = std::min(left, x);
                    right = std::max(right, x);
                }
        ASSERT_GE(bottom, top) << "an empty portrait";
        const float up = image->handleY - static_cast<float>(top);
        const float down = static_cast<float>(bottom + 1) - image->handleY;
        EXPECT_LE(up, kCentreBelowLine) << "reaches into the line above";
        EXPECT_LE(down, H - kCentreBelowLine) << "reaches into the line below";
        EXPECT_LE(static_cast<float>(right + 1) - image->handleX, kNameRight) << "runs into the name";
        EXPECT_LE(image->handleX - static_cast<float>(left), 15) << "runs off the paper";
        ++pictured;
    }
    EXPECT_GE(pictured, 13);
}

}  // namespace
