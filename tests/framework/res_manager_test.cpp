// The resource manager: scopes, look-ups, duplicates, progress and failures.
#include <map>

#include "framework/resources/archive.h"
#include "framework/text/bmfont.h"
#include "framework/text/log.h"
#include "framework/resources/res_manager.h"
#include "platform/files.h"
#include "platform/random.h"
#include "support/test_env.h"

namespace {

// Replaces the loader of one kind for a test's lifetime.
class TLoaderSwap {
public:
    // saved_ is filled in the initialiser list, before the body installs the new loader; read any
    // later, it would hold the replacement. Loaders are set by free functions, not on a manager,
    // so a swap would outlast the test's rm_ if it were not undone.
    TLoaderSwap(const std::string& kind, TResLoader loader) : kind_(kind), saved_(GetResLoader(kind)) {
        SetResLoader(kind, std::move(loader));
    }
    // Many swapped-in lambdas refer to locals of the test. Declaring the swap after those locals
    // makes it end first, so no loader is left pointing at dead variables.
    ~TLoaderSwap() { SetResLoader(kind_, saved_); }

private:
    std::string kind_;
    TResLoader saved_;
};

// A file that can't be opened gives an empty string, so a search for expected text fails as a
// normal check.
std::string ReadText(const std::string& path) {
    TStreamPtr s = ReadStream(path);
    if (!s) return {};
    auto bytes = ReadAllBytes(*s);
    return {bytes.begin(), bytes.end()};
}

class ResManagerTest : public ::testing::Test {
protected:
    // These tests use their own rm_ and leave gResManager alone. The random source is seeded for
    // each test because GetMusic picks at random among loaded duplicates.
    void SetUp() override {
        previous_ = CurrentDir();
        ASSERT_TRUE(ChangeDir(dir_.Path()));
        ResetPakDirectory();
        rm_ = std::make_shared<TResManager>();
        SeedTestRandom();
    }
    void TearDown() override {
        // Also closes the log of a test that stopped early at an ASSERT; tests that reach their
        // end have closed it already.
        LogClose();
        ResetPakDirectory();
        ChangeDir(previous_);
    }

