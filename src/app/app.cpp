#include "app/app.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "app/close_question.h"
#include "framework/core/main_loop.h"
#include "framework/core/mouse.h"
#include "framework/text/log.h"
#include "framework/widgets/screen_director.h"
#include "framework/widgets/widget_manager.h"
#include "frontend/credits/credits.h"
#include "frontend/credits/help.h"
#include "frontend/game_over/game_complete.h"
#include "frontend/game_over/game_over.h"
#include "frontend/tally/level_complete.h"
#include "frontend/persistence/level_record.h"
#include "frontend/main_menu/main_menu.h"
#include "frontend/map/map_mode.h"
#include "frontend/players/user_options.h"
#include "frontend/persistence/profile.h"
#include "frontend/persistence/scores_file.h"
#include "frontend/trophies/trophy_room.h"
#include "frontend/trophies/trophy.h"
#include "frontend/trophies/trophy_popup.h"
#include "village/story/story_hooks.h"
#include "platform/audio.h"
#include "platform/clock.h"
#include "platform/display_loss.h"
#include "platform/files.h"
#include "platform/input.h"
#include "platform/random.h"
#include "platform/stop_signal.h"
#include "platform/system.h"
#include "platform/window.h"
#include "puzzle/game/game.h"
#include "puzzle/hud/game_menu.h"
#include "puzzle/hud/in_game_interface.h"
#include "puzzle/level/level.h"
#include "puzzle/level/static_path.h"
#include "puzzle/puzzle_hooks.h"
#include "puzzle/world/player.h"
#include "puzzle/world/world.h"
#include "shell/app/data_folder.h"
#include "shell/app/resource_binding.h"
#include "shell/app/single_instance.h"
#include "shell/app/startup.h"
#include "shell/audio/sound_manager.h"
#include "shell/dialogs/options.h"
#include "shell/shell_hooks.h"
#include "shell/text/dialog_script.h"
#include "shell/text/language.h"
#include "shell/text/typewriter.h"
#include "village/brownie_transform.h"
#include "village/buildings/upgrades.h"
#include "village/tutorial.h"
#include "village/village_hooks.h"
#include "village/screen/village_screen.h"
#include "frontend/trophies/trophy.h"

