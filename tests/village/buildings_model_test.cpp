// The building model: reading a building list and its pictures, the
// look-ups, parents and doors, the built-count badge and the hover test.
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "framework/text/log.h"
#include "platform/graphics.h"
#include "platform/pixmap.h"
#include "support/program_folder.h"
#include "support/test_env.h"
#include "support/game_village.h"
#include "village/buildings/upgrades.h"
#include "village/village_globals.h"
#include "village/screen/village_screen.h"
#include "village/walk/walk_graph.h"

namespace {

// A one-frame picture of w x h filled with argb, kept on the CPU only.
TImagePtr Picture(int w, int h, uint32_t argb) {
    // The pixels stay readable in the frame, which the hover test needs for its look at the alpha.
    auto pix = std::make_shared<TPixmap>(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) pix->WritePixel(x, y, argb);
    auto img = std::make_shared<TImage>();
    img->width = w;
    img->height = h;
    img->frames.push_back(pix);
    return img;
}

// Pictures by path for the loader; records which loader each file went to.
class TStubPictures {
public:
    // Both the store and the answer to Present: a path missing here counts as a file that does not
    // exist.
    std::map<std::string, TImagePtr> files;
    // Kept in calling order, so a test can check the order of loading as well as the choice of
    // loader.
    std::vector<std::string> calls;

    // The slots capture this object, so it must outlive every load made through them; the
    // destructor puts the default source back.
    TStubPictures() {
        gUpgradePictures.Present = [this](const std::string& p) { return files.count(p) > 0; };
        gUpgradePictures.Load = [this](const std::string& p) {
            calls.push_back("alone " + p);
            return files.at(p);
        };
        // Returns the colour picture untouched and merely notes the mask, which lets tests compare
        // picture pointers. Real masking is covered by MaskedPictureFromFiles.
        gUpgradePictures.LoadMasked = [this](const std::string& c, const std::string& m) {
            calls.push_back("masked " + c + " " + m);
            return files.at(c);
        };
    }
    ~TStubPictures() { gUpgradePictures = TUpgradePictureSource(); }
};

int LoadList(const std::string& text) {
    return TUpgrade::LoadFrom(CreateMemoryStream(std::vector<uint8_t>(text.begin(), text.end())));
}

int LoadFixture(const std::string& name) { return TUpgrade::LoadFrom(ReadStream(FixturePath("village/lists/" + name))); }

// Puts a building into the list without the loader, so it has no picture or size unless the test
// sets them. By default it is an unbuilt, hidden hut. AddLast matters: several look-ups below
// depend on list order.
TUpgradePtr Add(const std::string& name, const std::string& cls = "hut", int built = 0, int hide = 1,
                const std::string& parentName = "") {
    auto u = std::make_shared<TUpgrade>();
    u->upgrade_name = name;
    u->Class = cls;
    u->built = built;
    u->Hide = hide;
    u->upgrade_parent = parentName;
    gUpgradeList.AddLast(u);
    return u;
}

std::vector<std::string> Names() {
    std::vector<std::string> v;
    for (const TUpgradePtr& u : gUpgradeList) v.push_back(u->upgrade_name);
    return v;
}

// Gives every test an empty village and stubbed pictures for three buildings. The stub is a
// member, so it is in place before SetUp and remains until after TearDown, covering both resets.
class BuildingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetVillageGlobals();
        village_ = std::make_unique<TGameVillageScope>();
        VillageState().UserInputEnable = 1;  // as in a shown village
        TNode::Init();
        // The sizes differ from one another, so a building that got another one's picture would
        // show it in its width and height.
        pictures.files["data/b/hut01.png"] = Picture(110, 100, 0xFF804020);
        pictures.files["data/b/odd.png"] = Picture(20, 10, 0xFF000000);
        pictures.files["data/b/hut02.png"] = Picture(130, 115, 0xFF804020);
    }
    void TearDown() override {
        // A test's own slots may hold its locals: gone before the list's reset calls them.
        gUpgradeHooks = TUpgradeHooks();
        ResetVillageGlobals();
        // The village goes last, after the reset that empties the globals.
        village_.reset();
    }
    TStubPictures pictures;