    TTempDir dir_;
    std::string previous_;
    std::shared_ptr<TResManager> rm_;
};

TEST_F(ResManagerTest, ScopesLoadAndUnloadTogetherAndProgressCountsEveryRecord) {
    // Five scopes of 10, 20, 30, 20 and 20 records, interleaved with records
    // of a scope that is not part of the run.
    const std::pair<const char*, int> scopes[] = {{"Menu", 10}, {"Map", 20}, {"Village", 30}, {"Village2", 20},
                                                  {"Music", 20}};
    for (const auto& [scope, n] : scopes)
        for (int i = 0; i < n; ++i) {
            rm_->ResLoadMusic("data/music/" + std::to_string(i) + ".ogg", std::string("MUSIC_") + scope + "_" + std::to_string(i),
                              scope);
            // A hundred records under one id are all kept, because none of them is loaded when the
            // next is registered.
            rm_->ResLoadMusic("data/other.ogg", "MUSIC_OTHER", "Comics");
        }

    std::vector<float> seen;
    std::vector<int> loadedBefore;
    // Called before each record is loaded, so the number of loaded records seen here is one less
    // than the position being shown.
    rm_->DrawLoading = [&](float pos) {
        seen.push_back(pos);
        int loaded = 0;
        for (const auto& r : rm_->Resources) loaded += r->Loaded();
        loadedBefore.push_back(loaded);
        return 0;
    };
    // The total must be complete before the first load: reset, add every scope, then load. The
    // sizes add up to 10+20+30+20+20 = 100, so each record moves the bar by exactly 1. "Village"
    // must not match "Village2" too, or the total would be 120.
    rm_->ResetLoadingPanel();
    for (const auto& s : scopes) rm_->LoadingPanelAddScope(s.first);
    EXPECT_EQ(rm_->LoadingMax, 100);
    // "Map" is asked for as "MAP" to show that scope names ignore case.
    for (const auto& s : scopes) rm_->LoadScope(LowerCase(s.first) == "map" ? "MAP" : s.first);

    ASSERT_EQ(seen.size(), 100u);
    for (int i = 0; i < 100; ++i) {
        EXPECT_FLOAT_EQ(seen[i], static_cast<float>(i + 1)) << i;
        EXPECT_EQ(loadedBefore[i], i) << "each value comes before the record it counts";
    }
    EXPECT_EQ(rm_->GetMusic("music_village_7"), "data/music/7.ogg");
    EXPECT_EQ(rm_->GetMusic("MUSIC_OTHER"), "");  // Comics was not loaded

    // Two ids far apart in the 30 records are checked, so an unload that stopped after the first
    // ones would show. MUSIC_MAP_7 names the same file as MUSIC_VILLAGE_7 but belongs to another
    // scope and stays.
    rm_->UnLoadScope("village");
    EXPECT_EQ(rm_->GetMusic("MUSIC_VILLAGE_7"), "");
    EXPECT_EQ(rm_->GetMusic("MUSIC_VILLAGE_27"), "");
    EXPECT_EQ(rm_->GetMusic("MUSIC_MAP_7"), "data/music/7.ogg");
}

TEST_F(ResManagerTest, EmptyScopeOnlyLogsAndNoTotalKeepsPositionStill) {
    TTempDir logDir;
    LogOpen(logDir.Path());
    int calls = 0;
    // A scope without records must not call this at all; the checks on the log below show that
    // both calls still write their line.
    rm_->DrawLoading = [&](float) { return ++calls; };
    rm_->ResLoadMusic("a.ogg", "MUSIC_A", "Init");
    rm_->LoadScope("Nothing");
    rm_->UnLoadScope("Nothing");
    EXPECT_EQ(calls, 0);

    // Loaded without a run (as the start-up loads "Init"): the position stays 0.
    std::vector<float> seen;
    rm_->DrawLoading = [&](float p) {
        seen.push_back(p);
        return 0;
    };
    rm_->LoadScope("Init");
    // One record gives one call. No scope was added to the panel, so there is no total to divide
    // by and the position is 0.
    EXPECT_EQ(seen, std::vector<float>{0.0f});
    LogClose();
    const std::string log = ReadText(logDir.File("log.xml"));
    // The log is XML, so quotes are escaped. Loading writes the scope name in lower case, while
    // unloading writes it as the caller gave it.
    EXPECT_NE(log.find("load scope  &quot;nothing&quot; finished. "), std::string::npos) << log;
    EXPECT_NE(log.find("unload scope  &quot;Nothing&quot; finished. "), std::string::npos) << log;
    EXPECT_NE(log.find("load scope  &quot;init&quot; finished. "), std::string::npos) << log;
}

TEST_F(ResManagerTest, IdsIgnoreCaseAndKindsDoNotMix) {
    auto font = std::make_shared<TBMFont>();
    // The stub hands out one known font without reading a file, so look-ups can be compared by
    // pointer.
    TLoaderSwap fonts("bmfont", [&](TRes&) { return TResObject(font); });
    rm_->ResLoadMusic("data/Music/Menu.ogg", "MUSIC_Menu", "INIT");
    rm_->ResLoadImageFont("data/fonts/main.fnt", "FONT_MAIN", "Init", 14);
    rm_->LoadScope("init");

    // Music resolves to its file path, not to a decoded object, and the path comes back in lower
    // case: data/Music/Menu.ogg gives data/music/menu.ogg.
    EXPECT_EQ(rm_->GetMusic("music_menu"), "data/music/menu.ogg");
    EXPECT_EQ(rm_->GetMusic("MUSIC_MENU"), "data/music/menu.ogg");
    EXPECT_EQ(rm_->GetBMFont("font_main"), font);
    EXPECT_EQ(rm_->GetBMFont("Font_Main"), font);
    EXPECT_EQ(rm_->GetRes("FONT_MAIN")->Size, 14);
    // A look-up of another kind gives null.
    EXPECT_FALSE(rm_->GetImage("FONT_MAIN"));
    EXPECT_FALSE(rm_->GetSound("MUSIC_MENU"));
    EXPECT_FALSE(rm_->GetEffect("FONT_MAIN"));
    // GetMusic returns a string, so its answer for a wrong kind is empty rather than null.
    EXPECT_EQ(rm_->GetMusic("FONT_MAIN"), "");
}

TEST_F(ResManagerTest, MissingIdGivesNullAndSaysNotFound) {
    rm_->ResLoadMusic("a.ogg", "MUSIC_A", "Init");  // registered, never loaded
    // A record registered but not loaded is treated like an unknown id, and the message shows the
    // id in lower case whatever case was asked for.
    struct {
        std::function<bool()> lookup;
        const char* printed;
    } cases[] = {
        {[&] { return !rm_->GetData("IMAGE_NOWHERE"); }, "Not found image_nowhere\n"},
        {[&] { return !rm_->GetImage("Image_Nowhere"); }, "Not found image_nowhere\n"},
        {[&] { return !rm_->GetRes("IMAGE_NOWHERE"); }, "Not found image_nowhere\n"},
        {[&] { return rm_->GetMusic("MUSIC_A").empty(); }, "Not found music_a\n"},
        {[&] { return !rm_->GetRes("MUSIC_A"); }, "Not found music_a\n"},
    };
    for (const auto& c : cases) {
        testing::internal::CaptureStdout();
        const bool null = c.lookup();
        EXPECT_TRUE(null);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), c.printed);
    }
}