namespace {

// "The folder <path> is a link or no folder at all ..." in the main text table.
constexpr int kTextDataFolderRefused = 68;
// "The file <path> is a link or no plain file ..." in the main text table.
constexpr int kTextLockFileRefused = 74;
// "The file <path> cannot be opened (<reason>) ..."
constexpr int kTextLockFileUnopened = 75;
// "The folder <path> cannot be written (<reason>), so the game cannot make its lock file there ..."
constexpr int kTextLockFolderUnwritable = 79;

bool gStarted = false;

// Builds what the start-up creates before it reads the command line, in
// the game's order. Lists are globals of their modules and start empty.
void CreateSingletons() {
    gWorld = std::make_shared<TWorld>();
    // gFade (constant, first in gVisualsList) exists from load on.
    TAuthor::Init();
    gStrings = std::make_shared<TStrings>();
    gStrings->LoadStrings();
    gPlayer = std::make_shared<TPlayer>();
    gInGameInterface = std::make_shared<TInGameInterface>();
    gRedLine = std::make_shared<TRedLine>();
    gThermometer = std::make_shared<TThermometer>();
    gUpgradeList.Clear();
    gLevel = std::make_shared<TLevel>();
    LoadLanguageTexts();
    gTutorial = std::make_shared<TTutorial>();
    gStaticPath = TStaticPath::Create();
}

void CreateScreens() {
    gVillage = std::make_shared<TVillageMode>();
    gTrophyRoom = std::make_shared<TTrophyRoom>();
    gGame = std::make_shared<TGame>();
    gMainMenu = std::make_shared<TMainMenu>();
    gMapMode = std::make_shared<TMapMode>();
}

TProfile* CurrentProfile() { return gPlayer && gPlayer->Profile ? gPlayer->Profile.get() : nullptr; }

void BindShellHooks() {
    TShellHooks& h = gShellHooks;
    h.PlayerName = [] {
        const TProfile* p = CurrentProfile();
        return p ? p->name : std::string();
    };
    h.VillageType = [] { return static_cast<int>(gVillageType); };
    h.VillageZoom = [] { return gVillage ? gVillage->Closing_scale : 1.0f; };
    h.VillageScroll = [] { return gVillage ? gVillage->Scroll_x : 0.0f; };
    h.TutorialCreate = [](int id, int x, int y, int circle) {
        if (gTutorial) gTutorial->Create(id, x, y, circle);
    };
    h.TutorialHide = [] {
        if (gTutorial) gTutorial->StartHiding2();
    };
    h.Round = [] {
        TRoundInfo round;
        if (!gGame) return round;
        round.playing = true;
        round.Round = gGame->Round;
        round.Stage = gGame->Stage;
        round.GameMode = gGame->GameMode;
        return round;
    };
    h.PauseGame = [](int on) {
        if (gGame) gGame->Pause(on);
    };
    h.GameStartText = [] {
        if (gGame) gGame->StartText();
    };
    h.GameEndText = [] {
        if (gGame) gGame->EndText();
    };
    h.PlayerHover = [](int on) {
        if (gPlayer) gPlayer->enable_hover = on;
    };
    h.ShowGameMenu = [] {
        if (gGame) ShowGameMenu(gGame);
    };
    h.ShowCredits = [] {
        RequestScreen(kScreenNone, kScreenMainMenu);
        ShowCredits();
    };
    h.ShowUserOptions = [] { ShowUserOptions(); };
    h.SubmitScore = [] { SubmitScore(); };
}

void BindPuzzleHooks() {
    TPuzzleHooks& h = gPuzzleHooks;
    h.Progress = []() -> TGameProgress* {
        TProfile* p = CurrentProfile();
        return p ? p->data.get() : nullptr;
    };
    h.ReloadProgress = [] {
        TProfile* p = CurrentProfile();
        return p && !p->path.empty() && p->ReloadHeader() != 0;
    };
    h.LoadVillage = [](int type) {
        if (gVillage) gVillage->Load(type);
    };
    h.ShowGameOver = [] { ShowGameOver(); };
    h.ShowHelp = [] { ShowHelp(); };
    h.ShowLevelComplete = []() -> TWidgetPtr { return ShowLevelComplete(); };
    h.StartFinale = [] { TBrownieTransform::Create(); };
    h.ShowGameComplete = [] { ShowGameComplete(); };
}

void BindStoryHooks() {
    gStoryHooks.TrophyEnable = [](const std::string& name) { TTrophy::Enable(name); };
    gStoryHooks.ShowTrophyWidget = [](const std::string& image) -> TWidgetPtr { return ShowTrophyWidget(image); };
    gStoryHooks.ReleaseTrophyWidget = [](const TWidgetPtr& popup) { ReleaseTrophyWidget(popup); };
}

void BindVillageHooks() {
    TVillageHooks& h = gVillageHooks;
    h.Progress = [] {
        TVillageProgress p;
        const TProfile* profile = CurrentProfile();
        p.profile = profile != nullptr;
        p.data = profile && profile->data;
        if (p.data) {
            p.Stage = profile->data->Stage;
            p.Level = profile->data->Level;
        }
        return p;
    };
    h.SaveProfile = [] {
        TProfile* p = CurrentProfile();
        return p && p->data ? p->Save() : 0;
    };
    h.LoadProfileData = [] {
        TProfile* p = CurrentProfile();
        return p && p->data ? p->LoadData() : 0;
    };
    h.SetGameCompleted = [] {
        TProfile* p = CurrentProfile();
        if (p && p->data) p->data->GameCompleted = 1;
    };
    h.SubmitScore = [] { SubmitScore(); };
    h.EnableTrophy = [](const std::string& name) { TTrophy::Enable(name); };
    h.TrophyImageShowing = [] { return gTrophyImageShowing != 0; };
    h.ClearTrophyWidgets = [] { TTrophyWidget::Clear(); };
    h.ShowGameComplete = [] { ShowGameComplete(); };
}

}  // namespace

