// The whole village story in one run: visits 1 to 36 in order through the
// real screens, the levels between them won by the chain's hook (the stage's
// chest income paid, its last level completed), each visit played by the
// chain's script (tools/driver/village_chain.h). Every visit must reach PLAY
// (the last one the game-complete screen), and village input may never stay
// off for more than 60 s while nothing is under way. A picture of each visit
// goes to build/artefacts/chain/visit_NN.png, and one in the middle of each
// raid to visit_NN_raid.png.
//
// LUMO_CHAIN_LAST_VISIT=n stops after visit n (1..36).
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "driver/village_chain.h"
#include "framework/core/main_loop.h"
#include "platform/files.h"
#include "platform/graphics.h"
#include "puzzle/world/player.h"
#include "support/game_screens_fixture.h"
#include "support/test_env.h"
#include "village/screen/village_screen.h"

namespace {

// The whole story: visit 1 to the fireworks of visit 36.
constexpr int kLastVisitBuilt = 36;

int LastVisit() {
    if (const char* s = std::getenv("LUMO_CHAIN_LAST_VISIT")) {
        const int n = std::atoi(s);
        if (n >= 1 && n <= 36) return n;
    }
    return kLastVisitBuilt;
}

std::string Two(int n) { return (n < 10 ? "0" : "") + std::to_string(n); }

// Plays visits first..last in order; false when one of them did not end as it should.
void PlayVisits(TVillageChain& chain, int first, int last) {
    std::vector<std::string> notes;
    chain.onNote = [&](const std::string& s) { notes.push_back(s); };
    chain.onPicture = [](int visit, const std::string& moment) {
        SaveScreenPNG(ArtefactPath("chain/visit_" + Two(visit) + (moment.empty() ? "" : "_" + moment) + ".png"));
    };
    for (int visit = first; visit <= last; ++visit) {
        SCOPED_TRACE("visit " + std::to_string(visit));
        const TChainVisit r = chain.PlayVisit(visit);
        std::printf("visit %2d: %5.1f s of game time, %5d frames, money %5d, bought %zu, missed %zu, parasite clicks %d%s%s\n",
                    visit, r.gameMs / 1000.0, r.frames, gPlayer ? gPlayer->money : -1, r.bought.size(),
                    r.missed.size(), r.parasiteClicks, r.stuck.empty() ? "" : ", STUCK: ", r.stuck.c_str());
        std::fflush(stdout);
        EXPECT_LE(r.longestIdleInputOff, 60000);
        if (!r.stuck.empty() || !(visit == 36 ? r.gameComplete : r.reachedPlay)) {
            for (const std::string& n : notes) std::printf("  %s\n", n.c_str());
            ADD_FAILURE() << "visit " << visit << " did not reach " << (visit == 36 ? "the end" : "PLAY") << ": "
                          << r.stuck;
            return;
        }
        for (const std::string& m : r.missed) ADD_FAILURE() << "visit " << visit << " could not buy " << m;
        if (!r.missed.empty())
            for (const std::string& n : notes) std::printf("  %s\n", n.c_str());
        notes.clear();
        if (visit == 36) return;
        std::string error;
        ASSERT_TRUE(chain.WinStage(visit, error)) << error;
    }
}

class village_chain : public GameScreensTest {
protected:
    void SetUp() override {
        GameScreensTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        std::error_code ec;
        std::filesystem::create_directories(ArtefactPath("chain"), ec);
    }
};

TEST_F(village_chain, EveryVisitReachesPlayAndTheLastTheGameCompleteScreen) {
    TVillageChain chain;
    ASSERT_TRUE(chain.Begin());
    PlayVisits(chain, 1, LastVisit());
}

// Stretches of the story that start from a village prepared as the plan
// leaves it (earlier purchases built, their coins spent), each a new stage:
// the desert's last visits with the first raid, the snow village from the
// visit after the landing with the raids of 18 and 28, and the last visits
// with the finale and the game-complete screen. They stop short of the
// visits whose scenes this build does not play yet (11: the portal, 17: the
// flight, 33: the quake).
TEST_F(village_chain, StretchesFromAPreparedVillage) {
    const struct {
        int first, last;
    } stretches[] = {{12, 16}, {18, 32}, {34, 36}};
    for (const auto& s : stretches) {
        SCOPED_TRACE("from visit " + std::to_string(s.first));
        TVillageChain chain;
        ASSERT_TRUE(chain.BeginAt(s.first));
        PlayVisits(chain, s.first, s.last);
        if (HasFailure()) return;
        gVillage->SetHided(1);
    }
}

}  // namespace
