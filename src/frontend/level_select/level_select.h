// Level select: replays any level the player has passed, outside the course
// of the game. A panel slides up from the bottom edge while ten level
// pictures drop into their cells; the arrows turn pages, the two boxes pick
// the game type whose records are shown and in which the level is played,
// a click selects a picture and shows its three best results, PLAY (or a
// double click) starts it, RANDOM starts one of the passed levels, BACK
// returns to the screen that opened it.
#pragma once

#include <array>
#include <memory>
#include <string>

#include "framework/text/bmfont.h"
#include "framework/widgets/button_widget.h"
#include "framework/widgets/check_box.h"
#include "framework/widgets/image_widget.h"
#include "frontend/persistence/level_record.h"
#include "shell/dialogs/widget_updater.h"

class TGameData;
class TLevelSelect;

// One level's picture in the grid.
class TLevelIcon : public TWidget {
public:
    int id = 0;
    TImagePtr Image;  // null when the level has no picture: drawn as locked
    uint8_t Locked = 1;
    TLevelRecordPtr NormalRecord, RelaxedRecord;
    TWidgetUpdaterPtr Updater;
    int start_x = 0, start_y = 0, target_x = 0, target_y = 0;
    int ShowTime = 0, HideTime = 0;
    int sound = 0;
    int TranslateX = 1, TranslateY = 1;
    float OverAlpha = 0, OverAlphaSpeed = 0.1f;
    int AlphaState = 0;
    int IsDown = 0;
    std::weak_ptr<TLevelSelect> Listener;
    int PressedTime = 0;

    int Update(float dt) override;
    int Draw() override;
    // Selects the picture (a second click within 200 ms plays it).
    int DePress(int id) override;
    int AddedToManager() override;
    int RemovedFromManager() override;
    int MouseUp(int button) override;
    int LetGo() override {
        IsDown = 0;
        return 0;
    }
    int MouseDown(int button) override;
    // Shows level `id` in place: picture, lock and records.
    virtual int Change(int id);
    virtual int StartShow();
    virtual int StartHiding();
    virtual int IsShowed();
    virtual int IsShowing();
    virtual int IsHided();
    virtual int IsHiding();

private:
    void Load();
};
using TLevelIconPtr = std::shared_ptr<TLevelIcon>;

class TLevelSelect : public TWidget {
public:
    static constexpr int BUTTON_PLAY_ID = 1, BUTTON_RANDOM_ID = 2, BUTTON_BACK_ID = 3, CB_NORMAL_ID = 6,
                         CB_RELAXED_ID = 7;
    int BUTTON_ARROW_L_ID = 4, BUTTON_ARROW_R_ID = 5;
    TButtonWidgetPtr BUTTON_PLAY, BUTTON_RANDOM, BUTTON_BACK, BUTTON_ARROW_L, BUTTON_ARROW_R;
    TCheckboxPtr CB_NORMAL, CB_RELAXED;
    TImageWidgetPtr Back;
    TImagePtr Image;
    TWidgetUpdaterPtr Updater;
    int PressedID = 0;
    int MainMenu = 0;  // 1 when opened from the main menu, 0 from the map
    int Leaving = 0;   // 1 once the director fades for the pressed button
    TBMFontPtr Font;
    std::string LevelText, NamesText, ScoresText;
    std::array<TLevelIconPtr, 10> Icon;
    int page = 0, pages = 0;
    int SelectedID = 0;
    int RandomLevel = 0;

    TLevelSelect() { MouseSensetive = 0; }
    int Update(float dt) override;
    int Draw() override;
    int SetPosition(int x, int y) override;
    int DePress(int id) override;
    int CheckBoxChecked(int id, int checked) override;
    int AddedToManager() override;
    int RemovedFromManager() override;
    int SetHided(int hided) override;
    virtual int LoadPage(int page);
    // Starts level SelectedID as a level-select level, once the director
    // has asked for the game screen.
    virtual int Start();
    // Asks the director for the change the pressed button leads to, once the
    // last icon starts to go; and the dialog's step at its black.
    void LeaveAtBlack();
    void LeftFor(int action);
    virtual int StartShow();
    virtual int StartHiding();
};
using TLevelSelectPtr = std::shared_ptr<TLevelSelect>;

// The picture of level id: data/img/gui/level_select/NNN.jpg.
std::string LevelPicturePath(int id);
// Whether level id may not be played from level select with this saved
// game (none: every level is locked).
bool LevelLocked(const TGameData* data, int id);
// The highest level RANDOM may start with this saved game; 0 locks RANDOM.
int RandomLevelLimit(const TGameData* data);

// The picture selected, or null.
extern std::weak_ptr<TLevelIcon> gSelectedLevelIcon;
// Opens level select; fromMenu 1 when the main menu opens it, 0 the map.
int ShowLevelSelect(int fromMenu);
void ResetLevelSelectGlobals();
