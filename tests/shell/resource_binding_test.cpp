// Resource handles and the loading screen: the handles of the "Init" group
// bound from the real data set, the loading progress seen by the loading
// screen, and the clipped progress bar.
#include <set>
#include <vector>

#include "framework/core/main_loop.h"
#include "framework/resources/res_index.h"
#include "driver/fake_clock.h"
#include "framework/resources/res_manager.h"
#include "shell/app/resource_binding.h"
#include "shell/app/startup.h"
#include "support/data_set.h"
#include "support/test_env.h"
#include "support/test_screen.h"

namespace {

template <class T>
void ExpectNamedByRule(const std::vector<THandleBinding<T>>& table, std::set<std::string>& ids) {
    for (const auto& row : table) {
        EXPECT_EQ(HandleNameForId(row.id), row.name) << row.id;
        EXPECT_TRUE(ids.insert(row.id).second) << "bound twice: " << row.id;
    }
}

template <class T>
void ExpectAllBound(const std::vector<THandleBinding<T>>& table) {
    for (const auto& row : table) EXPECT_TRUE(*row.handle) << row.id << " is not in the Init group";
}

template <class T>
std::vector<std::shared_ptr<T>> Snapshot(const std::vector<THandleBinding<T>>& table) {
    std::vector<std::shared_ptr<T>> out;
    for (const auto& row : table) out.push_back(*row.handle);
    return out;
}

template <class T>
void ExpectUnchanged(const std::vector<THandleBinding<T>>& table, const std::vector<std::shared_ptr<T>>& before) {
    for (size_t i = 0; i < table.size(); ++i) EXPECT_EQ(*table[i].handle, before[i]) << table[i].id;
}

// A resource that loads nothing and notes the progress the manager had
// reached when it was loaded.
class TProgressProbe : public TRes {
public:
    TProgressProbe(std::vector<float>& seen, TFakeClock& clock, uint32_t takesMs)
        : seen_(seen), clock_(clock), takesMs_(takesMs) {}
    void Load() override {
        seen_.push_back(gResManager->LoadingPos);
        clock_.Advance(takesMs_);
    }

private:
    std::vector<float>& seen_;
    TFakeClock& clock_;
    uint32_t takesMs_;
};

}  // namespace

TEST(ResourceBinding, EveryHandleIsNamedByTheRuleAndBoundOnce) {
    std::set<std::string> ids;
    ExpectNamedByRule(InitImageHandles(), ids);
    ExpectNamedByRule(InitFontHandles(), ids);
    ExpectNamedByRule(InitEffectHandles(), ids);
    EXPECT_EQ(HandleNameForId("IMAGE_GUI_MESSAGE_BOX"), "gImageGuiMessageBox");
    EXPECT_EQ(HandleNameForId("EFFECT_SMOKE01_VILLAGE"), "gEffectSmoke01Village");
    EXPECT_EQ(HandleNameForId("SOUND_BT_CLICK"), "");
}

TEST(ResourceBinding, TheRealDataSetBindsEveryInitHandleAndTheyOutliveTheLoadingScreen) {
    if (!TDataSetScope::Available(LUMO_GAME_DIR)) GTEST_SKIP() << "no generated program folder";
    FrameworkInit();  // the font and effect loaders
    ASSERT_TRUE(OpenTestScreen());
    TDataSetScope data(LUMO_GAME_DIR);
    ASSERT_TRUE(data.Entered());
    LoadResourceDescriptions("res.xml");
    gResManager->LoadScope("Init");
    GetInitResources();
    ExpectAllBound(InitImageHandles());
    ExpectAllBound(InitFontHandles());
    ExpectAllBound(InitEffectHandles());

    const auto images = Snapshot(InitImageHandles());
    const auto fonts = Snapshot(InitFontHandles());
    const auto effects = Snapshot(InitEffectHandles());
    LoadGameResources();
    ExpectUnchanged(InitImageHandles(), images);
    ExpectUnchanged(InitFontHandles(), fonts);
    ExpectUnchanged(InitEffectHandles(), effects);
    EXPECT_TRUE(gResManager->GetImage("IMAGE_MAINMENU_LAYER"));
    ResetResourceBinding();
}

