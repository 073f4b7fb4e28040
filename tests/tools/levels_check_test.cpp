// The data checker's level checks on small packs made for each case: a
// sound campaign start passes, each kind of damage is reported naming its
// level, and gaps and missing levels fail only once every level is required.
#include <string>
#include <vector>

#include "framework/resources/res_manager.h"
#include "levels_check.h"
#include "puzzle/level/level.h"
#include "puzzle/level/level_pack.h"
#include "support/program_folder.h"

namespace {

// Builds a description that passes the checks for level n unless the caller replaces a part. An
// empty params or images means the default, so a case changes one part and leaves the other sound.
// No closing </level> is written, which lets a case append a further tag to the result.
std::string Description(int n, const std::string& params = "", const std::string& images = "") {
    const std::string p = params.empty() ? "<params num=\"" + std::to_string(n) + "\" stage=\"1\" time=\"60000\" gentime=\"3000\" "
                                           "parazite=\"0\" gametype=\"1\" blocks=\"0\" water=\"0\" waterlevel=\"600\" "
                                           "tileset=\"desert\"/>"
                                         : params;
    // The default image names the file SetUp writes; a replacement takes the place of the whole
    // image part and brings its own line end.
    const std::string i =
        images.empty() ? "<image path=\"data/img/p.png\" x=\"1\" y=\"2\" scale=\"1\" alpha=\"1\" layer=\"0\"/>\n" : images;
    return "<level>\n" + p + "\n" + i;
}

// One static with its two ends and a radius is enough for a world that reads without a complaint.
const char* const kWorld = "<world gravity=\"100\">\n<static x1=\"1\" y1=\"2\" x2=\"3\" y2=\"4\" radius=\"8\"/>\n";
// The scale matters here: the damaged variant in the cases below differs by leaving it out.
const char* const kBlocks = "<blocks>\n<block class=\"1\" scale=\"0.55\">\n</block>\n";
// The length 10 has to be given, because a string built from the literal alone would stop at the
// first zero byte and hold just the 6 bytes of "path\r\n".
const std::string kEmptyPath("path\r\n\0\0\0\0", 10);

// Pack writes a level's members as loose files, packs them and removes them again; Check then runs
// the checker over the folder and collects its messages. A test needs only to name the members
// that differ from a sound level.
class LevelsCheck : public ::testing::Test {
protected:
    void SetUp() override {
        ResetLevelPacks();
        saved_ = gResManager;
        // A manager is made only if there is none, and TearDown puts the saved pointer back, even
        // a null one, so the tests after this see what was there before.
        if (!gResManager) gResManager = std::make_shared<TResManager>();
        // The content is no real picture, yet the sound levels must pass with it: the check is
        // about the file being there, not about its pixels.
        WriteTextFile("data/img/p.png", "picture");
    }
    void TearDown() override {
        ResetLevelPacks();
        gResManager = saved_;
    }
    // Level n's pack with the given members (suffix, text); a member given
    // as "-" is left out.
    void Pack(int n, std::vector<std::pair<std::string, std::string>> members) {
        // Cutting the 4 characters of ".lvl" turns data/levels/level002.lvl into the stem
        // data/levels/level002 that each member's name starts with.
        const std::string pack = LevelPackPath(n), base = pack.substr(0, pack.size() - 4);
        std::vector<std::pair<std::string, std::string>> all = {
            {".xml", Description(n)}, {"_world.xml", kWorld}, {"_blocks.xml", kBlocks}, {"_path.dat", kEmptyPath}};
        // A given text replaces the default with the same suffix. A suffix that is not among the
        // four defaults has no effect, so a mistyped one leaves the level sound.
        for (auto& [suffix, text] : all)
            for (const auto& [s, t] : members)
                if (s == suffix) text = t;
        for (const auto& [suffix, text] : all) {
            // A left-out member is neither written nor added, so the pack has no entry for it at
            // all.
            if (text == "-") continue;
            ASSERT_TRUE(WriteTextFile(base + suffix, text));
            TFile::AddFile(base + suffix);
        }
        // Pack gathers the files added so far, so each must be written and added before this call;
        // 0 means success.
        ASSERT_EQ(TFile::Pack(pack), 0);
        // Loose members must not stay behind, since they could stand in for what the pack lacks.
        // The loop also covers left-out members, for which there is no file to delete.
        for (const auto& m : all) DeleteFile(base + m.first);
    }
    // Returns the messages in the order they were reported. The number of levels goes to found
    // when the caller passes it; with every set, a campaign short of levels counts as a problem
    // too.
    std::vector<std::string> Check(bool every, int* found = nullptr) {
        std::vector<std::string> problems;
        const int n = CheckLevels(folder_.Path(), every, [&](const std::string& p) { problems.push_back(p); });
        if (found) *found = n;
        return problems;
    }
    static std::string Joined(const std::vector<std::string>& v) {
        std::string out;
        for (const auto& s : v) out += s + "\n";
        return out;
    }

