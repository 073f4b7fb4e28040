// hostile_load: what a player's save or a level pack from elsewhere costs the
// game, for audits of hostile files (run it under /usr/bin/time -v for the
// peak memory). The real game starts headless on the generated program
// folder with the per-user folder of $LUMO_HOME.
//
//   hostile_load save FILE [FRAMES]   FILE becomes the only player's save and
//                                     the saves are read again; the player
//                                     is chosen, the village is shown
//                                     at the saved stage and then at the
//                                     next, FRAMES frames each (100)
//   hostile_load pack FILE            FILE is read as level 1's pack
//   hostile_load archive FILE         FILE is read as the resource archive
//
// Prints the seconds the start-up took and, apart, the seconds the file took
// (read, and for a save the two visits), and the villagers after each visit;
// the game's log (in $LUMO_HOME/data) says what was refused.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/app.h"
#include "driver/fake_clock.h"
#include "driver/level_start.h"
#include "framework/core/main_loop.h"
#include "framework/resources/archive.h"
#include "framework/text/log.h"
#include "frontend/main_menu/main_menu.h"
#include "frontend/persistence/profile.h"
#include "platform/files.h"
#include "puzzle/game/game.h"
#include "puzzle/level/level_pack.h"
#include "puzzle/world/player.h"
#include "shell/app/data_folder.h"
#include "village/screen/village_screen.h"
#include "village/villagers/villager.h"

namespace {

void Frames(int n) {
    for (int i = 0; i < n; ++i) {
        RunLoopHooks();
        FinishFrame(BeginFrame(true), true);
    }
}

int Save(const std::string& file, int frames, std::chrono::steady_clock::time_point& began) {
    if (OpenGameScreens() < 0) return 1;
    std::printf("start-up %.2f s\n", std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count());
    began = std::chrono::steady_clock::now();
    // The player's save read as the start-up reads the saves.
    if (!CopyFile(file, ProfileFolder() + "Anna.dat")) return 1;
    TProfile::LoadProfiles();
    TProfilePtr player = TProfile::SearchByName("Anna");
    if (!player) {
        std::printf("the save gives no player\n");
        player = TProfile::Create("Anna", 0);
    }
    gPlayer->Profile = player;
    player->SetUser();
    const int stage = player->data ? player->data->Stage : 0;
    std::printf("saved stage %d, level %d\n", stage, player->data ? player->data->Level : 0);
    for (int s : {stage, stage + 1}) {
        if (s < 1 || s > 9999) s = 2;
        gMainMenu->SetHided(1);
        gGame->Stage = s;
        gVillage->Load(1);
        gVillage->SetHided(0);
        Frames(frames);
        gVillage->SetHided(1);
        std::printf("visit at stage %d: %u villagers, game stage %d, level %d\n", s,
                    gCreatureList ? static_cast<unsigned>(gCreatureList->Count()) : 0u, gGame->Stage, gGame->Level);
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: hostile_load save|pack|archive FILE [FRAMES]\n");
        return 2;
    }
    const std::string mode = argv[1], file = std::filesystem::absolute(argv[2]).string();
    const int frames = argc > 3 ? std::atoi(argv[3]) : 100;
    if (!ChangeDir(LUMO_GAME_DIR)) return 1;
    TFakeClockScope clock;
    auto began = std::chrono::steady_clock::now();
    int code = 0;
    if (mode == "save") {
        code = Save(file, frames, began);
    } else if (mode == "pack") {
        LogOpen(DataFolder());
        gSmallPakName = file;
        TPak::Init();
        std::printf("%u members\n", static_cast<unsigned>(gSmallPakList.Count()));
    } else if (mode == "archive") {
        LogOpen(DataFolder());
        gPakPath = file;
        std::printf("%d entries\n", ReadPakDirectory());
    } else {
        return 2;
    }
    std::printf("%.2f s\n", std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count());
    LogClose();
    return code;
}