private:
    std::unique_ptr<TGameVillageScope> village_;
};

using buildings_model_list = BuildingsTest;
using buildings_model_links = BuildingsTest;
using buildings_model_hover = BuildingsTest;

}  // namespace

TEST_F(buildings_model_list, FixtureFields) {
    // The expected values below come from the fixture list; sizes come from the stub pictures, 110
    // x 100 for hut01.
    ASSERT_EQ(LoadFixture("upgrades_fields.xml"), 1);
    // No picture, no building; a tag other than upgrade ends the list.
    ASSERT_EQ(Names(), (std::vector<std::string>{"hut01", "odd", "hut02"}));
    TUpgradePtr hut = TUpgrade::FindUpgrade("hut01");
    EXPECT_EQ(hut->ID, 1);
    EXPECT_EQ(hut->path, "data/b/hut01.png");
    EXPECT_EQ(hut->name, "hut01.png");
    EXPECT_FLOAT_EQ(hut->x, 120.5f);
    EXPECT_FLOAT_EQ(hut->y, -30.0f);
    EXPECT_EQ(hut->cx, 12);
    EXPECT_EQ(hut->cy, -3);
    EXPECT_EQ(hut->px, 20);
    EXPECT_EQ(hut->py, -5);
    EXPECT_EQ(hut->w, 110);
    EXPECT_EQ(hut->h, 100);
    EXPECT_EQ(hut->Class, "hut");
    EXPECT_EQ(hut->capacity, 2);
    EXPECT_EQ(hut->appear_level, 1);  // level 0: from stage 1
    EXPECT_EQ(hut->appear_ID, 0);     // no id attribute
    EXPECT_EQ(hut->upgrade_parent, "");
    EXPECT_EQ(hut->cost, 120);
    EXPECT_FLOAT_EQ(hut->happiness, 1.5f);
    EXPECT_EQ(hut->Hide, 1);
    EXPECT_EQ(hut->built, 0);
    // A building made by Create alone has 0.003 here, as CompanionPictures checks, so the load has
    // changed it.
    EXPECT_FLOAT_EQ(hut->Light_speed, 0.008f);

    // FindUpgrade ignores case: the building is listed as "odd".
    TUpgradePtr odd = TUpgrade::FindUpgrade("ODD");
    EXPECT_EQ(odd->ID, 2);  // the skipped lines leave no gap
    EXPECT_EQ(odd->capacity, 4);  // unknown kind
    // The dollar sign marks a hexadecimal number: $10 is 16, and one is added to a level to give
    // the stage, hence 17.
    EXPECT_EQ(odd->appear_level, 17);  // "$10"
    EXPECT_EQ(odd->appear_ID, 7);
    // The percent sign marks a binary number: 101 is 5.
    EXPECT_EQ(odd->cost, 5);  // "%101"
    EXPECT_EQ(odd->upgrade_connected, 1);
    // The link to the parent is a weak pointer, so a child does not keep its parent alive.
    EXPECT_EQ(odd->parent.lock(), hut);  // parents resolved by the load itself
    EXPECT_EQ(odd->built, 0);

    TUpgradePtr hut2 = TUpgrade::FindUpgrade("hut02");
    EXPECT_EQ(hut2->capacity, 3);
    EXPECT_EQ(hut2->appear_level, 5);
    EXPECT_EQ(TUpgrade::Search(3), hut2);
    // Three buildings were kept and numbered from 1, so 4 is the first ID with no building.
    EXPECT_EQ(TUpgrade::Search(4), nullptr);
    // The counter holds the last ID given out, not the next one.
    EXPECT_EQ(gUpgradeIDCounter, 3);
}

