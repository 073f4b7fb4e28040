// lumo-levelsheet <program folder> <sheet.png> [frames]
// lumo-levelsheet --thumbs <program folder> <folder> [frames]
//
// Starts the real game headless on every level pack of the program folder
// (data/levels/level001.lvl and on, gaps skipped),
// one after the other as level select starts them, takes the frame `frames`
// frames after each start (the opening; 80 by default) and writes the
// numbered thumbnails of all of them into one picture. Each full frame is
// kept beside the sheet in <sheet without .png>/levelNNN.png. With --thumbs
// it writes level select's pictures instead, NNN.jpg in <folder>, and keeps
// no frames. Exits 1 when the display cannot be opened, a picture cannot
// be written or the game refuses a level (its pack cannot be read).
#include <stdlib.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "driver/level_start.h"
#include "driver/scripted_driver.h"
#include "driver/threads_end.h"
#include "platform/files.h"
#include "platform/stop_signal.h"
#include "puzzle/level/level.h"
#include "sheet.h"
#include "thumbs.h"

namespace {
constexpr int kColumns = 8;
// The opening once the pause veil has lifted: the level in full light with
// its title in place, before any box has fallen.
constexpr int kOpeningFrames = 80;
}  // namespace

int main(int argc, char** argv) {
    const TFrameworkThreadsEnd threads;
    const bool thumbs = argc > 1 && std::string(argv[1]) == "--thumbs";
    if (thumbs) {
        --argc;
        ++argv;
    }
    if (argc < 3 || argc > 4) {
        std::fprintf(stderr, "usage: lumo-levelsheet [--thumbs] <program folder> <sheet.png or folder> [frames]\n");
        return 2;
    }
    InstallStopSignals();
    UseHeadlessDrivers();
    const int frames = std::max(1, argc == 4 ? std::atoi(argv[3]) : kOpeningFrames);
    // A per-user folder of its own: no player's profile, log or lock is touched.
    const std::string home = UseScratchHome("levelsheet");
    if (home.empty()) {
        std::fprintf(stderr, "lumo-levelsheet: no temporary folder\n");
        return 1;
    }
    std::string out = argv[2];
    if (out.empty() || out[0] != '/') out = JoinPath(CurrentDir(), out);
    const std::string shots = thumbs ? JoinPath(home, "frames")
                              : out.size() > 4 && out.substr(out.size() - 4) == ".png" ? out.substr(0, out.size() - 4)
                                                                                      : out + ".d";
    CreateDir(shots, true);
    if (thumbs) CreateDir(out, true);
    if (!ChangeDir(argv[1])) {
        std::fprintf(stderr, "lumo-levelsheet: no program folder at %s\n", argv[1]);
        return 1;
    }
    TScriptedDriver driver;
    const int count = OpenGameScreens();
    if (count < 0) {
        std::error_code ec;
        std::filesystem::remove_all(home, ec);
        std::fprintf(stderr, "lumo-levelsheet: the display could not be opened\n");
        return 1;
    }
    // Every pack there is: while the campaign is written, packs past a gap
    // (which the catalogue does not count) are shown as well.
    std::vector<int> levels;
    for (int n = 1; n < LEVEL_INFO_ROWS; ++n)
        if (FileType(LevelPackPath(n)) == FILETYPE_FILE) levels.push_back(n);
    std::vector<TSheetCell> cells;
    // One pass of the main loop before the first level: its opening then
    // starts on the loop's game clock, as every later one does (and as
    // level select starts a level). On the start-up's clock the clock jumps
    // at the first pass, and every title of the opening, "Go!" with the
    // level's name, flies in at once.
    driver.Run(1);
    int frame = 1;
    int refused = 0;  // the exit code: 1 once a level was refused
    for (int n : levels) {
        char name[32];
        std::snprintf(name, sizeof name, "level%03d.png", n);
        TDriverEvent shot;
        shot.kind = TDriverEvent::SHOT;
        shot.frame = frame + frames - 1;
        shot.path = JoinPath(shots, name);
        driver.Add(shot);
        if (!StartLevelScreen(n, true)) {
            std::fprintf(stderr, "lumo-levelsheet: the game refused level %d (its pack cannot be read)\n", n);
            refused = 1;
        }
        driver.Run(frames);
        if (StopSignal()) EndByStopSignal();
        frame += frames;
        cells.push_back({n, LoadPixmap(shot.path)});
        if (!cells.back().frame) {
            std::fprintf(stderr, "lumo-levelsheet: no picture of level %d\n", n);
            continue;
        }
        if (thumbs) {
            char jpg[16];
            std::snprintf(jpg, sizeof jpg, "%03d.jpg", n);
            const TPixmapPtr picture = MakeThumbnail(*cells.back().frame);
            if (!picture || !SaveThumbnailJPEG(*picture, JoinPath(out, jpg))) {
                std::fprintf(stderr, "lumo-levelsheet: cannot write %s\n", JoinPath(out, jpg).c_str());
                std::error_code ec;
                std::filesystem::remove_all(home, ec);
                return 1;
            }
            cells.back().frame = nullptr;
        }
    }
    std::error_code ec;
    std::filesystem::remove_all(home, ec);
    if (thumbs) {
        std::printf("lumo-levelsheet: %zu level picture(s) in %s\n", levels.size(), out.c_str());
        return refused;
    }
    if (!SavePixmapPNG(ComposeSheet(cells, kColumns), out)) {
        std::fprintf(stderr, "lumo-levelsheet: cannot write %s\n", out.c_str());
        return 1;
    }
    std::printf("lumo-levelsheet: %zu level(s) in %s (the game counts %d)\n", levels.size(), out.c_str(), count);
    return refused;
}
