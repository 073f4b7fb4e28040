// The game-mode choice: a small panel that slides down when a new game is
// about to begin, with NORMAL, RELAXED, LEVEL and a close cross. NORMAL and
// RELAXED set the mode of the coming game and start it; LEVEL leads to level
// select; the cross or Escape closes the panel. The game's mode changes only
// once the panel has slid out, and the player's save data then takes it.
#pragma once

#include <memory>

#include "framework/widgets/button_widget.h"
#include "shell/dialogs/sliding_dialog.h"

class TGameSelect : public TSlidingDialog {
public:
    static constexpr int BUTTON_NORMAL_ID = 1, BUTTON_RELAXED_ID = 2, BUTTON_LEVEL_ID = 3, BUTTON_CROSS_ID = 4;
    TButtonWidgetPtr BUTTON_NORMAL, BUTTON_RELAXED, BUTTON_LEVEL, BUTTON_CROSS;
    int MainMenu = 0;   // 1 opened from the main menu, 0 from the island map

    TGameSelect() : TSlidingDialog(1) {}

    int Update(float dt) override;
    int SetPosition(int x, int y) override;
    int Resize(int x, int y, int width, int height) override;
    int DePress(int id) override;
    int AddedToManager() override;
    int RemovedFromManager() override;
    int SetHided(int hided) override;

private:
    void AfterSlideOut();
    bool done_ = false;
};
using TGameSelectPtr = std::shared_ptr<TGameSelect>;

// Opens the panel; `menu` 1 from the main menu, 0 from the island map.
TGameSelectPtr ShowGameSelect(int menu);