// The kind decides capacity, whether residents move in, whether the mouse can hover it and which
// village flag it has; -1 stands for no flag.
TEST_F(buildings_model_list, KindTable) {
    struct {
        const char* cls;
        int capacity;
        bool residents;
        bool hover;
        int flag;
    } cases[] = {{"hut", 2, true, true, -1},          {"hut2", 3, true, true, -1},
                 {"hut3", 4, true, true, -1},         {"tavern", 5, false, true, UPGRADE_FLAG_TAVERN},
                 {"tower", 4, false, true, UPGRADE_FLAG_TOWER}, {"telescope", 4, false, true, UPGRADE_FLAG_TELESCOPE},
                 {"center", 4, false, false, UPGRADE_FLAG_CENTER}, {"bridge", 4, false, false, -1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cls);
        const TUpgradeKind* k = FindUpgradeKind(c.cls);
        ASSERT_NE(k, nullptr);
        EXPECT_EQ(k->Capacity, c.capacity);
        EXPECT_EQ(k->TakesResidents, c.residents);
        EXPECT_EQ(k->Hoverable, c.hover);
        EXPECT_EQ(k->VillageFlag, c.flag);
    }
    // Kinds are matched with their exact case, unlike the building names in FindUpgrade.
    EXPECT_EQ(FindUpgradeKind("Hut"), nullptr);
    // A name that is no known kind falls back to a capacity of 4.
    EXPECT_EQ(UpgradeCapacity(""), 4);
}

// A load that fails must return 0 before it touches the old list. Four failures are tried: a wrong
// first tag, no stream, an empty text and a missing file.
TEST_F(buildings_model_list, BadListsKeepThePreviousOne) {
    TTempDir logDir;
    LogOpen(logDir.Path());
    ASSERT_EQ(LoadFixture("upgrades_fields.xml"), 1);
    TUpgradePtr held = TUpgrade::FindUpgrade("hut01");
    // The hovered building is set so the test can see that a failed load leaves this alone too.
    gHoveredUpgrade = held;
    EXPECT_EQ(LoadFixture("upgrades_no_header.xml"), 0);
    EXPECT_EQ(TUpgrade::LoadFrom(nullptr), 0);
    EXPECT_EQ(LoadList(""), 0);
    {
        // An empty program folder for this block, so the list file cannot be found; the previous
        // folder returns at the closing brace.
        TProgramFolder empty;
        gVillageType = 1;
        EXPECT_EQ(TUpgrade::Load(), 0);  // no file
        gVillageType = 0;
    }
    EXPECT_EQ(Names(), (std::vector<std::string>{"hut01", "odd", "hut02"}));
    EXPECT_EQ(gHoveredUpgrade, held);
    // Closed before reading, so that all messages are in the file.
    LogClose();
    const std::string log = ReadTextFile(logDir.File("log.xml"));
    // The messages are compared letter for letter, uneven spaces around the colon included.
    EXPECT_NE(log.find("[Upgrades ERROR  :  Load] Failed to load the specified url!"), std::string::npos);
    EXPECT_NE(log.find("[Upgrades ERROR : Load] The file does not begin with upgrades tag!"), std::string::npos);
}

// Villagers and the hover glow may still hold a building of the old list.
TEST_F(buildings_model_list, ReloadReleasesTheOldListSafely) {
    int flagsCleared = 0;
    gUpgradeHooks.ClearVillageFlags = [&] { ++flagsCleared; };
    ASSERT_EQ(LoadFixture("upgrades_fields.xml"), 1);
    // This pointer keeps the old building alive past the reload, as a villager's might.
    TUpgradePtr held = TUpgrade::FindUpgrade("hut02");
    gHoveredUpgrade = held;
    gHoverActive = 1;
    // The text has no closing tag and still loads: the end of the stream ends the list.
    ASSERT_EQ(LoadList("<upgrades>\n<upgrade path=\"data/b/odd.png\" name=\"solo\"/>\n"), 1);
    EXPECT_EQ(gHoveredUpgrade, nullptr);
    EXPECT_EQ(gHoverActive, 0);
    // One clearing for each of the two successful loads.
    EXPECT_EQ(flagsCleared, 2);
    // The old building keeps its name but has lost its picture and is hidden, so a leftover holder
    // has nothing to draw.
    EXPECT_EQ(held->upgrade_name, "hut02");
    EXPECT_EQ(held->Image, nullptr);
    EXPECT_EQ(held->Hide, 1);
    EXPECT_EQ(Names(), (std::vector<std::string>{"solo"}));
    // Numbering starts again from 1 with the new list.
    EXPECT_EQ(TUpgrade::FindUpgrade("solo")->ID, 1);
}