    // As a member the folder exists before SetUp writes into it and is still there during
    // TearDown.
    TProgramFolder folder_;
    TResManagerPtr saved_;
};

TEST_F(LevelsCheck, SoundLevelsPassAndFewerThanTheCampaignFailOnlyWhenRequired) {
    Pack(1, {});
    // Level 2 takes other permitted values than the default: the next stage, a gentime of 0, game
    // type 2, and water switched on. A check that is too strict shows up here.
    Pack(2, {{".xml", Description(2, "<params num=\"2\" stage=\"2\" time=\"1\" gentime=\"0\" parazite=\"0\" gametype=\"2\" "
                                     "blocks=\"9\" water=\"1\" waterlevel=\"400\" tileset=\"desert\"/>")}});
    int found = 0;
    EXPECT_EQ(Check(false, &found), std::vector<std::string>{});
    EXPECT_EQ(found, 2);
    const auto required = Check(true);
    // The shortfall is one message for the whole campaign, not one for each of the 65 levels still
    // to come.
    ASSERT_EQ(required.size(), 1u) << Joined(required);
    EXPECT_NE(required[0].find("only 2 of 67 levels"), std::string::npos);
}

TEST_F(LevelsCheck, EachDamageIsReportedNamingItsLevel) {
    const std::string good = Description(2);
    // Makes a params line with one attribute changed or removed. Given gentime="fast" it swaps
    // gentime="3000" for that text; given waterlevel= with nothing behind it, it cuts the
    // attribute out.
    auto params = [](const std::string& changed) {
        std::string p = "<params num=\"2\" stage=\"1\" time=\"60000\" gentime=\"3000\" parazite=\"0\" gametype=\"1\" "
                        "blocks=\"0\" water=\"0\" waterlevel=\"600\" tileset=\"desert\"/>";
        const size_t eq = changed.find('=');
        // The space in front and the equals sign behind make the match exact: " time=" does not
        // hit gentime, and " water=" does not hit waterlevel.
        const std::string name = " " + changed.substr(0, eq + 1);
        const size_t at = p.find(name);
        // An unknown name returns the line unchanged, so the level stays sound and the case fails
        // for want of its message.
        if (at == std::string::npos) return p;
        // The inner find gives the opening quote and the outer one the closing quote, so the cut
        // below removes the attribute with its whole value.
        const size_t end = p.find('"', p.find('"', at) + 1);
        return p.substr(0, at) + (changed.size() > eq + 1 ? " " + changed : "") + p.substr(end + 1);
    };
    const struct {
        std::vector<std::pair<std::string, std::string>> members;
        std::string problem;
    } cases[] = {
        {{{".xml", "<level>\n<image path=\"data/img/p.png\"/>\n"}}, "<params> must be the first line after <level>"},
        {{{".xml", "<levels>\n"}}, "does not begin with <level>"},
        {{{".xml", Description(2, params("waterlevel="))}}, "params does not write waterlevel"},
        {{{".xml", Description(2, params("gentime=\"fast\""))}}, "gentime=\"fast\" is not a whole number"},
        {{{".xml", Description(2, params("time=\"0\""))}}, "time must be above 0, not 0"},
        {{{".xml", Description(2, params("num=\"3\""))}}, "num=\"3\" in the pack of level 2"},
        {{{".xml", Description(2, params("tileset=\"snow\""))}}, "tileset=\"snow\" where this level needs desert"},
        {{{".xml", Description(2, params("stage=\"3\""))}}, "stage 3 after stage 1"},
        {{{".xml", Description(2, "", "<image path=\"data/img/none.png\" x=\"1\" y=\"2\" scale=\"1\" alpha=\"1\" layer=\"0\"/>\n")}},
         "picture data/img/none.png is not in the program folder"},
        {{{".xml", Description(2, "", "<image path=\"../p.png\" x=\"1\" y=\"2\" scale=\"1\" alpha=\"1\" layer=\"0\"/>\n")}},
         "picture ../p.png is not a lower-case path under data/"},
        {{{".xml", Description(2, "", "<image path=\"data/img/p.png\" x=\"1\" y=\"2\" scale=\"1\" alpha=\"1\"/>\n")}},
         "an image does not write layer"},
        {{{".xml", good + "<imge path=\"data/img/p.png\"/>\n"}}, "<imge> ends the description"},
        {{{"_world.xml", "-"}}, "no member data/levels/level002_world.xml"},
        {{{"_path.dat", "-"}}, "no member data/levels/level002_path.dat"},
        {{{"_world.xml", "<scene>\n"}}, "the world does not read"},
        {{{"_blocks.xml", "<blocks>\n<block class=\"1\">\n"}}, "no usable scale"},
    };
    for (const auto& c : cases) {
        // Each case writes the same two pack files anew, so what was read from the previous ones
        // has to be forgotten first.
        ResetLevelPacks();
        // A sound level 1 keeps level 2 from lying past a gap and gives the stage check something
        // to compare with: stage 3 is wrong because level 1 has stage 1.
        Pack(1, {});
        Pack(2, c.members);
        const auto problems = Check(false);
        const std::string all = Joined(problems);
        // The message is looked for anywhere in the output, since one damage may lead to further
        // reports.
        EXPECT_NE(all.find(c.problem), std::string::npos) << c.problem << "\n" << all;
        // Each report must begin with level 2's name and pack, so none may blame the sound level
        // 1.
        for (const auto& p : problems) EXPECT_EQ(p.rfind("level 2 (data/levels/level002.lvl): ", 0), 0u) << p;
    }
}

TEST_F(LevelsCheck, GapsAreCheckedAndFailOnlyWhenEveryLevelIsRequired) {
    Pack(1, {});
    // Level 2 is missing on purpose, and the time of 0 gives level 3 a fault that shows whether it
    // was looked at.
    Pack(3, {{".xml", Description(3, "<params num=\"3\" stage=\"1\" time=\"0\" gentime=\"0\" parazite=\"0\" gametype=\"1\" "
                                     "blocks=\"0\" water=\"0\" waterlevel=\"600\" tileset=\"desert\"/>")}});
    int found = 0;
    const auto open = Check(false, &found);
    // The count stops at the gap, so level 3 adds nothing to it.
    EXPECT_EQ(found, 1);
    ASSERT_EQ(open.size(), 1u) << Joined(open);
    EXPECT_NE(open[0].find("level 3 (data/levels/level003.lvl): time must be above 0"), std::string::npos)
        << "a pack past the gap is checked all the same";
    // With every level required the gap itself is reported, along with the shortfall, which again
    // counts just level 1.
    const std::string required = Joined(Check(true));
    EXPECT_NE(required.find("from level 3 on lie past the gap at level 2"), std::string::npos) << required;
    EXPECT_NE(required.find("only 1 of 67 levels"), std::string::npos) << required;

    Pack(1, {{".xml", Description(1, "<params num=\"1\" stage=\"2\" time=\"1\" gentime=\"0\" parazite=\"0\" gametype=\"1\" "
                                     "blocks=\"0\" water=\"0\" waterlevel=\"600\" tileset=\"desert\"/>")}});
    // Level 3 is still there with its own fault, so the text is searched instead of expecting a
    // single message.
    EXPECT_NE(Joined(Check(false)).find("stage 2 in level 1: stages start at 1"), std::string::npos);
}

}  // namespace
