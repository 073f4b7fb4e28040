// The village's story dialogs: a board that slides in from the left over the
// village with up to six speaker portraits in small frames around it, a Skip
// and a Close button, and the phrases of one dialog of the script typed
// letter by letter. When the last phrase has gone (or the player closes
// it) the frames slide out, the dialog removes itself and runs the story
// step of its id (story_script.h). Some phrases win a trophy.
//
// While a village dialog lives the village panel ignores its buttons
// (gVillageDialogActive), the panel is away and village input is off.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "framework/effects/anim_image.h"
#include "framework/text/bmfont.h"
#include "framework/widgets/button_widget.h"
#include "framework/widgets/image_widget.h"
#include "framework/widgets/widget.h"
#include "platform/graphics.h"
#include "platform/list.h"
#include "shell/dialogs/widget_updater.h"
#include "shell/text/typewriter.h"

// A speaker the dialogs know: its portrait strip, where the portrait sits
// inside its glow widget, and its rank (lower ranks are laid out first).
struct TVillageSpeaker {
    const char* name;
    const char* anim;  // null: speaks without a portrait
    int x, y;
    int rank;
};

// The speaker of that exact name, or null.
const TVillageSpeaker* FindVillageSpeaker(const std::string& name);
// Rank of a speaker; unknown names rank last.
int VillageSpeakerRank(const std::string& name);

enum { VILLAGE_DIALOG_PORTRAITS = 6, VILLAGE_DIALOG_MAX_BODY = 65534 };

// A dialog body taken apart: its phrases in order (speaker, text) and its
// speakers in order of first appearance. Text outside phrases, unknown tags
// and a phrase never closed are dropped; a body longer than
// VILLAGE_DIALOG_MAX_BODY characters is read up to that length.
struct TVillageDialogBody {
    struct Phrase {
        std::string speaker, text;
    };
    std::vector<Phrase> phrases;
    std::vector<std::string> authors;
};
TVillageDialogBody ParseVillageDialog(const std::string& body);

// The portrait speakers of a speaker list ("Empty" left out) in rank order,
// stable for equal ranks.
std::vector<std::string> SortedPortraitSpeakers(const std::vector<std::string>& authors);

// Where portrait frame k of n sits, from the board's top-left corner.
void PortraitFrameOffset(int n, int k, int& dx, int& dy);
// Where the phrases are printed on the board, and their wrap width.
constexpr int kVillageDialogTextX = 50, kVillageDialogTextY = 50, kVillageDialogTextWidth = 340;

class TDialogVillage;

// One speaker portrait with its glow, dimming and blinking. Its owner
// updates it (the widget manager only draws it).
class TDialogVillageCreature : public TWidget {
public:
    float x = 0, y = 0;  // the portrait inside the widget
    TAnimImagePtr Image;
    TImagePtr Glow;
    std::string name;
    float alpha = 1;       // strength of the inactive overlay
    float glow_alpha = 0;
    float glow_speed = 0.005f;
    int active = 0;
    int state = 0;         // glow: 0 fading out, 1 rising, 2 falling back
    int Blink = 0;
    int BlinkTime = 0;
    int BlinkFrame = 0;
    int BlinkLifeTime = 300;

    int Update(float dt) override;
    int Draw() override;
    int RemovedFromManager() override;
    static std::shared_ptr<TDialogVillageCreature> Create(const std::string& name);
    int BlinkUpdate();
    int SetActive(int a);
};
using TDialogVillageCreaturePtr = std::shared_ptr<TDialogVillageCreature>;

// The slide of one dialog's frames in and out.
class TDialogVillageUpdater {
public:
    std::weak_ptr<TDialogVillage> Dialog;
    int state = 0;  // 0 idle, 1 showing, 2 hiding
    int Stage = 0;
    TAccelObjectPtr Frame01Accel;
    TAccelObjectPtr Frame02Accel[VILLAGE_DIALOG_PORTRAITS];
    TAccelObjectPtr Frame03Accel;
    int Death = 0;
    int sound = 1;
    int sounds[VILLAGE_DIALOG_PORTRAITS] = {};