// IDs stay gapless: with hut01 gone, odd moves from 2 to 1 and hut02 from 3 to 2. The counter
// follows down to 2, so the next building gets 3 and no ID is used twice.
TEST_F(buildings_model_list, DelRenumbersTheRest) {
    ASSERT_EQ(LoadFixture("upgrades_fields.xml"), 1);
    TUpgrade::FindUpgrade("hut01")->Del();
    EXPECT_EQ(TUpgrade::FindUpgrade("odd")->ID, 1);
    EXPECT_EQ(TUpgrade::FindUpgrade("hut02")->ID, 2);
    EXPECT_EQ(gUpgradeIDCounter, 2);
    EXPECT_EQ(TUpgrade::Create("data/b/odd.png", 0, 0)->ID, 3);
}

// The companions are found by adding a suffix to the main picture's name. A mask beside a colour
// picture sends the pair to the masked loader; a colour picture without a mask is loaded alone.
TEST_F(buildings_model_list, CompanionPictures) {
    const TImagePtr main = pictures.files["data/b/hut01.png"];
    pictures.files["data/b/hut01_.png"] = Picture(1, 1, 0);
    pictures.files["data/b/hut01_shadow.png"] = Picture(5, 5, 0x80000000);
    pictures.files["data/b/hut01_shadow_.png"] = Picture(5, 5, 0xFFFFFFFF);
    pictures.files["data/b/hut01_light_.png"] = Picture(5, 5, 0xFFFFFFFF);  // mask alone
    pictures.files["data/b/hut01_over.png"] = Picture(5, 5, 0xFF00FF00);
    pictures.files["data/b/hut01_light2.png"] = Picture(5, 5, 0xFFFFFF00);
    TUpgradePtr u = TUpgrade::Create("data/b/hut01.png", 3, 4);
    ASSERT_NE(u, nullptr);
    EXPECT_EQ(u->Image, main);
    EXPECT_EQ(u->Shadow, pictures.files["data/b/hut01_shadow.png"]);
    // A mask without its colour picture gives no light, and the call list below shows that no load
    // was tried for it.
    EXPECT_EQ(u->Light, nullptr);
    EXPECT_EQ(u->Over, pictures.files["data/b/hut01_over.png"]);
    EXPECT_EQ(u->Banner, nullptr);
    EXPECT_FLOAT_EQ(u->Light_speed, 0.003f);
    // The exact list also proves that nothing else was loaded, such as a banner that has no file.
    EXPECT_EQ(pictures.calls, (std::vector<std::string>{
                                  "masked data/b/hut01.png data/b/hut01_.png",
                                  "masked data/b/hut01_shadow.png data/b/hut01_shadow_.png",
                                  "alone data/b/hut01_light2.png",
                                  "alone data/b/hut01_over.png",
                              }));
    // The dot in the folder name must not be taken for the start of an extension. The name has
    // none, so the suffix is simply added at the end.
    EXPECT_EQ(UpgradeCompanionPath("data/v.1/hut", "_over."), "data/v.1/hut_over.");
}

