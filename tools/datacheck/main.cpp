// lumo-datacheck <program folder> <source folder> [--all-levels]
//
// Loads the program folder and checks that every resource id the code names
// (string literals with a kind prefix, plus the ids the code builds from
// numbers) and every id a data file names exists in res.xml with a readable
// file and the frame count the code expects; that every XML file parses; and
// that every particle effect generates at a usable speed and, when it is a
// one-shot burst, ends by itself; and that the pictures the code opens by
// file name are there; that both villages' data serve the story
// (village_check.h); that every level pack reads (levels_check.h;
// --all-levels makes fewer packs than the campaign's a problem); and that
// the texts laid into fixed boxes fit them (text_fit.h). Prints each
// problem and exits 1 on any.
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "framework/resources/res_index.h"
#include "framework/resources/res_manager.h"
#include "framework/text/bmfont.h"
#include "framework/text/xml.h"
#include "comics_check.h"
#include "levels_check.h"
#include "menu_check.h"
#include "text_fit.h"
#include "village_check.h"
#include "manifest/manifest.h"
#include "platform/files.h"

namespace {

// Decides the exit code. Checks in the other files receive Problem as their callback, so what they
// find is counted here too and the counts they return can be ignored.
int gProblems = 0;

void Problem(const std::string& text) {
    std::fprintf(stderr, "lumo-datacheck: %s\n", text.c_str());
    ++gProblems;
}

std::string Upper(std::string s) {
    // The cast matters: toupper is undefined for a negative char, which a byte above 127 can be.
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// Literals that are only prefixes the code completes with a number or name:
// the families of the manifest and the kind prefixes.
const std::set<std::string>& PrefixOnly() {
    // Built on the first call and kept, since CodeIds asks for it at each literal it finds.
    static const std::set<std::string> s = [] {
        std::set<std::string> p = {"DIALOG_FRAME_", "TROPHY_",      "IMAGE_",       "SOUND_",        "MUSIC_",
                                   "FONT_",         "EFFECT_",      "DIALOG_",      "IMAGE_GUI_U",   "IMAGE_CLOUD_",
                                   "IMAGE_SCORES_", "IMAGE_BOXPART"};
        for (const TIdFamily& f : IdFamilies()) p.insert(f.prefix);
        return p;
    }();
    return s;
}

// Frame counts the code relies on: (id, element, least number of frames).
struct TFrames {
    const char* id;
    int frames;
};
// These are minimums, held against the frame count in res.xml. That the picture really holds as
// many frames as res.xml says is checked separately, record by record, in main.
const std::vector<TFrames>& ExpectedFrames() {
    static const std::vector<TFrames> t = {
        {"IMAGE_BLOCK_RED", 7}, {"IMAGE_BLOCK_GREEN", 7}, {"IMAGE_BLOCK_BLUE", 7}, {"IMAGE_BLOCK_ORANGE", 7},
        {"IMAGE_BLOCK_PURPLE", 7}, {"IMAGE_BLOCK_BROWN", 7}, {"IMAGE_BLOCK_SKY", 7}, {"IMAGE_BLOCK_STEEL", 4},
        {"IMAGE_BLOCK_GOLD", 4}, {"IMAGE_BONUS_EXPLOSION", 8}, {"IMAGE_BONUS_RESIZE", 8}, {"IMAGE_BONUS_RAY", 8},
        {"IMAGE_BONUS_PARABOMB", 9}, {"IMAGE_BONUS_FREEZE", 4}, {"IMAGE_CHEST_01", 2}, {"IMAGE_CHEST_02", 3},
        {"IMAGE_BLOCK_ICE", 3}, {"IMAGE_GAMEMENU_BT_RESUME", 3}, {"IMAGE_GAMEMENU_BT_OPTIONS", 3},
        {"IMAGE_GAMEMENU_BT_TOISLAND", 3}, {"IMAGE_GAMEMENU_BT_HELP", 3}, {"IMAGE_GAMEMENU_BT_MAINMENU", 3},
        {"IMAGE_BRICK_01", 3}, {"IMAGE_BRICK_02", 3}, {"IMAGE_BRICK_ICE", 3}, {"IMAGE_FLASH", 6},
        {"IMAGE_GUI_BT_OK", 3}, {"IMAGE_GUI_BT_CANCEL", 3}, {"IMAGE_GUI_BT_CREDITS", 3}, {"IMAGE_GUI_BT_YES", 3},
        {"IMAGE_GUI_BT_NO", 3}, {"DIALOG_BT_SKIP", 3}, {"DIALOG_BT_CLOSE", 3}, {"DIALOG_BT_CLOSE_LOCKED", 1},
        {"IMAGE_GUI_SCROLL_LEFT", 3}, {"IMAGE_GUI_SCROLL_RIGHT", 3}, {"IMAGE_MAINMENU_BUTTON_START", 3},
        {"IMAGE_MAINMENU_BUTTON_OPTIONS", 3}, {"IMAGE_MAINMENU_BUTTON_SCORES", 3}, {"IMAGE_MAINMENU_BUTTON_QUIT", 3},
        {"IMAGE_MAINMENU_BUTTON_NORMAL", 3}, {"IMAGE_MAINMENU_BUTTON_RELAXED", 3}, {"IMAGE_MAINMENU_BUTTON_LEVEL", 3},
        {"IMAGE_GUI_DIALOG_REDRICE_BIG", 10}, {"IMAGE_GUI_BUTTON_BACK", 3}, {"IMAGE_BUTTON_PLAY", 3},
        {"IMAGE_BUTTON_RANDOM", 3}, {"IMAGE_BUTTON_BACK", 3}, {"IMAGE_BUTTON_RETRY", 3}, {"IMAGE_BUTTON_SKIP", 3},
        {"IMAGE_MAP_BT_CONTINUE", 3}, {"IMAGE_MAP_BT_NEWGAME", 3}, {"IMAGE_MAP_BT_MAINMENU", 3},
        {"IMAGE_MAP_SCROLL", 2}, {"IMAGE_MAINMENU_EYE", 2}, {"IMAGE_GEARS", 2}, {"IMAGE_SWING_ROPE", 2},
        {"IMAGE_PIMPO", 2}, {"IMAGE_LAZER", 2}, {"IMAGE_FISH_MOVE", 2}, {"IMAGE_GUI_ARROW", 2},
        {"IMAGE_BROWNIE_TRANSFORM", 4}, {"IMAGE_VILLAGE_CREATURE_RED", 8}, {"IMAGE_VILLAGE_CREATURE_GREEN", 8},
        {"IMAGE_VILLAGE_CREATURE_BLUE", 8}, {"IMAGE_VILLAGE_CREATURE_YELLOW", 8},
        {"IMAGE_VILLAGE_CREATURE_PURPLE", 8}, {"IMAGE_VILLAGE_CREATURE_BROWN", 8}, {"IMAGE_VILLAGE_CREATURE_SKY", 8},
        {"IMAGE_VILLAGE_PARAZITE", 8}, {"IMAGE_VILLAGE_ORBUS", 8}, {"IMAGE_VILLAGE_YETI", 8},
        {"IMAGE_VILLAGE_BROWNIE_FULL", 8}, {"IMAGE_VILLAGE_ELITE", 8}, {"IMAGE_VILLAGE_BROWNIE", 8},
        {"IMAGE_VILLAGE_BROWNIE_GOOD", 8}, {"IMAGE_EM_HAPPY", 6}, {"IMAGE_EM_HOME", 6}, {"IMAGE_EM_QUEST", 6},
        {"IMAGE_EM_TAVERN", 6}, {"IMAGE_EM_TREES", 6}, {"IMAGE_EM_UNHAPPY", 6}, {"IMAGE_EM_MARKET", 6},
        {"IMAGE_EM_SCHOOL", 6}, {"IMAGE_EM_TELESCOPE", 6}, {"IMAGE_EM_MAGIC", 6}, {"IMAGE_EM_SLEEP", 6},
        {"DIALOG_REDRICE", 4}, {"DIALOG_ELLO", 4}, {"DIALOG_NAMELESSONE", 4}, {"DIALOG_ORBUS", 4},
        {"DIALOG_BROWNIE_FULL", 4}, {"DIALOG_BROWNIE", 4}, {"DIALOG_BROWNIE_GOOD", 4}, {"DIALOG_YETI", 4},
        {"DIALOG_MECHANICUS", 4}, {"DIALOG_PARAZITE", 4}};
    return t;
}

// The handles bound after the start-up group loads: they must be in "Init".
const std::vector<std::string>& InitIds() {
    static const std::vector<std::string> ids = {
        "IMAGE_GUI_CURSOR_01", "IMAGE_FLASH", "IMAGE_LIGHT", "IMAGE_SHADOW", "IMAGE_HOVERUP", "IMAGE_HOVER",
        "IMAGE_HOVER_LAMP", "IMAGE_RED_LAMP", "IMAGE_GUI_MESSAGE_BOX", "IMAGE_LOADING_EMPTY", "IMAGE_LOADING_FULL",
        "IMAGE_LOADING_TEXT", "IMAGE_PROGRESSBAR_FULL", "IMAGE_PROGRESSBAR_HOLDERS", "IMAGE_PROGRESSBAR_TOP",
        "IMAGE_RELS", "IMAGE_ROPE_TEX", "IMAGE_STONE", "IMAGE_TROLLEY_BACK", "IMAGE_TROLLEY_FRONT",
        "IMAGE_TROLLEY_WHEEL", "IMAGE_TRUBA", "IMAGE_WATER_BIG_TEX", "IMAGE_WATER_TEX", "IMAGE_BLOCK_GREY",
        "IMAGE_BLOCK_GREY_BLINK", "IMAGE_BLOCK_BOSS_01", "IMAGE_BLOCK_BOSS_01_BLINK", "IMAGE_BLOCK_BOSS_ELITE",
        "IMAGE_BLOCK_BOSS_ELITE_BLINK", "IMAGE_BLOCK_BOSS_YETI", "IMAGE_BLOCK_BOSS_YETI_BLINK",
        "IMAGE_BLOCK_BROWNIE", "IMAGE_BLOCK_BROWNIE_BLINK", "IMAGE_BLOCK_BROWNIE_FULL",
        "IMAGE_BLOCK_BROWNIE_FULL_BLINK", "IMAGE_BLOCK_EVIL_YETI", "IMAGE_BLOCK_EVIL_YETI_BLINK",
        "IMAGE_BLOCK_SMALL_ELITE", "IMAGE_BLOCK_SMALL_ELITE_BLINK"};
    return ids;
}

// Every regular file under `dir`, folders walked in name order.
void ListFiles(const std::string& dir, std::vector<std::string>& out) {
    // Appends to out and does not clear it, which lets the recursion gather the whole tree in one
    // list. Entries that are neither file nor folder are passed over.
    for (const std::string& n : LoadDir(dir)) {
        std::string p = JoinPath(dir, n);
        int type = FileType(p);
        if (type == FILETYPE_DIR)
            ListFiles(p, out);
        else if (type == FILETYPE_FILE)
            out.push_back(p);
    }
}

// Ids named by string literals in the source, with one place each names it.
std::map<std::string, std::string> CodeIds(const std::string& srcDir) {
    std::map<std::string, std::string> ids;
    std::vector<std::string> files;
    ListFiles(srcDir, files);
    // The quotes belong to the pattern, so the id must be the entire literal: "IMAGE_FLASH" is
    // found, "IMAGE_BLOCK_%d" and "data/IMAGE_FLASH.png" are not. Ids assembled at run time have
    // to come from BuiltIds instead.
    std::regex lit("\"((IMAGE|SOUND|MUSIC|FONT|EFFECT|TROPHY|DIALOG)_[A-Za-z0-9_]*)\"");
    for (const std::string& f : files) {
        if (!(f.size() > 4 && (f.substr(f.size() - 4) == ".cpp" || f.substr(f.size() - 2) == ".h"))) continue;
        std::ifstream in(f);
        std::string line;
        int n = 0;
        // Lines are matched as raw text, so a quoted id inside a source comment counts as named as
        // well.
        while (std::getline(in, line)) {
            ++n;
            for (std::sregex_iterator it(line.begin(), line.end(), lit), end; it != end; ++it) {
                std::string id = (*it)[1];
                if (PrefixOnly().count(id)) continue;
                // Keyed in upper case, so spellings that differ only in case share an entry; the
                // first place found is the one reported.
                if (!ids.count(Upper(id))) ids[Upper(id)] = f + ":" + std::to_string(n);
            }
        }
    }
    return ids;
}

// Reads the size from the header bytes alone, without decoding, so true does not mean that the
// picture data is whole. On a false return w and h may be left as they were, so callers set them
// first. Also handed to the menu and figure checks as their way to measure pictures.
bool ImageSize(const std::string& path, int& w, int& h) {
    std::ifstream in(path, std::ios::binary);
    std::string d((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Reads two bytes, high byte first, without a bounds test; the size conditions around each use
    // keep i + 1 inside the data.
    auto be16 = [&](size_t i) { return (static_cast<unsigned char>(d[i]) << 8) | static_cast<unsigned char>(d[i + 1]); };
    if (d.size() > 24 && d.compare(1, 3, "PNG") == 0) {
        // PNG stores width and height as four bytes each, from bytes 16 and 20: 00 00 04 00 makes
        // 1024.
        w = (be16(16) << 16) | be16(18);
        h = (be16(20) << 16) | be16(22);
        return true;
    }
    if (d.size() > 4 && static_cast<unsigned char>(d[0]) == 0xFF && static_cast<unsigned char>(d[1]) == 0xD8) {
        size_t i = 2;
        // Nine bytes past the marker must exist, because the width of a frame header ends at i +
        // 8. A file cut off earlier falls out of the loop and returns false.
        while (i + 9 < d.size()) {
            if (static_cast<unsigned char>(d[i]) != 0xFF) return false;
            unsigned m = static_cast<unsigned char>(d[i + 1]);
            // Markers C0 to CF open a frame header, which holds the size, except for C4, C8 and
            // CC, which mean other things and have to be stepped over.
            if (m >= 0xC0 && m <= 0xCF && m != 0xC4 && m != 0xC8 && m != 0xCC) {
                // Marker, length and precision take the first five bytes; JPEG then gives the
                // height before the width.
                h = be16(i + 5);
                w = be16(i + 7);
                return true;
            }
            // A segment's length counts its own two bytes but not the marker's two: from i = 2 a
            // length of 16 leads to i = 20.
            i += 2 + be16(i + 2);
        }
    }
    return false;
}

// Asks for one byte, so an empty file counts as unreadable, as does a path that opens but yields
// nothing.
bool Readable(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    char c;
    return in && in.get(c);
}

}  // namespace

int main(int argc, char** argv) {
    // The option can only switch the requirement on; the starting value comes from levels_check.h.
    bool everyLevel = kEveryLevelRequired;
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i) {
        // The option may stand anywhere. Whatever else is given counts as a folder, so a misspelt
        // option ends in the usage message through the argument count.
        if (std::string(argv[i]) == "--all-levels")
            everyLevel = true;
        else
            args.push_back(argv[i]);
    }
    if (args.size() != 2) {
        std::fprintf(stderr, "usage: lumo-datacheck <program folder> <source folder> [--all-levels]\n");
        return 2;
    }
    std::string dir = args[0], src = args[1];
    // Nearly everything below is checked against this index, so its absence ends the run at once.
    // Later problems are gathered instead, to show them all in one run.
    if (FileType(dir + "/res.xml") == FILETYPE_NONE) {
        Problem("no res.xml in " + dir);
        return 1;
    }

    // Every XML file parses.
    std::vector<std::string> files;
    ListFiles(dir, files);
    for (const std::string& f : files) {
        // The ending is compared in lower case, so ".XML" files are parsed too.
        if (f.size() > 4 && LowerCase(f.substr(f.size() - 4)) == ".xml" && !XMLLoad(f)) Problem("XML file does not parse: " + f);
    }

    // The index, read by the game's own reader.
    if (!gResManager) gResManager = std::make_shared<TResManager>();
    // Registers the records in gResManager, which therefore has to exist by now.
    LoadResourceDescriptions(dir + "/res.xml");
    std::map<std::string, std::vector<TResPtr>> byId;
    // Several records may share a name, so each id leads to a list. Lookups go through LowerCase,
    // which relies on the names being registered in lower case: IMAGE_FLASH is sought as
    // image_flash.
    for (const TResPtr& r : gResManager->Resources.ToVector()) byId[r->Name].push_back(r);
    if (byId.empty()) Problem("res.xml registers no resource");

    auto check = [&](const std::string& id, const std::string& where, const char* kind = nullptr) {
        auto it = byId.find(LowerCase(id));
        if (it == byId.end()) {
            Problem("missing " + id + " (named in " + where + ")");
            return;
        }
        if (kind) {
            bool any = false;
            // One record of the wanted kind is enough. Without a kind, the id merely has to exist.
            for (auto& r : it->second) any |= std::string(r->Kind()) == kind;
            if (!any) Problem(id + " is not an " + kind + " (named in " + where + ")");
        }
    };

    // Each record: a readable file; pictures with their frames.
    for (auto& [id, recs] : byId) {
        for (const TResPtr& r : recs) {
            std::string file = dir + "/" + r->FileName;
            if (!Readable(file)) {
                Problem(Upper(id) + ": file " + r->FileName + " is missing or unreadable");
                // The tests below open the same file and would only report it a second time.
                continue;
            }
            std::string kind = r->Kind();
            if (kind == "image" || kind == "animimage") {
                int w = 0, h = 0;
                if (!ImageSize(file, w, h) || w <= 0 || h <= 0) {
                    Problem(Upper(id) + ": " + r->FileName + " is not a readable picture");
                    continue;
                }
                if (auto a = std::dynamic_pointer_cast<TResAnimImage>(r)) {
                    // Only whole frames count: a 256 x 130 picture with 64 x 64 frames holds 4 * 2
                    // = 8. A frame size of 0 gives 0 cells instead of a division by zero, and is
                    // then reported.
                    int cells = (a->FrameWidth > 0 && a->FrameHeight > 0)
                                    ? (w / a->FrameWidth) * (h / a->FrameHeight)
                                    : 0;
                    if (a->FramesNum <= 0 || cells < a->FramesNum)
                        Problem(Upper(id) + ": " + r->FileName + " holds " + std::to_string(cells) + " frames, the index says " +
                                std::to_string(a->FramesNum));
                }
            }
            if (kind == "bmfont") {
                nxXMLnodePtr root = XMLLoad(file);
                // Page names are relative to the font's own folder: "data/fonts/a.fnt" gives
                // "data/fonts/". Without a slash, npos + 1 wraps to 0 and the folder is empty.
                std::string folder = r->FileName.substr(0, r->FileName.rfind('/') + 1);
                if (root) {
                    nxXMLnodelistPtr pages = XMLFindNodes(root, "page", 1);
                    for (nxXMLnodelistPtr p = pages; p; p = p->NextNode) {
                        if (!p->NODE) continue;
                        std::string page = XMLGetAttr(p->NODE, "file", "");
                        if (!page.empty() && !Readable(dir + "/" + folder + page))
                            Problem(Upper(id) + ": font page " + folder + page + " is missing");
                    }
                }
            }
        }
    }

    // Ids the code names and builds.
    for (auto& [id, where] : CodeIds(src)) check(id, where);
    // The scan of the literals cannot see ids put together at run time, so the manifest lists
    // them.
    for (const std::string& id : BuiltIds()) check(id, "the manifest of built ids");
    for (const TFrames& f : ExpectedFrames()) {
        auto it = byId.find(LowerCase(f.id));
        if (it == byId.end()) {
            Problem(std::string("missing ") + f.id + " (frame table)");
            continue;
        }
        // Stricter than check: each record under the id must be an animimage with enough frames,
        // not just one of them.
        for (auto& r : it->second) {
            auto a = std::dynamic_pointer_cast<TResAnimImage>(r);
            if (!a)
                Problem(std::string(f.id) + " must be an animimage with at least " + std::to_string(f.frames) + " frames");
            else if (a->FramesNum < f.frames)
                Problem(std::string(f.id) + " has " + std::to_string(a->FramesNum) + " frames, the code needs " +
                        std::to_string(f.frames));
        }
    }
    for (const std::string& id : InitIds()) {
        auto it = byId.find(LowerCase(id));
        if (it == byId.end()) {
            Problem("missing " + id + " (start-up group)");
            continue;
        }
        bool init = false;
        // One record in the scope is enough. The scope is compared in lower case although the
        // message writes Init.
        for (auto& r : it->second) init |= r->Scope == "init";
        if (!init) Problem(id + " must be in the group Init");
    }

    // Effects: speeds, time-outs and the ids they name.
    const auto& continuous = ContinuousEffects();
    for (auto& [id, recs] : byId) {
        for (const TResPtr& r : recs) {
            if (std::string(r->Kind()) != "effect") continue;
            nxXMLnodePtr root = XMLLoad(dir + "/" + r->FileName);
            std::string ID = Upper(id);
            if (!root) {
                Problem(ID + ": effect " + r->FileName + " has no XML root");
                continue;
            }
            // Tags that are absent leave 0. That fails the speed test for any effect, but the
            // time-out test only for those not listed as continuous.
            float gen = 0, timeout = 0;
            for (nxXMLnodePtr c = root->firstchild; c; c = c->NextNode) {
                std::string tag = LowerCase(c->Tag);
                if (tag == "genspeed") gen = XMLGetAttrFloat(c, "value", 0);
                if (tag == "timeout") timeout = XMLGetAttrFloat(c, "value", 0);
                std::string ref;
                // In an effect "0" stands for no picture, so it is also the default and is not
                // looked up.
                if (tag == "image" || tag == "image2" || tag == "image3" || tag == "image4" || tag == "image5")
                    ref = XMLGetAttr(c, "value", "0");
                if (tag == "child") ref = XMLGetAttr(c, "name", "");
                // A salute that is switched off may name an emitter that does not exist.
                if (tag == "salute" && XMLGetAttrInt(c, "enabled", 0)) ref = XMLGetAttr(c, "emitter", "0");
                // Children and salutes must lead to another effect; for the pictures any kind of
                // record will do.
                if (!ref.empty() && ref != "0") check(ref, "effect " + ID, tag == "child" || tag == "salute" ? "effect" : nullptr);
            }
            // Written as a negation so that a value that is not a number fails as well.
            if (!(gen > 0 && gen <= 1000)) Problem(ID + ": generation speed " + std::to_string(gen) + " is outside (0, 1000]");
            // The list is compared with the upper-case id, so its entries have to be in upper
            // case.
            bool cont = std::find(continuous.begin(), continuous.end(), ID) != continuous.end();
            if (!cont && timeout <= 0) Problem(ID + ": a one-shot effect needs a time-out");
        }
    }

    // Polygon animations name pictures too.
    for (const std::string& p : PolyAnimFiles()) {
        nxXMLnodePtr root = XMLLoad(dir + "/" + p);
        if (!root) {
            Problem("polygon animation " + p + " is missing or does not parse");
            continue;
        }
        for (nxXMLnodePtr poly = root->firstchild; poly; poly = poly->NextNode) {
            // Pictures sit one level below the polygons. Unlike in effects, "0" is looked up here
            // like any other id, so an image without a value is reported.
            for (nxXMLnodePtr c = poly->firstchild; c; c = c->NextNode)
                if (LowerCase(c->Tag) == "image") check(XMLGetAttr(c, "value", "0"), p, "image");
        }
    }
    // Physics groups the code opens by file name, with the particles it looks up.
    for (const TGroupFile& g : GroupFiles()) {
        nxXMLnodePtr root = XMLLoad(dir + "/" + g.path);
        if (!root || LowerCase(root->Tag) != "group") {
            Problem("physics group " + g.path + " is missing or is not a group");
            continue;
        }
        // Gathered first, so that the wanted particles may stand in any order in the file.
        std::set<std::string> names;
        for (nxXMLnodePtr c = root->firstchild; c; c = c->NextNode)
            if (LowerCase(c->Tag) == "particle") names.insert(XMLGetAttr(c, "name", ""));
        for (const std::string& n : g.particles)
            if (!names.count(n)) Problem("physics group " + g.path + " has no particle named " + n);
    }
    // Pictures the code opens by file name.
    for (int level = 1; level <= LevelCount(); ++level) {
        int w = 0, h = 0;
        if (!ImageSize(dir + "/" + LevelThumbnail(level), w, h))
            Problem("level thumbnail " + LevelThumbnail(level) + " is missing or unreadable");
    }
    for (const std::string& p : LoosePictures()) {
        int w = 0, h = 0;
        if (!ImageSize(dir + "/" + p, w, h)) Problem("picture " + p + " is missing or unreadable");
    }
    int sw = 0, sh = 0;
    if (ImageSize(dir + "/data/img/villages/snow/walkability.jpg", sw, sh) && sw < 2100)
        Problem("the snow walkability map must be at least 2100 pixels wide to cover the village");
    // The village backgrounds, at the anchors the screen draws them at less
    // their handles, cover every village x the scroll can show.
    struct {
        std::vector<std::pair<const char*, int>> pieces;  // id, anchor x
        int from, to;
    } backs[] = {{{{"IMAGE_VILLAGE_BACK", 259}}, -250, 1050},
                 {{{"IMAGE_SNOW_BACK_LEFT", 191}, {"IMAGE_SNOW_BACK_MIDDLE", 849}, {"IMAGE_SNOW_BACK_RIGHT", 1733}},
                  -550, 1700}};
    // Works out the stretch of village x that each background piece covers, then walks the
    // stretches from left to right to find the first gap.
    for (const auto& b : backs) {
        std::vector<std::pair<int, int>> spans;
        for (const auto& [id, anchor] : b.pieces) {
            auto it = byId.find(LowerCase(id));
            int w = 0, h = 0;
            // A piece that cannot be measured covers nothing, so it shows up below as a gap unless
            // its neighbours fill it.
            if (it == byId.end() || !ImageSize(dir + "/" + it->second.front()->FileName, w, h)) continue;
            // The handle is the point of the picture laid on the anchor: at anchor 259 a 1000 wide
            // picture with a middle handle covers -241 to 759.
            const int left = anchor - (it->second.front()->MidHandle ? w / 2 : it->second.front()->HandleX);
            spans.push_back({left, left + w});
        }
        // The walk below needs the stretches ordered by left edge; out of order, a piece could be
        // passed over before its neighbour had brought reach up to it.
        std::sort(spans.begin(), spans.end());
        // Everything from b.from up to reach is covered. From -550, the stretches -560..300,
        // 290..1200 and 1250..2000 bring it to 300 and then 1200, where it stays, so the gap is
        // reported at 1200.
        int reach = b.from;
        for (const auto& [left, right] : spans)
            if (left <= reach) reach = std::max(reach, right);
        if (reach < b.to)
            Problem(std::string(b.pieces.front().first) + " and its pieces leave village x " + std::to_string(reach) +
                    " on uncovered (the scroll shows " + std::to_string(b.from) + ".." + std::to_string(b.to) + ")");
    }
    // The splash configuration and the window icon.
    if (!XMLLoad(dir + "/screenbranding/config.xml")) Problem("screenbranding/config.xml is missing");
    if (!Readable(dir + "/lumo.png")) Problem("the window icon lumo.png is missing");
    if (!Readable(dir + "/log.xsl")) Problem("log.xsl is missing");

    // The level packs, read the way the game reads them.
    CheckLevels(dir, everyLevel, Problem);
    // The villages' walk graphs and building lists, against the story.
    CheckVillages(dir, Problem);
    CheckVillageDialogs(dir + "/data/lang/dialogs.dat", Problem);
    // The main menu's scene and its textured pictures.
    CheckMainMenu(dir, ImageSize, Problem);
    // The opening comics' speeches, scene and layouts.
    CheckComics(dir, Problem);

    // Texts laid into fixed boxes fit them.
    if (auto font = byId.find(LowerCase(kStoryBubble.font)); font != byId.end() && !font->second.empty())
        CheckStoryBubbles(dir + "/data/lang/dialogs.dat", dir + "/" + font->second.front()->FileName, Problem);
    else
        Problem(std::string("text fit: no font ") + kStoryBubble.font);
    // Finds the font a box asks for and hands its file on with the texts. An id may have several
    // records; the first one's file is used. A missing font is reported once per box, and that
    // box's texts are not measured.
    auto checkLaid = [&](const TLaidBox& laid, const std::vector<TFitText>& texts) {
        auto font = byId.find(LowerCase(laid.box.font));
        if (font == byId.end() || font->second.empty()) {
            Problem(std::string("text fit: no font ") + laid.box.font);
            return;
        }
        CheckLaidTexts(laid, texts, dir + "/" + font->second.front()->FileName, Problem);
    };
    const std::string strings = dir + "/data/lang/string.dat";
    for (const TBoxTexts& b : InterfaceTextBoxes(dir + "/data/lang", Problem)) checkLaid(b.box, b.texts);
    // Called for the problems it reports; the texts it returns are not laid into a box here.
    NumberedTexts(strings, kSystemNoticeTexts, Problem);
    CheckPlacedFigures(
        [&](const std::string& id) {
            // An empty path tells the caller that the id has no record.
            auto found = byId.find(LowerCase(id));
            return found == byId.end() || found->second.empty() ? std::string()
                                                                 : dir + "/" + found->second.front()->FileName;
        },
        ImageSize, Problem);
    // The info scroll's paper is as wide as its top roll, one comic line high.
    int scrollW = 0, scrollH = 0;
    auto scrollTop = byId.find(LowerCase("IMAGE_GUI_SCROLL_TOP"));
    auto comic = byId.find(LowerCase(kStoryBubble.font));
    // The order counts: the iterators and lists are tested before front() is used, and scrollW is
    // filled in only by the last condition.
    if (scrollTop != byId.end() && !scrollTop->second.empty() && comic != byId.end() && !comic->second.empty() &&
        ImageSize(dir + "/" + scrollTop->second.front()->FileName, scrollW, scrollH)) {
        TBMFontPtr font = TBMFont::Load(dir + "/" + comic->second.front()->FileName);
        // The box's height follows from the font's line height, so the font has to be loaded
        // first; if it does not load, the height passed is 0.
        const TLaidGroup g = ScrollMessageBox(scrollW, font ? font->Height : 0);
        checkLaid(g.laid, NumberedTexts(strings, g.texts, Problem));
        checkLaid(VillagerScrollBox(scrollW), ThoughtTexts(dir + "/data/lang", Problem));
    } else {
        Problem("text fit: the info scroll's picture or font is missing");
    }

    if (gProblems) {
        std::fprintf(stderr, "lumo-datacheck: %d problem(s)\n", gProblems);
        return 1;
    }
    // Counts distinct ids, so records that share a name count as one.
    std::printf("lumo-datacheck: %zu resources checked, all present\n", byId.size());
    return 0;
}
