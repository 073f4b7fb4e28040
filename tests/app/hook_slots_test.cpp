// Every slot through which a lower layer reaches a higher one is filled by
// the game's own start-up: each slot is unbound, the real start-up runs
// (src/app's BindHooks, the screens it makes, the main loop's hooks), and a
// slot still empty is named. A slot the game leaves empty on purpose is
// listed with the reason, and must stay empty.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <type_traits>
#include <vector>

#include "app/app_reset.h"
#include "driver/level_start.h"
#include "framework/core/main_loop.h"
#include "framework/widgets/screen_director.h"
#include "frontend/main_menu/main_menu.h"
#include "frontend/map/map_mode.h"
#include "frontend/trophies/trophy_room.h"
#include "puzzle/game/game.h"
#include "village/screen/village_screen.h"
#include "platform/files.h"
#include "puzzle/puzzle_hooks.h"
#include "shell/dialogs/options.h"
#include "shell/shell_hooks.h"
#include "support/test_env.h"
#include "village/buildings/upgrades.h"
#include "village/story/story_hooks.h"
#include "village/village_hooks.h"
#include "village/village_state.h"

namespace {

// A new slot in one of these tables must be listed below: the tables hold
// nothing but slots, so their size counts them.
constexpr size_t kSlot = sizeof(std::function<void()>);
static_assert(sizeof(TShellHooks) == 15 * kSlot, "a new gShellHooks slot: list it in kSlots");
static_assert(sizeof(TPuzzleHooks) == 8 * kSlot, "a new gPuzzleHooks slot: list it in kSlots");
static_assert(sizeof(TStoryHooks) == 3 * kSlot, "a new gStoryHooks slot: list it in kSlots");
static_assert(sizeof(TVillageHooks) == 9 * kSlot, "a new gVillageHooks slot: list it in kSlots");
static_assert(sizeof(TUpgradeHooks) == 6 * kSlot, "a new gUpgradeHooks slot: list it in kSlots");
static_assert(sizeof(TUpgradePictureSource) == 3 * kSlot, "a new gUpgradePictures slot: list it in kSlots");

struct TSlot {
    std::string name;
    std::function<void()> empty;
    std::function<bool()> filled;
    const char* leftEmpty = nullptr;  // why the game leaves it empty; null: the game fills it
};

// What a slot holds before the start-up: answers with an empty value, so the
// start-up runs on past a slot it forgot, and is told apart by its type.
template <class Fn>
struct TUnbound;
template <class R, class... A>
struct TUnbound<std::function<R(A...)>> {
    R operator()(A...) const { return R(); }
};
template <class Fn>
bool Bound(const Fn& slot) {
    return slot && !slot.template target<TUnbound<Fn>>();
}

#define SLOT(slot) \
    TSlot { #slot, [] { slot = TUnbound<std::decay_t<decltype(slot)>>(); }, [] { return Bound(slot); } }
// A slot of the village's state: the start-up's new screen brings a new,
// empty state, so there is nothing to empty before it.
#define VILLAGE_SLOT(slot) \
    TSlot { #slot, [] {}, [] { return Bound(slot); } }
#define EMPTY_SLOT(slot, why) \
    TSlot { #slot, [] { slot = nullptr; }, [] { return static_cast<bool>(slot); }, why }

const char* const kPictureSeam = "tests and the fuzzer put picture stubs here; empty reads the resource files";

std::vector<TSlot> Slots() {
    return {
        SLOT(gShellHooks.PlayerName), SLOT(gShellHooks.VillageType), SLOT(gShellHooks.VillageZoom),
        SLOT(gShellHooks.VillageScroll), SLOT(gShellHooks.TutorialCreate), SLOT(gShellHooks.TutorialHide),
        SLOT(gShellHooks.Round), SLOT(gShellHooks.PauseGame), SLOT(gShellHooks.GameStartText),
        SLOT(gShellHooks.GameEndText), SLOT(gShellHooks.PlayerHover), SLOT(gShellHooks.ShowGameMenu),
        SLOT(gShellHooks.ShowCredits), SLOT(gShellHooks.ShowUserOptions), SLOT(gShellHooks.SubmitScore),

        SLOT(gPuzzleHooks.Progress), SLOT(gPuzzleHooks.ReloadProgress), SLOT(gPuzzleHooks.LoadVillage),
        SLOT(gPuzzleHooks.ShowGameOver), SLOT(gPuzzleHooks.ShowHelp), SLOT(gPuzzleHooks.ShowLevelComplete), SLOT(gPuzzleHooks.StartFinale),
        SLOT(gPuzzleHooks.ShowGameComplete),

        SLOT(gStoryHooks.TrophyEnable), SLOT(gStoryHooks.ShowTrophyWidget), SLOT(gStoryHooks.ReleaseTrophyWidget),

        SLOT(gVillageHooks.Progress), SLOT(gVillageHooks.SaveProfile), SLOT(gVillageHooks.LoadProfileData),
        SLOT(gVillageHooks.SetGameCompleted), SLOT(gVillageHooks.SubmitScore),
        SLOT(gVillageHooks.ShowGameComplete), SLOT(gVillageHooks.EnableTrophy),
        SLOT(gVillageHooks.TrophyImageShowing), SLOT(gVillageHooks.ClearTrophyWidgets),

        // The village screen fills these when the start-up makes it.
        SLOT(gUpgradeHooks.RaidRunning), SLOT(gUpgradeHooks.CreatureHovered), SLOT(gUpgradeHooks.BuildDialogShown),
        SLOT(gUpgradeHooks.InputOff), SLOT(gUpgradeHooks.Scrolling), SLOT(gUpgradeHooks.ClearVillageFlags),

        VILLAGE_SLOT(VillageState().ParaziteModeEnd), VILLAGE_SLOT(VillageState().ShowPanel), VILLAGE_SLOT(VillageState().ScrollTo),
        VILLAGE_SLOT(VillageState().PanelStartShow), VILLAGE_SLOT(VillageState().PanelStartHiding),
        VILLAGE_SLOT(VillageState().CreateZeppelin), VILLAGE_SLOT(VillageState().HidePanel), VILLAGE_SLOT(VillageState().LockPanelButton),
        VILLAGE_SLOT(VillageState().StartSalute), VILLAGE_SLOT(VillageState().HideFrames), VILLAGE_SLOT(VillageState().UpgradeDialogShown),
        VILLAGE_SLOT(VillageState().SetPanelPoints), VILLAGE_SLOT(VillageState().StartRaid),

        // The shell's InstallLoopHooks, which the start-up calls.
        SLOT(gFrameHook), SLOT(gIdleHook), SLOT(gTerminateHook), SLOT(gPlaySoundHook),

        EMPTY_SLOT(gUpgradePictures.Present, kPictureSeam), EMPTY_SLOT(gUpgradePictures.Load, kPictureSeam),
        EMPTY_SLOT(gUpgradePictures.LoadMasked, kPictureSeam),
        EMPTY_SLOT(gDisplayOpener, "tests put a display opener here; empty opens the drawing layer's display"),
    };
}

TEST(HookSlots, TheStartUpFillsEverySlotItShould) {
    if (FileType(std::string(LUMO_GAME_DIR) + "/res.xml") != FILETYPE_FILE) GTEST_SKIP() << "no program folder";
    TTempHome home;
    const std::string previous = CurrentDir();
    ASSERT_TRUE(ChangeDir(LUMO_GAME_DIR));
    ResetAllGlobals();
    const std::vector<TSlot> slots = Slots();
    for (const TSlot& s : slots) s.empty();

    ASSERT_GE(OpenGameScreens(), 1) << "the display did not open";
    for (const TSlot& s : slots) {
        if (s.leftEmpty)
            EXPECT_FALSE(s.filled()) << s.name << " is left empty: " << s.leftEmpty;
        else
            EXPECT_TRUE(s.filled()) << s.name << " is empty after the start-up";
    }
    // Each name the director is asked for stands for the game's own screen,
    // and the start-up leaves the main menu the one screen shown.
    const struct {
        TScreenId id;
        TWidgetPtr screen;
    } screens[] = {{kScreenMainMenu, gMainMenu}, {kScreenMap, gMapMode}, {kScreenGame, gGame},
                   {kScreenVillage, gVillage}, {kScreenTrophyRoom, gTrophyRoom}};
    for (const auto& s : screens) {
        SCOPED_TRACE(ScreenName(s.id));
        ASSERT_TRUE(s.screen);
        EXPECT_EQ(BoundScreen(s.id), s.screen);
        EXPECT_EQ(s.screen->Visible != 0, s.id == kScreenMainMenu);
    }
    ResetAllGlobals();
    ChangeDir(previous);
}

}  // namespace
