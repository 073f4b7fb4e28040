// Pictures of the story over the desert village on the real pictures:
// build/artefacts/story_dialog_village.png, a story dialog with three
// speakers arrived and typing, and build/artefacts/info_scroll_hut.png, a
// hut's scroll unrolled with a resident at home and one out, and the
// nameless one speaking from his portrait.
#include <gtest/gtest.h>

#include "framework/core/graphics_state.h"
#include "framework/resources/res_index.h"
#include "framework/text/bmfont.h"
#include "framework/resources/res_manager.h"
#include "framework/widgets/widget_manager.h"
#include "platform/files.h"
#include "platform/pixmap.h"
#include "shell/app/resource_binding.h"
#include "shell/text/dialog_script.h"
#include "shell/text/typewriter.h"
#include "shell/visuals/visuals.h"
#include "support/data_set.h"
#include "support/test_screen.h"
#include "support/village_scene.h"
#include "village/effects/info_scroll.h"
#include "village/story/dialog_village.h"

namespace {

// Paints the sky, the village backdrop and the visible upgrades. It sets every draw state it
// relies on, because the previous drawing may have left a tint, scale or blend behind. The origin
// stays at -100 afterwards: callers set it to 0 before drawing widgets and keep it for things
// placed in village coordinates.
void DrawBack() {
    SetClsColor(150, 196, 236);
    Cls();
    SetColor(255, 255, 255);
    SetAlpha(1);
    SetScale(1, 1);
    SetBlend(ALPHABLEND);
    // The view is shifted by 100, so the backdrop drawn at 259 lands at 159 on the screen.
    SetOrigin(-100, 0);
    if (TImagePtr back = gResManager->GetImage("IMAGE_VILLAGE_BACK")) DrawImage(back, 259, 0);
    for (const TUpgradePtr& u : gUpgradeList)
        if (!u->Hide && u->Image) DrawImage(u->Image, u->x, u->y);
}

// Counts the differing pixels of one rectangle in two grabs; each comparison adds 0 or 1.
// Coordinates are screen pixels and are not clipped here, so the caller keeps the rectangle inside
// both pictures.
int Changed(const TPixmapPtr& a, const TPixmapPtr& b, int x0, int y0, int w, int h) {
    int n = 0;
    for (int y = y0; y < y0 + h; ++y)
        for (int x = x0; x < x0 + w; ++x) n += a->ReadPixel(x, y) != b->ReadPixel(x, y);
    return n;
}

class story_picture : public ::testing::Test {
protected:
    void SetUp() override {
        // A skip returns from SetUp at once and the test body is not run, so nothing below may be
        // assumed after it.
        if (!TDataSetScope::Available(LUMO_GAME_DIR)) GTEST_SKIP() << "no program folder";
        if (!OpenTestScreen()) GTEST_SKIP() << "no display";
        artefacts = LUMO_ARTEFACTS;
        CreateDir(artefacts, true);
        InstallBMFontLoader();
        scope = std::make_unique<TVillageDataScope>(LUMO_GAME_DIR, std::initializer_list<const char*>{"Init", "Village"});
        ASSERT_TRUE(SetUpVillageScene(VILLAGE_DESERT, 5));
        // The scene's own effects are left out of the pictures; the
        // global fade stays.
        ResetWidgetGlobals();
        ResetVisualsGlobals();
        // Looked up only after the data scope has loaded its groups; the scroll test measures its
        // rows with this font.
        gFontComic = gResManager->GetBMFont("FONT_COMIC");
        ASSERT_TRUE(gFontComic);
        TAuthor::Init();
    }
    std::string artefacts;
    // Owns the loaded data for the whole test. It is a pointer because it may be built only after
    // the skip checks have passed.
    std::unique_ptr<TVillageDataScope> scope;
};

TEST_F(story_picture, ADialogWithThreePortraits) {
    // Texts are stored by id less FIRST_DIALOG_ID, so the same id must be given to Set and to
    // Create. Three different speaker tags make the three portraits.
    gDialogText.Set(1016 - FIRST_DIALOG_ID,
                    "<Ello>The rain has stopped. Look how the huts shine!</Ello>"
                    "<Redrice>And somebody new is coming down the hill.</Redrice>"
                    "<NamelessOne>Hello... do you have a place for me?</NamelessOne>");
    TDialogVillagePtr d = TDialogVillage::Create(1016, 0, 0);
    ASSERT_EQ(d->PortraitCount(), 3);
    // The clock is moved by hand, 18 ms a frame, for at most 600 frames or 10.8 s. The printer may
    // still be null, hence the double check; the assertion after the loop tells a timeout from
    // success.
    for (int i = 0; i < 600 && !(d->PhrasePrinter && d->PhrasePrinter->done); ++i) {
        gTime += 18;
        d->Update(1.0f);
    }
    ASSERT_TRUE(d->PhrasePrinter && d->PhrasePrinter->done);
    DrawBack();
    SetOrigin(0, 0);
    // The same backdrop without widgets, so that any difference from the later grab comes from the
    // dialog alone.
    TPixmapPtr empty = GrabScreen();
    DrawBack();
    SetOrigin(0, 0);
    gWidgetManager->Draw();
    TPixmapPtr shot = GrabScreen();
    ASSERT_TRUE(SaveScreenPNG(artefacts + "/story_dialog_village.png"));
    // The board where it rests, and each portrait frame beside it.
    EXPECT_GT(Changed(empty, shot, static_cast<int>(d->_x) + 40, static_cast<int>(d->_y) + 40, 100, 60), 2000);
    // A frame may hang over the left edge: at _x = -30 the rectangle would start at -10, so it is
    // held at 0. More than 1000 of the 3600 pixels must differ.
    for (int k = 0; k < 3; ++k)
        EXPECT_GT(Changed(empty, shot, std::max(0, static_cast<int>(d->Frame02[k]->_x) + 20),
                          static_cast<int>(d->Frame02[k]->_y) + 20, 60, 60),
                  1000)
            << k;
}

// The nameless one speaks from a portrait in his sprite's own green, not
// another villager's colour: pictured as player_view/nameless_portrait.png.
TEST_F(story_picture, TheNamelessOnesPortraitIsHisSpritesGreen) {
    gDialogText.Set(1019 - FIRST_DIALOG_ID, "<NamelessOne>Hello... do you have a place for me?</NamelessOne>");
    TDialogVillagePtr d = TDialogVillage::Create(1019, 0, 0);
    ASSERT_EQ(d->PortraitCount(), 1);
    for (int i = 0; i < 600 && !(d->PhrasePrinter && d->PhrasePrinter->done); ++i) {
        gTime += 18;
        d->Update(1.0f);
    }
    DrawBack();
    SetOrigin(0, 0);
    gWidgetManager->Draw();
    CreateDir(artefacts + "/player_view", true);
    ASSERT_TRUE(SaveScreenPNG(artefacts + "/player_view/nameless_portrait.png"));
    // Each picture's opaque pixels, on average: green well above red and blue.
    auto green = [](const char* id, int frame) {
        const TImagePtr img = gResManager->GetImage(id);
        if (!img || static_cast<int>(img->frames.size()) <= frame || !img->frames[frame]) return false;
        const TPixmapPtr& px = img->frames[frame];
        double r = 0, g = 0, b = 0;
        for (int y = 0; y < px->Height(); ++y)
            for (int x = 0; x < px->Width(); ++x)
                if (const uint32_t c = px->ReadPixel(x, y); (c >> 24) > 200) {
                    r += (c >> 16) & 0xFF;
                    g += (c >> 8) & 0xFF;
                    b += c & 0xFF;
                }
        return g > r * 1.2 && g > b * 1.2;
    };
    EXPECT_TRUE(green("IMAGE_VILLAGE_CREATURE_GREEN", 6)) << "his sprite";
    EXPECT_TRUE(green("DIALOG_NAMELESSONE", 0)) << "his portrait";
}

TEST_F(story_picture, AHutScrollWithOneAtHomeAndOneOut) {
    TUpgradePtr hut;
    // Takes the first visible upgrade whose class begins with "hut"; rfind from position 0 is a
    // prefix test.
    for (const TUpgradePtr& u : gUpgradeList)
        if (!u->Hide && u->Class.rfind("hut", 0) == 0) {
            hut = u;
            break;
        }
    ASSERT_TRUE(hut);
    TVillageCreaturePtr home = TVillageCreature::Create(0, 0, 2.0f, TVillageCreature::BLUE);
    TVillageCreaturePtr out = TVillageCreature::Create(0, 0, 2.0f, TVillageCreature::PURPLE);
    home->name = "Pebble";
    out->name = "Tumble";
    // Both live in the hut, but only the first is also put in CreatureList, which is what makes
    // one at home and one out.
    hut->LivingCreatureList.AddLast(home);
    hut->LivingCreatureList.AddLast(out);
    hut->CreatureList.AddLast(home);
    TScrollPtr s = TScroll::Create(hut);
    s->state = SCROLL_OPENING;
    for (int i = 0; i < 100 && s->state != SCROLL_OPEN; ++i) s->Update(1.0f);
    ASSERT_EQ(s->state, SCROLL_OPEN);
    // One text row for each resident, whether at home or out: a font height of 20 would give 40.
    EXPECT_EQ(s->length, 2 * gFontComic->Height);
    DrawBack();
    TPixmapPtr empty = GrabScreen();
    DrawBack();
    s->Draw();
    SetOrigin(0, 0);
    TPixmapPtr shot = GrabScreen();
    ASSERT_TRUE(SaveScreenPNG(artefacts + "/info_scroll_hut.png"));
    // The scroll's x is a village coordinate, so 100 is taken off to reach the screen, then 10
    // added to step inside its edge: 400 becomes 310.
    EXPECT_GT(Changed(empty, shot, static_cast<int>(s->x) - 100 + 10, static_cast<int>(s->y) + 10, 100, 40), 1000);
}

}  // namespace