// Real files through the resource lookup: the mask's brightness becomes the
// picture's alpha, kept on the CPU for the hover test.
TEST_F(buildings_model_list, MaskedPictureFromFiles) {
    // Replaces the stubs with the default source, so this test goes through real files.
    gUpgradePictures = TUpgradePictureSource();
    TProgramFolder folder;
    CreateDir("data/b", true);
    auto colour = CreatePixmap(8, 4);
    auto mask = CreatePixmap(8, 4);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 8; ++x) {
            colour->WritePixel(x, y, 0xFF3060C0);
            // White on the left four columns and black on the right four, so one picture holds
            // both a solid and a clear half.
            mask->WritePixel(x, y, x < 4 ? 0xFFFFFFFF : 0xFF000000);
        }
    ASSERT_TRUE(SavePixmapPNG(colour, "data/b/hut01.png"));
    ASSERT_TRUE(SavePixmapPNG(mask, "data/b/hut01_.png"));
    ASSERT_TRUE(SavePixmapPNG(mask, "data/b/hut01_shadow_.png"));  // no shadow colour file
    TUpgradePtr u = TUpgrade::Create("data/b/hut01.png", 0, 0);
    ASSERT_NE(u, nullptr);
    EXPECT_EQ(u->Shadow, nullptr);
    // The size is checked first, as the pixel reads below need a picture 8 wide.
    ASSERT_EQ(u->w, 8);
    // Column 1 lies under white and becomes alpha 255; column 6 lies under black and becomes 0.
    EXPECT_EQ(u->Image->frames[0]->ReadPixel(1, 1) >> 24, 255u);
    EXPECT_EQ(u->Image->frames[0]->ReadPixel(6, 1) >> 24, 0u);
    // It must be shown and of a hoverable kind, or the hover test would pass over it whatever its
    // pixels.
    u->Hide = 0;
    u->Class = "hut";
    // The building stands at (0, 0), so mouse and picture coordinates are the same here.
    TUpgrade::HoverUpgrade(2, 2);
    EXPECT_EQ(gHoveredUpgrade, u);
    // Cleared by hand, because a miss leaves the last hovered building in place.
    gHoveredUpgrade = nullptr;
    TUpgrade::HoverUpgrade(6, 2);
    EXPECT_EQ(gHoveredUpgrade, nullptr);
}

// ---- Parents, doors and badges ----

TEST_F(buildings_model_links, FindParentsLastWinsAndBuildsConnectedChildren) {
    // Two buildings share the name p: the first is built and shown, the second neither. The parent
    // link goes to the second, yet the built first one is enough to build a connected child.
    TUpgradePtr first = Add("p", "hut", 1, 0);
    TUpgradePtr last = Add("p");
    TUpgradePtr road = Add("road", "road", 0, 1, "p");
    road->upgrade_connected = 1;
    // The same parent without upgrade_connected: it gets its link but stays unbuilt.
    TUpgradePtr bigger = Add("bigger", "hut2", 0, 1, "p");
    TUpgradePtr wrongCase = Add("other", "road", 0, 1, "P");
    wrongCase->upgrade_connected = 1;
    TUpgrade::FindParents();
    EXPECT_EQ(road->parent.lock(), last);
    EXPECT_EQ(bigger->parent.lock(), last);
    // Parent names must match in case, so "P" finds nothing and the connected child stays unbuilt
    // as well.
    EXPECT_EQ(wrongCase->parent.lock(), nullptr);
    // The built namesake made the connected child built and shown.
    EXPECT_EQ(road->built, 1);
    EXPECT_EQ(road->Hide, 0);
    EXPECT_EQ(bigger->built, 0);
    EXPECT_EQ(wrongCase->built, 0);
    EXPECT_EQ(first->parent.lock(), nullptr);
}

