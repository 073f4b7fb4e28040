// The generated program folder: complete, checked, small enough, and the
// checker names what is missing.
#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "framework/core/screen_size.h"
#include "framework/text/xml.h"
#include "manifest/manifest.h"
#include "platform/pixmap.h"
#include "support/test_env.h"

namespace {

const std::string kCheck = std::string(LUMO_TOOLS_DIR) + "/datacheck/lumo-datacheck";
// The checker takes a program folder and a source folder; it looks in the second for the ids the
// code asks for.
const std::string kSrc = std::string(LUMO_FIXTURES) + "/../../src";

bool Exists(const std::string& p) {
    struct stat st;
    return stat(p.c_str(), &st) == 0;
}

// Runs a command; returns its exit code and puts its output in `out`.
int Shell(const std::string& cmd, std::string& out) {
    // Cleared first, so a command that cannot be started does not leave the output of an earlier
    // call behind.
    out.clear();
    FILE* f = popen((cmd + " 2>&1").c_str(), "r");
    if (!f) return -1;
    char buf[512];
    while (fgets(buf, sizeof buf, f)) out += buf;
    int rc = pclose(f);
    // A command ended by a signal has no exit code and gives -1, which matches neither the 0 nor
    // the 1 the tests expect.
    return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
}

long long FolderBytes(const std::string& dir) {
    std::string out;
    // du prints the total in bytes, a tab and the folder's name; cut keeps the number alone.
    Shell("du -sb '" + dir + "' | cut -f1", out);
    return std::atoll(out.c_str());
}

class DataGenTest : public ::testing::Test {
protected:
    // A skip raised in SetUp also keeps the test's body from running, so the tests below may take
    // res.xml as present.
    void SetUp() override {
        if (!Exists(kGameDir + "/res.xml")) GTEST_SKIP() << "no generated program folder at " << kGameDir;
    }
};

TEST_F(DataGenTest, IndexParsesAndEveryListedFileExists) {
    nxXMLnodePtr root = XMLLoad(kGameDir + "/res.xml");
    ASSERT_TRUE(root);
    std::set<std::string> groups;
    int entries = 0;
    // The index has two levels: groups with an id, and in them the entries with their paths.
    for (nxXMLnodePtr g = root->firstchild; g; g = g->NextNode) {
        groups.insert(XMLGetAttr(g, "id", ""));
        for (nxXMLnodePtr e = g->firstchild; e; e = e->NextNode) {
            std::string path = XMLGetAttr(e, "path", "");
            // A setdefaults element is no file of its own, so it is passed over before the
            // counting and the checks.
            if (e->Tag == "setdefaults") continue;
            ++entries;
            EXPECT_TRUE(Exists(kGameDir + "/" + path)) << XMLGetAttr(e, "id", "") << " -> " << path;
            // The path is compared with its own lower-case copy. The cast to unsigned char is
            // needed because tolower is undefined for negative values other than EOF.
            EXPECT_EQ(path, [&] {
                std::string l = path;
                for (char& c : l) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
                return l;
            }()) << "paths are lower-case";
        }
    }
    // The loops above would pass on an index with no entries at all; this bound and the group
    // names below rule that out.
    EXPECT_GT(entries, 300);
    for (const char* g : {"Init", "Menu", "Map", "Village", "Village2", "Music", "Comics"}) EXPECT_TRUE(groups.count(g)) << g;
    EXPECT_TRUE(Exists(kGameDir + "/screenbranding/config.xml"));
    EXPECT_TRUE(Exists(kGameDir + "/log.xsl"));
    EXPECT_TRUE(Exists(kGameDir + "/lumo.png"));
}

TEST_F(DataGenTest, IndexIsPlainAsciiWithQuotedValues) {
    std::ifstream in(kGameDir + "/res.xml", std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Line feeds and bytes 32 to 126 pass; a tab, a carriage return or a UTF-8 byte stops the test
    // at once with its number.
    for (unsigned char c : text) ASSERT_TRUE(c == '\n' || (c >= 32 && c < 127)) << "byte " << int(c);
    EXPECT_EQ(text.find('&'), std::string::npos);
    EXPECT_EQ(text.find('\''), std::string::npos);
    // Finds a space on either side of an equals sign, in values as well as between a name and its
    // value.
    EXPECT_FALSE(std::regex_search(text, std::regex(" =|= ")));
}

TEST_F(DataGenTest, PicturesOpenedByNameLoadWithTheirSizes) {
    for (int level = 1; level <= LevelCount(); ++level) {
        std::string name = LevelThumbnail(level);
        TPixmapPtr p = LoadPixmap(kGameDir + "/" + name);
        ASSERT_TRUE(p) << name;
        EXPECT_EQ(p->Width(), 160) << name;  // the size of the locked picture drawn in its place
        EXPECT_EQ(p->Height(), 160) << name;
    }
    TPixmapPtr done = LoadPixmap(kGameDir + "/data/img/game/gamecomplete.jpg");
    ASSERT_TRUE(done);
    EXPECT_EQ(done->Width(), kScreenW);
    EXPECT_EQ(done->Height(), kScreenH);
}

// Walkable iff the pixel is not 0 and its r + g + b is over 60.
bool Walkable(const TPixmapPtr& p, int x, int y) {
    uint32_t c = p->ReadPixel(x, y) & 0xFFFFFF;
    // Near-black counts as blocked: 0x141414 sums to 60 and is not walkable, 0x151414 sums to 61
    // and is.
    return c != 0 && ((c >> 16) & 255) + ((c >> 8) & 255) + (c & 255) > 60;
}

TEST_F(DataGenTest, WalkabilityMapsLetVillagersReachTheirPlaces) {
    TPixmapPtr desert = LoadPixmap(kGameDir + "/data/img/villages/desert/walkability.jpg");
    TPixmapPtr snow = LoadPixmap(kGameDir + "/data/img/villages/snow/walkability.jpg");
    ASSERT_TRUE(desert);
    ASSERT_TRUE(snow);
    // Map column = village x + 374, so 2100 columns reach from village x -374 to 1725.
    EXPECT_GE(snow->Width(), 2100);  // the snow map starts at village x -374
    // The cave mouths, where guides appear and walk to, the stage-11 walk.
    for (auto [x, y] : {std::pair{255, 115}, {275, 126}, {425, 365}, {245, 140}, {450, 350}, {190, 250}, {445, 555},
                        {468, 535}})
        EXPECT_TRUE(Walkable(desert, x, y)) << "desert " << x << "," << y;
    // Village x -270 is read at map column 104; the uncorrected value would lie outside the
    // picture.
    for (auto [x, y] : {std::pair{290, 180}, {-270, 330}}) EXPECT_TRUE(Walkable(snow, x + 374, y)) << "snow " << x;
    // The sky is not.
    EXPECT_FALSE(Walkable(desert, 400, 20));
    EXPECT_FALSE(Walkable(snow, 400 + 374, 20));
}

// One village's background pieces, each with the village x of its left edge.
struct TBackPiece {
    TPixmapPtr pixels;
    int left;
};

uint32_t Alpha(uint32_t argb) { return argb >> 24; }
// Weights of 3, 6 and 1 tenths in whole numbers, so white gives 255 and black 0.
int Luma(uint32_t argb) { return (3 * ((argb >> 16) & 255) + 6 * ((argb >> 8) & 255) + (argb & 255)) / 10; }

// The background pixel at village (x, y); false when no piece covers it.
bool BackAt(const std::vector<TBackPiece>& pieces, int x, int y, uint32_t& argb) {
    // The first piece that spans x answers, so the list's order decides where pieces overlap. Only
    // x is tested: y must lie within the piece's height. On false, argb keeps its old value.
    for (const TBackPiece& p : pieces)
        if (x >= p.left && x < p.left + p.pixels->Width()) {
            argb = p.pixels->ReadPixel(x - p.left, y);
            return true;
        }
    return false;
}

// The backgrounds leave the sky clear for the sky, stars and far clouds the
// screen draws first, and are solid wherever the walkability map lets
// villagers stand, with the cliffs' foot on the map's ground line: huts
// never float in the sky and cloud shadows fall on ground.
TEST_F(DataGenTest, VillageBackgroundsHaveClearSkyAndGroundWhereVillagersWalk) {
    const std::string dir = kGameDir + "/data/img/villages/";
    // A left edge is the x a piece is hung at less its handle: 259 - 560 puts the desert picture's
    // edge at village x -301, and 191 - 790 puts the left snow piece's at -599. mapOffset is the
    // map column of village x 0.
    struct {
        const char* name;
        std::vector<std::pair<const char*, int>> files;  // file, village x of its left edge
        int mapOffset;
    } villages[] = {
        {"desert", {{"desert/village_back.png", 259 - 560}}, 0},
        {"snow", {{"snow/snow_back_left.png", 191 - 790}, {"snow/snow_back_middle.png", 849},
                  {"snow/snow_back_right.png", 1733}}, 374},
    };
    for (const auto& v : villages) {
        SCOPED_TRACE(v.name);
        std::vector<TBackPiece> pieces;
        for (const auto& [file, left] : v.files) {
            pieces.push_back({LoadPixmap(dir + file), left});
            ASSERT_TRUE(pieces.back().pixels) << file;
        }
        TPixmapPtr map = LoadPixmap(dir + v.name + "/walkability.jpg");
        ASSERT_TRUE(map);
        int clouded = 0, holes = 0, columns = 0, edged = 0;
        // Any pixel that is not wholly transparent in the top 15 rows counts, sampled in every
        // third column.
        for (const TBackPiece& p : pieces)
            for (int x = 0; x < p.pixels->Width(); x += 3)
                for (int y = 0; y < 15; ++y) clouded += Alpha(p.pixels->ReadPixel(x, y)) != 0;
        for (int mx = 0; mx < map->Width(); mx += 4) {
            const int x = mx - v.mapOffset;
            int ground = -1;
            uint32_t c = 0;
            // Going down the column, the first walkable row that a piece covers becomes the ground
            // line, while every such row is tested for a hole. Even a half-transparent pixel is
            // one, since alpha must be 255.
            for (int y = 0; y < map->Height(); y += 2)
                if (Walkable(map, mx, y) && BackAt(pieces, x, y, c)) {
                    holes += Alpha(c) != 255;
                    if (ground < 0) ground = y;
                }
            // This also drops columns where no ground was found (-1), and it keeps the rows read
            // above the line, up to ground - 12, inside the picture.
            if (ground < 40 || ground > 140) continue;  // no cliffs above: the gorge, the river
            ++columns;
            int above = 0, below = 0;
            // Ten rows on each side are summed, leaving out the line itself and the two rows next
            // to it, as the line is only found to within the step of 2.
            for (int d = 3; d <= 12; ++d) {
                BackAt(pieces, x, ground - d, c);
                above += Luma(c);
                BackAt(pieces, x, ground + d, c);
                below += Luma(c);
            }
            // The ground must be lighter than the cliff by more than 25 on average: sums of 800
            // above and 1100 below differ by 300, over the 250 needed.
            edged += below - above > 10 * 25;
        }
        EXPECT_EQ(clouded, 0) << "pixels not clear in the sky band";
        EXPECT_EQ(holes, 0) << "walkable places without ground under them";
        // Enough columns must have been compared for the share below to mean something; of 201
        // columns, at least 181 must show the edge.
        EXPECT_GT(columns, 200);
        EXPECT_GT(edged, columns * 9 / 10) << "the cliffs' foot is off the map's ground line";
    }
}

TEST_F(DataGenTest, CheckerNamesAVillageBackgroundThatLeavesSkyBare) {
    if (!Exists(kCheck)) GTEST_SKIP() << "no data checker built";
    TTempDir tmp;
    std::string out, copy = tmp.Path() + "/game";
    ASSERT_EQ(Shell("cp -r '" + kGameDir + "' '" + copy + "'", out), 0) << out;
    // Hung from its left edge at village x 259, it leaves x < 259 uncovered.
    ASSERT_EQ(Shell("sed -i '/IMAGE_VILLAGE_BACK/s/handlex=\"560\"/handlex=\"0\"/' '" + copy + "/res.xml'", out), 0);
    // sed also succeeds when its pattern matches nothing. Should the index line change its form,
    // the copy stays whole and it is this exit code that fails.
    EXPECT_EQ(Shell("'" + kCheck + "' '" + copy + "' '" + kSrc + "'", out), 1);
    EXPECT_NE(out.find("IMAGE_VILLAGE_BACK"), std::string::npos) << out;
}

// The snow village's pieces are cut from one panorama: each ends where the
// next begins, with no seam.
TEST_F(DataGenTest, SnowBackgroundPiecesJoinWithoutASeam) {
    const std::string dir = kGameDir + "/data/img/villages/snow/";
    const TPixmapPtr pieces[] = {LoadPixmap(dir + "snow_back_left.png"), LoadPixmap(dir + "snow_back_middle.png"),
                                 LoadPixmap(dir + "snow_back_right.png")};
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(pieces[i] && pieces[i + 1]);
        const int last = pieces[i]->Width() - 1;
        // step sums the change across the join, within the change between the left piece's last
        // two columns, which shows how much neighbouring columns differ anyway.
        long step = 0, within = 0;
        for (int y = 0; y < 600; ++y)
            for (int k = 0; k < 4; ++k) {
                const int shift = 8 * k;
                // Converted to int so that the differences can go negative; unsigned ones would
                // wrap. The four shifts take in alpha as well as the colours.
                auto at = [&](const TPixmapPtr& p, int x) { return int((p->ReadPixel(x, y) >> shift) & 255); };
                step += std::abs(at(pieces[i], last) - at(pieces[i + 1], 0));
                within += std::abs(at(pieces[i], last - 1) - at(pieces[i], last));
            }
        // The 600 is a quarter level for each of the 2400 samples (600 rows, 4 channels), so that
        // flat columns, where within is near 0, still allow slight differences.
        EXPECT_LE(step, within * 2 + 600) << "seam after piece " << i;
    }
}

TEST_F(DataGenTest, FolderStaysUnderFiftyMegabytes) { EXPECT_LT(FolderBytes(kGameDir), 50LL * 1024 * 1024); }

TEST_F(DataGenTest, CheckerPassesAndNamesADeletedPicture) {
    if (!Exists(kCheck)) GTEST_SKIP() << "no data checker built";
    std::string out;
    // The untouched folder has to pass first: only then can the failures below be put down to the
    // deleted files.
    ASSERT_EQ(Shell("'" + kCheck + "' '" + kGameDir + "' '" + kSrc + "'", out), 0) << out;

    TTempDir tmp;
    std::string copy = tmp.Path() + "/game";
    ASSERT_EQ(Shell("cp -r '" + kGameDir + "' '" + copy + "'", out), 0) << out;
    ASSERT_EQ(std::remove((copy + "/data/img/fx/flash.png").c_str()), 0);
    EXPECT_EQ(Shell("'" + kCheck + "' '" + copy + "' '" + kSrc + "'", out), 1);
    EXPECT_NE(out.find("IMAGE_FLASH"), std::string::npos) << out;

    // A picture opened by file name, outside the index, is named too.
    const std::string last = LevelThumbnail(LevelCount());
    // The flash picture is still gone from this copy, so the exit code would be 1 in any case; the
    // message is what proves that the thumbnail was noticed.
    ASSERT_EQ(std::remove((copy + "/" + last).c_str()), 0);
    EXPECT_EQ(Shell("'" + kCheck + "' '" + copy + "' '" + kSrc + "'", out), 1);
    EXPECT_NE(out.find(last + " is missing"), std::string::npos) << out;
}

TEST_F(DataGenTest, CheckerRejectsWrongFrameCounts) {
    if (!Exists(kCheck)) GTEST_SKIP() << "no data checker built";
    struct {
        const char* frames;  // what the index claims for the seven-frame box strip
        const char* expected;
    } cases[] = {
        {"9", "IMAGE_BLOCK_RED: data/img/blocks/block_red.png holds 7 frames, the index says 9"},
        {"5", "IMAGE_BLOCK_RED has 5 frames, the code needs 7"},
    };
    // Each case edits a fresh copy, because the pattern looks for the 7 that the other case would
    // have replaced.
    for (const auto& c : cases) {
        TTempDir tmp;
        std::string copy = tmp.Path() + "/game", out;
        ASSERT_EQ(Shell("cp -r '" + kGameDir + "' '" + copy + "'", out), 0) << out;
        // The group keeps the line up to the opening quote of frames, and the new count and
        // closing quote follow it. sed's back-references have one digit, so \19 means group 1 and
        // then a 9. The id must stand before frames on the same line.
        ASSERT_EQ(Shell(std::string("sed -i 's/\\(id=\"IMAGE_BLOCK_RED\".*frames=\"\\)7\"/\\1") + c.frames + "\"/' '" +
                            copy + "/res.xml'",
                        out),
                  0);
        EXPECT_EQ(Shell("'" + kCheck + "' '" + copy + "' '" + kSrc + "'", out), 1) << c.frames;
        EXPECT_NE(out.find(c.expected), std::string::npos) << out;
    }
}

TEST_F(DataGenTest, CheckerRejectsAnEffectThatNeverEnds) {
    if (!Exists(kCheck)) GTEST_SKIP() << "no data checker built";
    TTempDir tmp;
    std::string copy = tmp.Path() + "/game", out;
    ASSERT_EQ(Shell("cp -r '" + kGameDir + "' '" + copy + "'", out), 0) << out;
    // A burst without its time-out, and another effect with a speed of zero.
    ASSERT_EQ(Shell("sed -i '/TimeOut/d' '" + copy + "/data/effects/expl_iskra.xml'", out), 0);
    ASSERT_EQ(Shell("sed -i 's/<GenSpeed value=\"[^\"]*\"/<GenSpeed value=\"0\"/' '" + copy + "/data/effects/dust.xml'", out), 0);
    // Both damaged effects go into one run, so the checker has to go on after the first problem
    // and report the second too.
    EXPECT_EQ(Shell("'" + kCheck + "' '" + copy + "' '" + kSrc + "'", out), 1);
    EXPECT_NE(out.find("EFFECT_EXPL_ISKRA: a one-shot effect needs a time-out"), std::string::npos) << out;
    EXPECT_NE(out.find("EFFECT_DUST: generation speed"), std::string::npos) << out;
}

TEST_F(DataGenTest, CheckerFindsAnIdOnlyTheCodeNames) {
    if (!Exists(kCheck)) GTEST_SKIP() << "no data checker built";
    TTempDir src;
    // The unnamed stream is destroyed at the end of this statement, which writes and closes the
    // file before the checker reads it.
    std::ofstream(src.File("screen.cpp")) << "auto img = GetImage(\"IMAGE_NOT_DRAWN_YET\");\n";
    std::string out;
    // The made-up source folder takes the place of the game's own, while the program folder is the
    // real one, so the id can only come from the code.
    EXPECT_EQ(Shell("'" + kCheck + "' '" + kGameDir + "' '" + src.Path() + "'", out), 1);
    EXPECT_NE(out.find("missing IMAGE_NOT_DRAWN_YET"), std::string::npos) << out;
}

}  // namespace