TEST_F(ResManagerTest, DuplicateIdsPickAmongTheLoadedOnes) {
    // All three are registered before any is loaded; after a load, the same id would be refused.
    rm_->ResLoadMusic("one.ogg", "MUSIC_X", "Menu");
    rm_->ResLoadMusic("two.ogg", "music_x", "Map");
    rm_->ResLoadMusic("three.ogg", "Music_X", "Map");
    rm_->LoadScope("Menu");
    rm_->LoadScope("Map");
    std::map<std::string, int> counts;
    // Three equal choices over 300 picks give about 100 each, so the bound of 50 leaves wide room
    // for chance while still catching a lopsided pick.
    for (int i = 0; i < 300; ++i) ++counts[rm_->GetMusic("MUSIC_X")];
    EXPECT_EQ(counts.size(), 3u);
    for (const auto& [path, n] : counts) EXPECT_GT(n, 50) << path;
    EXPECT_EQ(rm_->GetRes("MUSIC_X")->FileName, "one.ogg");  // the first loaded record

    rm_->UnLoadScope("Map");
    for (int i = 0; i < 20; ++i) EXPECT_EQ(rm_->GetMusic("MUSIC_X"), "one.ogg");
    // With only Map loaded, one.ogg is still first in the list but must be passed over, both by
    // the random pick and by GetRes, which then gives two.ogg.
    rm_->UnLoadScope("Menu");
    rm_->LoadScope("Map");
    counts.clear();
    for (int i = 0; i < 100; ++i) ++counts[rm_->GetMusic("MUSIC_X")];
    EXPECT_EQ(counts.size(), 2u);
    EXPECT_EQ(counts.count("one.ogg"), 0u);
    EXPECT_EQ(rm_->GetRes("MUSIC_X")->FileName, "two.ogg");

    // A registration under an id that is loaded is dropped.
    rm_->ResLoadMusic("four.ogg", "MUSIC_X", "Menu");
    // The new record names Menu, which is unloaded at this point, yet it is refused: the test is
    // on the id, not on the scope.
    EXPECT_EQ(rm_->Resources.Count(), 3u);
}

TEST_F(ResManagerTest, MissingFileIsReportedAndTheRestLoads) {
    TTempDir logDir;
    LogOpen(logDir.Path());
    std::vector<std::string> asked;
    auto font = std::make_shared<TBMFont>();
    // An empty object is one way for a loader to fail; the effect loader below shows the other, an
    // exception. Neither may stop the records after it.
    TLoaderSwap fonts("bmfont", [&](TRes& r) {
        asked.push_back(r.FileName);
        return r.FileName == "data/fonts/gone.fnt" ? TResObject() : TResObject(font);
    });
    TLoaderSwap effects("effect", [](TRes&) -> TResObject { throw TStreamError("data ends early"); });
    rm_->ResLoadImageFont("data/fonts/gone.fnt", "FONT_GONE", "Init", 12);
    rm_->ResLoadImageFont("data/fonts/here.fnt", "FONT_HERE", "Init", 12);
    rm_->ResLoadEffect("data/effects/broken.xml", "EFFECT_BROKEN", "Init");
    // The image kind keeps its real loader, which fails because the file does not exist in the
    // temporary folder.
    rm_->ResLoadImage("data/gfx/missing.png", "IMAGE_MISSING", "Init", 0, 0, 0, "data/gfx/0", 0);

    testing::internal::CaptureStderr();
    rm_->LoadScope("Init");
    const std::string messages = testing::internal::GetCapturedStderr();
    LogClose();

    // Each font is asked for once, in order of registration, with the second still tried after the
    // first failed.
    EXPECT_EQ(asked, (std::vector<std::string>{"data/fonts/gone.fnt", "data/fonts/here.fnt"}));
    EXPECT_EQ(rm_->GetBMFont("FONT_HERE"), font);
    EXPECT_FALSE(rm_->GetBMFont("FONT_GONE"));
    EXPECT_FALSE(rm_->GetEffect("EFFECT_BROKEN"));
    EXPECT_FALSE(rm_->GetImage("IMAGE_MISSING"));
    // The headless system message goes to stderr; the log holds an error.
    const std::string log = ReadText(logDir.File("log.xml"));
    // Every failure is reported in both places with the same "not found" text, even the effect
    // whose loader threw a different message.
    for (const char* file : {"data/fonts/gone.fnt", "data/effects/broken.xml", "data/gfx/missing.png"}) {
        const std::string text = std::string(file) + " not found";
        EXPECT_NE(messages.find(text), std::string::npos) << text << "\n" << messages;
        EXPECT_NE(log.find("<error>" + text + "</error>"), std::string::npos) << text << "\n" << log;
    }
    EXPECT_EQ(log.find("here.fnt not found"), std::string::npos);
}