// The first hut of the list decides for its kind. If it is shown, all three built huts get the
// count 3, hidden ones included; if it is hidden, all of them stay at 0.
TEST_F(buildings_model_links, CountBuiltTakesTheFirstOfAKind) {
    struct {
        std::vector<int> hidden;  // per hut, all three built
        int expected;
    } cases[] = {{{0, 0, 0}, 3}, {{1, 0, 0}, 0}, {{0, 1, 0}, 3}};
    for (const auto& c : cases) {
        // A fresh village for every row, so that huts and counts of the row before are gone.
        ResetVillageGlobals();
        MakeGameVillage().State.UserInputEnable = 1;
        std::vector<TUpgradePtr> huts;
        for (int i = 0; i < 3; ++i) huts.push_back(Add("hut" + std::to_string(i), "hut", 1, c.hidden[i]));
        TUpgradePtr tavern = Add("tavern", "tavern", 1, 0);
        TUpgradePtr unbuilt = Add("tavern2", "tavern", 0, 1);
        TUpgrade::CountBuilt();
        for (const TUpgradePtr& h : huts) EXPECT_EQ(h->upgrade_count, c.expected) << h->upgrade_name;
        // A single built tavern gets no count, and the unbuilt one does not add to it.
        EXPECT_EQ(tavern->upgrade_count, 0);
        EXPECT_EQ(unbuilt->upgrade_count, 0);
    }
}

TEST_F(buildings_model_links, DoorsFollowOneReplacementNotTwo) {
    // A chain of three: hut01 is built but hidden behind hut01b, and hut01c is to replace that one
    // later.
    TUpgradePtr hut = Add("hut01", "hut", 1, 1);
    TUpgradePtr hutB = Add("hut01b", "hut2", 1, 0, "hut01");
    TUpgradePtr hutC = Add("hut01c", "hut3", 0, 1, "hut01b");
    TUpgradePtr tavern = Add("tavern", "tavern", 1, 0);
    TUpgradePtr lonely = Add("lonely", "hut", 1, 0);
    TUpgrade::FindParents();
    // Creation order matters, since the first matching node wins. The tavern's door comes first to
    // show that other names are passed over, and the plain "hut01" node shows that the name needs
    // its _door ending.
    TNode::Create(0, 0, 3, 1, "tavern_door");
    TNodePtr door = TNode::Create(10, 0, 3, 1, "hut01_door");
    TNodePtr doorB = TNode::Create(20, 0, 3, 1, "hut01b_door");
    TNode::Create(30, 0, 3, 1, "hut01");
    EXPECT_EQ(TUpgrade::FindDoorNode(hut), door);
    // A building may use its parent's door as well as its own, and hut01_door was created before
    // hut01b_door.
    EXPECT_EQ(TUpgrade::FindDoorNode(hutB), door);  // the first node matching either name
    // The search goes back one parent: from hut01c it reaches hut01b's door but not hut01's.
    EXPECT_EQ(TUpgrade::FindDoorNode(hutC), doorB);
    EXPECT_EQ(TUpgrade::FindDoorNode(lonely), nullptr);
    EXPECT_EQ(TUpgrade::FindDoorNode(nullptr), nullptr);

    // The reverse look-up: hut01 itself is hidden, so its door leads to the shown building that
    // replaced it.
    EXPECT_EQ(TUpgrade::FindDoorUpgrade("hut01"), hutB);
    EXPECT_EQ(TUpgrade::FindDoorUpgrade("tavern"), tavern);
    // The door look-up is exact about case, while FindUpgrade at the end of this test is not.
    EXPECT_EQ(TUpgrade::FindDoorUpgrade("Tavern"), nullptr);
    // The third hut replaces the second: one replacement is followed, two are not.
    hutB->Hide = 1;
    hutC->built = 1;
    hutC->Hide = 0;
    EXPECT_EQ(TUpgrade::FindDoorUpgrade("hut01b"), hutC);
    EXPECT_EQ(TUpgrade::FindDoorUpgrade("hut01"), nullptr);
    EXPECT_EQ(TUpgrade::FindUpgrade("HUT01C"), hutC);
}

// ---- Hover ----