    static std::shared_ptr<TDialogVillageUpdater> Create(const std::shared_ptr<TDialogVillage>& dialog);
    int StartShow();
    int StartHiding();
    int Update(float dt);
    int UpdateShowing(float dt);
    int UpdateHiding(float dt);
    int IsDeath() const { return Death; }
    int IsHiding() const { return state == 2 ? 1 : 0; }
    int IsShowing() const { return state == 1 ? 1 : 0; }
};
using TDialogVillageUpdaterPtr = std::shared_ptr<TDialogVillageUpdater>;

class TDialogVillage : public TWidget {
public:
    static constexpr int ButtonSkip_ID = 1;
    static constexpr int ButtonClose_ID = 2;

    TButtonWidgetPtr ButtonSkip;
    TButtonWidgetPtr ButtonClose;
    int id = 0;
    int panel = 0;
    TList<TAuthor> Authors;
    TDialogVillageCreaturePtr Creatures[VILLAGE_DIALOG_PORTRAITS];
    TImageWidgetPtr Frame02[VILLAGE_DIALOG_PORTRAITS];
    TImageWidgetPtr Frame03;
    TImagePtr Img;
    TList<TDialogPhrase> Phrases;
    TDialogPhrasePtr Phrase;
    TDialogPrinterPtr PhrasePrinter;
    std::string Author;
    std::string NextAuthor;
    TBMFontPtr Font;
    int Death = 0;
    int Started = 0;
    float alpha = 0;
    float alpha_speed = 0.03f;
    int birthtime = 0;
    TDialogVillageUpdaterPtr Updater;
    TWidgetPtr Trophy;
    int locked = 0;  // the Close button was locked at creation

    int Update(float dt) override;
    int Draw() override;
    int Resize(int x, int y, int w, int h) override;
    int SetPosition(int x, int y) override;
    int DePress(int id) override;
    int AddedToManager() override;
    int RemovedFromManager() override;
    int SetVisible(int v) override;
    int SetHided(int h) override;

    // Removes every village dialog from the widget manager; no story step runs.
    static int Clear();
    // Opens dialog `id` of the script after `delay` ms; locked 1 locks its
    // Close button. Always returns the dialog.
    static std::shared_ptr<TDialogVillage> Create(int id, int delay, int locked);
    std::shared_ptr<TAuthor> GetAuthor(const std::string& name);
    std::shared_ptr<TAuthor> AddAuthor(const std::string& name);
    static int SortAuthors(const std::shared_ptr<TAuthor>& a, const std::shared_ptr<TAuthor>& b);
    int NextPhrase();
    int SkipPhrase();
    int StartShow();
    int StartHiding();

    // The main frame's size (0 without its picture).
    int FrameW() const;
    int FrameH() const;
    // The portrait frames in use (at most six).
    int PortraitCount() const { return portraits_; }
    // Lays out the frames and buttons for the board at (x, y).
    void Layout(float x, float y);
    // Where portrait frame k rests once the board has arrived.
    float RestingFrameX(int k) const;

private:
    int portraits_ = 0;
    bool ended_ = false;
    void SortAuthorList();
    void ForEachPart(void (*apply)(TWidget&, int), int flag);
    // The dialog leaves the manager and its story step runs (once).
    void End();
};
using TDialogVillagePtr = std::shared_ptr<TDialogVillage>;

// 1 while a village dialog lives (set by its updates, cleared when one leaves).
extern int gVillageDialogActive;

// One dialog asked for: which line, with what delay and lock, at what gTime.
struct TDialogVillageRequest {
    int id = 0;
    int delay = 0;
    int locked = 0;
    int time = 0;
};

// Told of every dialog asked for, and of the village's reset: what a log of
// the story (the scripted runs, the tests) listens through. The game has
// none. The village's reset leaves the listener in place.
class TDialogVillageListener {
public:
    virtual ~TDialogVillageListener() = default;
    virtual void Requested(const TDialogVillageRequest& request) = 0;
    virtual void Reset() = 0;
};
extern TDialogVillageListener* gDialogVillageListener;

// A trophy a dialog's phrase wins: at this story stage, dialog and phrase.
struct TDialogTrophyRow {
    int stage, dialog, phrase;
    const char* image;
    const char* name;
};
// The rows, and their count.
const TDialogTrophyRow* DialogTrophyRows(int& count);

void ResetDialogVillageGlobals();