TEST_F(ResManagerTest, KindWithoutALoaderFailsLikeAMissingFile) {
    // An empty loader takes the place of the real one; the swap puts that one back when the test
    // ends.
    TLoaderSwap none("effect", nullptr);
    rm_->ResLoadEffect("data/effects/smoke.xml", "EFFECT_SMOKE", "Init");
    testing::internal::CaptureStderr();
    rm_->LoadScope("Init");
    EXPECT_NE(testing::internal::GetCapturedStderr().find("data/effects/smoke.xml not found"), std::string::npos);
    EXPECT_FALSE(rm_->GetEffect("EFFECT_SMOKE"));
}

TEST_F(ResManagerTest, ImagesReloadOnEveryLoadButSoundsAndMusicDoNot) {
    OpenManualAudio();  // sounds are only decoded while audio works
    std::map<std::string, int> loads;
    // Counts by the record's kind, so one lambda serves both picture kinds. Each call makes a new
    // image, which lets a reload be seen as a changed pointer.
    auto counting = [&](TRes& r) {
        ++loads[r.Kind()];
        return TResObject(std::make_shared<TImage>());
    };
    TLoaderSwap images("image", counting);
    TLoaderSwap strips("animimage", counting);
    TLoaderSwap sounds("sound", [&](TRes& r) {
        ++loads[r.Kind()];
        return TResObject(std::make_shared<std::string>("a sound"));
    });
    rm_->ResLoadImage("a.png", "IMAGE_A", "Init", 0, 3, 4, "0", 0);
    rm_->ResLoadAnimImage("b.png", "IMAGE_B", 2, 2, 3, -1, 0, "Init", 0, 0, 0);
    rm_->ResLoadSound("c.wav", "SOUND_C", 0, "Init");
    rm_->ResLoadMusic("d.ogg", "MUSIC_D", "Init");
    rm_->LoadScope("Init");
    // Holding the first image keeps its memory in use, so the reloaded one can't get the same
    // address and pass for it.
    TImagePtr first = rm_->GetImage("IMAGE_A");
    auto strip = std::dynamic_pointer_cast<TResAnimImage>(rm_->GetRes("IMAGE_B"));
    ASSERT_TRUE(strip);
    // Set by hand in place of a mirrored copy, to see that the reload clears it.
    strip->MirrorImage = std::make_shared<TImage>();
    rm_->LoadScope("Init");
    EXPECT_EQ(loads["image"], 2);
    EXPECT_EQ(loads["animimage"], 2);
    // The second load skipped the sound because it was already loaded. After the unload below it
    // is decoded again, making 2.
    EXPECT_EQ(loads["sound"], 1);
    EXPECT_NE(rm_->GetImage("IMAGE_A"), first);
    // A mirrored strip made from the old strip does not outlive it.
    EXPECT_FALSE(strip->MirrorImage);
    rm_->UnLoadScope("Init");
    EXPECT_FALSE(strip->Loaded());
    rm_->LoadScope("Init");
    EXPECT_EQ(loads["sound"], 2);
    // The next test requires audio to be off, so it must not be left open.
    CloseAudio();
}

TEST_F(ResManagerTest, WithoutAudioSoundsAreNeitherDecodedNorReportedMissing) {
    ASSERT_FALSE(AudioEnabled());
    int loads = 0;
    // If this were called, its null result would be reported as a missing file; the silence on
    // stderr and the zero count both show that the loader is skipped.
    TLoaderSwap sounds("sound", [&](TRes&) {
        ++loads;
        return TResObject(nullptr);
    });
    rm_->ResLoadSound("missing.wav", "SOUND_MISSING", 0, "Init");
    testing::internal::CaptureStderr();
    rm_->LoadScope("Init");
    EXPECT_EQ(testing::internal::GetCapturedStderr().find("not found"), std::string::npos);
    EXPECT_EQ(loads, 0);
    // The record stays registered but unloaded, so the look-up gives null.
    EXPECT_FALSE(rm_->GetSound("SOUND_MISSING"));
}

}  // namespace