TEST_F(buildings_model_hover, TransparentPixelsFallThrough) {
    // front: 20 x 20 at (0, 0), its left half transparent; back: 40 x 40 at (0, 0).
    TUpgradePtr front = Add("front", "hut", 1, 0);
    // Add sets no size, so the box for the mouse test is given by hand to match the picture.
    front->w = front->h = 20;
    front->Image = Picture(20, 20, 0xFF000000);
    // Alpha 100 rather than 0, to show that a faint pixel counts as clear too.
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 10; ++x) front->Image->frames[0]->WritePixel(x, y, 0x64FFFFFF);  // alpha 100
    // Added after front, so it is reached where front is clear or does not extend.
    TUpgradePtr back = Add("back", "tavern", 1, 0);
    back->w = back->h = 40;
    back->Image = Picture(40, 40, 0xFF000000);
    // The largest box of all, but of a kind that cannot be hovered, so it must not win at any
    // point.
    TUpgradePtr decal = Add("square", "center", 1, 0);
    decal->w = decal->h = 100;
    decal->Image = Picture(100, 100, 0xFF000000);

    // The far edges belong to the box: (20, 20) still hits front although its last pixel is 19,
    // (40, 40) still hits back, and (41, 41) hits nothing.
    struct {
        int mx, my;
        TUpgradePtr hovered;
    } cases[] = {{15, 5, front}, {5, 5, back}, {20, 20, front}, {30, 30, back}, {40, 40, back}, {41, 41, nullptr}};
    for (const auto& c : cases) {
        // Cleared before every row, because a miss would otherwise show the previous row's
        // building.
        gHoveredUpgrade = nullptr;
        TUpgrade::HoverUpgrade(c.mx, c.my);
        EXPECT_EQ(gHoveredUpgrade, c.hovered) << c.mx << "," << c.my;
        EXPECT_EQ(gHoverActive, c.hovered ? 1 : 0);
    }
    // Nothing found leaves the last hovered building for the glow to fade.
    TUpgrade::HoverUpgrade(15, 5);
    TUpgrade::HoverUpgrade(90, 90);
    EXPECT_EQ(gHoveredUpgrade, front);
    EXPECT_EQ(gHoverActive, 0);
    // The front picture counts where the main one is clear; outside it, clear.
    front->Over = Picture(8, 8, 0xFFFFFFFF);
    // With back hidden, a point where front is clear has nothing behind it to hit.
    back->Hide = 1;
    // The main picture is clear at (5, 5), but the 8 x 8 front picture is solid there. At (9, 15)
    // the main one is clear as well and the front picture does not reach.
    TUpgrade::HoverUpgrade(5, 5);
    EXPECT_EQ(gHoverActive, 1);
    TUpgrade::HoverUpgrade(9, 15);
    EXPECT_EQ(gHoverActive, 0);
}

// Five conditions switch hovering off. They are tried one at a time over a solid building, so each
// has to be enough alone.
TEST_F(buildings_model_hover, Suppressions) {
    TUpgradePtr hut = Add("hut", "hut", 1, 0);
    hut->w = hut->h = 10;
    hut->Image = Picture(10, 10, 0xFFFFFFFF);
    bool raid = false, creature = false, dialog = false, inputOff = false, scrolling = false;
    gUpgradeHooks.RaidRunning = [&] { return raid; };
    gUpgradeHooks.CreatureHovered = [&] { return creature; };
    gUpgradeHooks.BuildDialogShown = [&] { return dialog; };
    gUpgradeHooks.InputOff = [&] { return inputOff; };
    gUpgradeHooks.Scrolling = [&] { return scrolling; };
    // The hooks read these locals by reference, so setting one through its pointer changes the
    // hook's answer at once.
    bool* flags[] = {&raid, &creature, &dialog, &inputOff, &scrolling};
    for (bool* f : flags) {
        gHoveredUpgrade = nullptr;
        // Starts at 1, so the check shows that the call turned the hover off and did not merely
        // leave it off.
        gHoverActive = 1;
        *f = true;
        TUpgrade::HoverUpgrade(5, 5);
        EXPECT_EQ(gHoveredUpgrade, nullptr);
        EXPECT_EQ(gHoverActive, 0);
        *f = false;
    }
    // With all conditions off again the same point hits the hut, which shows that the misses above
    // came from the hooks.
    TUpgrade::HoverUpgrade(5, 5);
    EXPECT_EQ(gHoveredUpgrade, hut);
}
