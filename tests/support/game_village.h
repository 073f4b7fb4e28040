// The village as the game builds it, for the tests that work on the
// village: a village screen made the current one (gVillage), as the
// start-up makes it, with every hook slot filled by the app's own
// BindHooks. The village's state is that screen's; there is no other.
#pragma once

#include <functional>
#include <memory>

#include "app/app.h"
#include "puzzle/puzzle_hooks.h"
#include "shell/shell_hooks.h"
#include "village/buildings/upgrades.h"
#include "village/screen/village_screen.h"
#include "village/story/story_hooks.h"
#include "village/village_hooks.h"

// A new village screen made current, the app's hooks bound; returns it.
// A fixture that empties the village's globals (which drops the screen)
// calls it again afterwards.
inline TVillageMode& MakeGameVillage() {
    gVillage = std::make_shared<TVillageMode>();
    BindHooks();
    return *gVillage;
}

// For one test: MakeGameVillage now, and at the end the screen and the
// hook slots that were there before put back.
class TGameVillageScope {
public:
    TGameVillageScope()
        : village_(gVillage), shell_(gShellHooks), puzzle_(gPuzzleHooks), story_(gStoryHooks),
          hooks_(gVillageHooks), upgrades_(gUpgradeHooks) {
        MakeGameVillage();
    }
    ~TGameVillageScope() {
        gVillage = village_;
        gShellHooks = shell_;
        gPuzzleHooks = puzzle_;
        gStoryHooks = story_;
        gVillageHooks = hooks_;
        gUpgradeHooks = upgrades_;
    }
    TGameVillageScope(const TGameVillageScope&) = delete;
    TGameVillageScope& operator=(const TGameVillageScope&) = delete;

private:
    std::shared_ptr<TVillageMode> village_;
    TShellHooks shell_;
    TPuzzleHooks puzzle_;
    TStoryHooks story_;
    TVillageHooks hooks_;
    TUpgradeHooks upgrades_;
};

// A slot of the village (the game's own, when it has one) with `note` called
// first: a test sees each call while the game's code still runs.
template <class... A, class Note>
std::function<void(A...)> Noting(const std::function<void(A...)>& real, Note note) {
    return [real, note](A... a) {
        note(a...);
        if (real) real(a...);
    };
}