TEST(ResourceBinding, TheLoadingScreenSeesOneToHundredInOrderAndIsRemovedAfterwards) {
    ASSERT_TRUE(OpenTestScreen());
    TResManagerPtr saved = gResManager;
    // Each record takes `perRecordMs` to load. A still clock redraws the bar
    // only at each group's first and last record; at a display frame a record,
    // or slower, it is redrawn before every record.
    const struct {
        uint32_t perRecordMs;
        int frames;
    } clocks[] = {{0, 10}, {16, 100}, {40, 100}, {5, 31}};
    for (const auto& c : clocks) {
        SCOPED_TRACE(c.perRecordMs);
        TFakeClockScope clock;
        gResManager = std::make_shared<TResManager>();
        std::vector<float> seen;
        const std::pair<const char*, int> groups[] = {{"Menu", 10}, {"Map", 20}, {"Village", 30}, {"Village2", 20},
                                                      {"Music", 20}};
        // Registered out of loading order, with a group the loading screen leaves alone.
        for (int g = 4; g >= 0; --g)
            for (int i = 0; i < groups[g].second; ++i)
                gResManager->ResAddData("x", std::string(groups[g].first) + std::to_string(i),
                                        std::make_shared<TProgressProbe>(seen, *clock, c.perRecordMs),
                                        groups[g].first);
        gResManager->ResAddData("x", "comics0", std::make_shared<TProgressProbe>(seen, *clock, c.perRecordMs),
                                "Comics");

        int frames = 0;
        gLoopFrameObserver = [&frames](const char* loop) { frames += std::string(loop) == "loading"; };
        LoadGameResources();
        gLoopFrameObserver = nullptr;

        ASSERT_EQ(seen.size(), 100u);
        EXPECT_EQ(frames, c.frames);
        // Groups load in their fixed order, so the progress climbs by one per
        // resource whatever order the index registered them in.
        for (int i = 0; i < 100; ++i) EXPECT_NEAR(seen[i], i + 1, 1e-3) << "resource " << i;
        EXPECT_FALSE(gResManager->DrawLoading);
        EXPECT_EQ(gResManager->LoadingIntervalMs, 0);
    }
    gResManager = saved;
}

TEST(ResourceBinding, TheBarWidthIsClippedToTheBar) {
    const struct {
        float percent;
        int width;
    } cases[] = {{-5, 0}, {0, 0}, {0.4f, 0}, {50, 100}, {99.9f, 199}, {100, 200}, {100.0001f, 200}, {250, 200}};
    for (const auto& c : cases) EXPECT_EQ(LoadingBarWidth(c.percent, 200), c.width) << c.percent;
    EXPECT_EQ(LoadingBarWidth(50, 0), 0);
}

TEST(ResourceBinding, TheFullBarShowsNothingAtZeroAndAllOfItAtHundred) {
    ASSERT_TRUE(OpenTestScreen());
    // A red full bar over a blue empty one; the hint and text draw nothing.
    auto solid = [](int w, int h, uint32_t argb) {
        TImagePtr img = CreateImage(w, h);
        TPixmapPtr pix = LockImage(img);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) pix->Row(y)[x] = argb;
        UnlockImage(img);
        return img;
    };
    gImageLoadingEmpty = solid(406, 130, 0xFF0000FFu);
    gImageLoadingFull = solid(200, 20, 0xFFFF0000u);
    auto isRed = [](const TPixmapPtr& s, int x, int y) { return (s->ReadPixel(x, y) & 0xFFFFFFu) == 0xFF0000u; };

    const struct {
        float percent;
        bool firstRed, lastRed;
    } cases[] = {{0, false, false}, {50, true, false}, {100, true, true}};
    for (const auto& c : cases) {
        gLoopFrameObserver = [&](const char*) {
            TPixmapPtr s = GrabScreen();
            ASSERT_TRUE(s);
            EXPECT_EQ(isRed(s, 300, 305), c.firstRed) << c.percent;
            EXPECT_EQ(isRed(s, 499, 305), c.lastRed) << c.percent;
            EXPECT_FALSE(isRed(s, 500, 305)) << c.percent;
        };
        DrawLoadingScreen(c.percent);
    }
    gLoopFrameObserver = nullptr;
    ResetResourceBinding();
}