void BindHooks() {
    BindShellHooks();
    BindPuzzleHooks();
    BindStoryHooks();
    BindVillageHooks();
}

void SetUpScreens() {
    gTrophyRoom->Resize(0, 0, kScreenW, kScreenH);
    const TWidgetPtr screens[] = {gMapMode, gMainMenu, gVillage, gTrophyRoom, gGame};
    for (const TWidgetPtr& screen : screens) {
        if (screen != gTrophyRoom) screen->Resize(0, 0, kScreenW, kScreenH);
        gWidgetManager->AddWidget(screen);
        // The trophy room places its back button in Resize, which needs the
        // button its AddedToManager creates.
        if (screen == gTrophyRoom) screen->Resize(0, 0, kScreenW, kScreenH);
    }
    TLevel::SetLevel(gStartLevel);
    RequestScreen(kScreenNone, kScreenStartUp);
    gVillage->PlayTime = gTime;
    TProfile::LoadProfiles();
    if (gStartLevel == 1) {
        RequestScreen(kScreenMainMenu, kScreenStartUp);
    } else {
        // A first run has no profile yet: the level still starts, with
        // nothing to erase or save.
        if (const auto& profile = gPlayer->Profile) {
            if (!profile->data) profile->data = std::make_shared<TGameData>();
            profile->data->EraseData();
            profile->data->Level = gStartLevel;
            profile->data->Stage = TLevel::GetInfo(gStartLevel, 0);
            TLevel::SetLevel(gStartLevel);
            profile->Save();
        } else {
            LogWrite("no profile yet: level " + std::to_string(gStartLevel) + " starts without saving",
                     LOG_WARNING, "game");
        }
        RequestScreen(kScreenGame, kScreenStartUp);
        gGame->Start();
    }
}

void RunGame() {
    SetUpScreens();
    RunMainLoop();
    ReleaseSingleInstance();
    ShutdownFramework();
}

int GameStartup(int argc, char** argv) {
    if (gStarted) return 0;
    const std::vector<std::string> words(argv + std::min(argc, 1), argv + std::max(argc, 0));
    if (AsksForHelp(words)) {
        std::fputs(UsageText().c_str(), stdout);
        return 0;
    }
    for (const std::string& word : ParseCommandLine(words).ignored)
        std::fprintf(stderr, "lumo: ignoring \"%s\": not a word the game takes there (lumo --help lists them)\n",
                     TerminalText(word).c_str());
    // Before anything is made (the per-user folder, the log): a game that
    // cannot show a window says so and ends, rather than play unseen.
    if (std::string why; !DisplayFound(why)) {
        std::fprintf(stderr, "lumo: %s\n", why.c_str());
        return 1;
    }
    gStarted = true;
    StartUpGame(argc, argv);
    RunGame();
}

void StartUpGame(int argc, char** argv) {
    const uint32_t begun = CurrentMillis();
    FrameworkInit();
    BindHooks();
    CreateSingletons();

    std::vector<std::string> words;
    for (int i = 1; i < argc; ++i) words.push_back(argv[i]);
    const TCommandLine cl = ParseCommandLine(words);
    gColorDepth = cl.colorDepth;

    LoadDialogs();

    int lockError = 0;
    bool noLockFile = false;
    switch (AcquireSingleInstance(&lockError, &noLockFile)) {
    case TInstanceLock::Held:
        break;
    case TInstanceLock::AnotherCopy:
        // The running copy owns log.xml: opening the log here would empty it.
        std::fprintf(stderr, "lumo: another copy is already running; this one ends\n");
        ShutdownFramework(0);
    case TInstanceLock::NotOurs:
        // Without the lock another copy may be running: nothing is written,
        // not even the log.
        Notify(FillText(gStringText[kTextLockFileRefused], {SingleInstanceLockPath()}), true);
        ShutdownFramework(1);
    case TInstanceLock::Unknown:
        // Whether another copy runs cannot be known: the same, with the
        // system's reason, naming the folder when it refused to make the file.
        if (noLockFile) {
            const std::string folder = ExtractDir(SingleInstanceLockPath());
            Notify(FillText(gStringText[kTextLockFolderUnwritable], {folder, std::strerror(lockError)}), true);
        } else {
            Notify(FillText(gStringText[kTextLockFileUnopened], {SingleInstanceLockPath(), std::strerror(lockError)}),
                   true);
        }
        ShutdownFramework(1);
    }
    SetAppTitle(GameTitle());

    // The desktop is asked before the sound device starts its thread: SDL's
    // video part fills the hint list the new thread reads, and SDL guards
    // that list with no lock.
    if (const int hz = DesktopRefreshRate(); hz > 0) gDesktopHz = hz;

    gAudioEnabled = SetAudioDriver("DirectSound") ? 1 : 0;

    InstallLoopHooks();
    InstallCloseQuestion();
    gFrameSync->TargetFPS = 60;
    gFrameTimer = CreateTimer(55);
    SeedRnd(CurrentMillis());

    gRenderer = cl.renderer;
    SetGraphicsDriver(gRenderer == 0 ? "ogl" : gRenderer == 1 ? "dx7" : "");

    if (!DataFolderIsOurs()) {
        // Nothing is written or removed through a link: not even the log.
        Notify(FillText(gStringText[kTextDataFolderRefused], {ProfileFolder() + "data"}), true);
        ReleaseSingleInstance();
        ShutdownFramework(1);
    }
    LogOpen(DataFolder());
    // A stop signal that finds the game busy (a long load) ends it from the
    // watchdog: the log still says so and ends well-formed.
    // A display that goes away mid-game (the X server ended first) ends the
    // game without its fade, but with the exit's writes and a whole log.
    SetDisplayLostWrites([] {
        LogWrite("the display has gone away: the game ends without its fade", LOG_ERROR, "resources");
        ExitWrites();
        StopFrameworkThreads();
        LogClose();
    });
    SetStopLastWords([] {
        LogWrite("ended by signal " + std::to_string(StopSignal()) + " while busy", LOG_WARNING, "resources");
        LogClose();
    });
    // Saves cut short when the game was last killed leave their temporary
    // files behind; only this copy runs now, so none is being written.
    for (const std::string& folder : {ProfileFolder(), DataFolder()})
        if (const int n = RemoveInterruptedSaves(folder))
            LogWrite(std::to_string(n) + " unfinished save(s) removed from " + folder, LOG_WARNING);
    TLevelRecord::Load();
    LoadResources();
    TLevel::CountLevels();
    gInGameInterface->Load();

    if (!OpenDisplay()) {
        const std::string why = "The display could not be opened (800x600, any renderer).";
        LogWrite(why, LOG_ERROR, "resources");
        Notify(why, true);
        ReleaseSingleInstance();
        ShutdownFramework(1);
    }
    SetWindowTitle(AppTitle());

    if (gCustomCursorOption) {
        gMouse->custom = 0;
        gMouse->system = 0;
        gMouse->Init(CURSOR_ARROW, "IMAGE_GUI_CURSOR_01", 1);
    } else {
        gMouse->custom = 1;
        gMouse->SystemInit();
    }
    gMouse->Center();

    CreateScreens();

    const uint32_t beforeSplash = CurrentMillis();
    FlushKeys();
    FlushMouse();
    gMouse->Hide();
    ShowSplashLogos();
    FlushKeys();
    FlushMouse();
    const uint32_t afterSplash = CurrentMillis();

    LoadGameResources();
    gMouse->Show();
    LogStartupTime(begun, afterSplash - beforeSplash);
}
