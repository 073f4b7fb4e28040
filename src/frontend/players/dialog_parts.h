// Pieces the front end's small modal panels share: their buttons, the end
// of a slide-out, and the main menu's input while a panel is over it.
#pragma once

#include <memory>
#include <string>

#include "frontend/persistence/profile.h"

#include "framework/widgets/button_widget.h"

// "That name is taken" in the main text table.
constexpr int kTextNameTaken = 43;
// "The old save of <name> was damaged. It is kept ... as <file>."
constexpr int kTextOldSaveKept = 67;
// A damaged save found when the players are listed: kept aside as <file>,
// or left where it was.
constexpr int kTextDamagedSaveKept = 70, kTextDamagedSaveStays = 71;
// Several of them: <count> kept aside, or <count> of which <unkept> could
// not be.
constexpr int kTextDamagedSavesKept = 76, kTextDamagedSavesStay = 77;
// A name refused because its damaged save cannot be kept aside: the folder
// is full of kept copies, or the copy could not be written (and why).
constexpr int kTextNameCopiesFull = 72, kTextNameCopyFailed = 73;

// A button with a three-frame face reporting `id` to `listener`, added to the
// widget manager as an entry of its own.
TButtonWidgetPtr AddAnimButton(const std::string& faceId, int id, const TWidgetPtr& listener);
// The same with a still face (and a highlight face when overId is given),
// shifted by (translateX, translateY) while held.
TButtonWidgetPtr AddImageButton(const std::string& imageId, const std::string& overId, int id,
                                const TWidgetPtr& listener, int translateX, int translateY);
// Takes the widget out of the widget manager once: the pointer is emptied,
// so a second removal of its owner finds nothing left to remove.
void RemoveOwnWidget(TWidgetPtr widget);
template <class... W>
void RemoveOwnWidgets(std::shared_ptr<W>&... widgets) {
    (RemoveOwnWidget(std::move(widgets)), ...);
}

// The main menu stops taking input under a panel, or takes it again: the
// boards, the help line, the player line and the player link. Either way a
// pending release of the left button is dropped.
void MenuTakesInput(int on);
// The greeting on the main menu's player line for the current player:
// faded in afresh (`fade` 1) or put in place at once.
void GreetCurrentPlayer(int fade);
// Tells a new player who took the name of a damaged save where that save is
// kept. The system's own message box (Notify) tells it: it is wrapped to any
// length, and a file name after the widest player name (eight W's and
// ".dat.bad99") is wider than the game's message box.
void TellDamagedSaveKept(const std::string& name, const std::string& keptAs);
// Tells the player of the damaged saves the players' listing found, all in
// one notice whatever their number: the one save and its copy, or how many
// there are and how many of them could not be kept aside (the log names
// them). In the game's message box when the text fits it, else in the
// system's. Returns true when a message box of ours opened, false when
// there was nothing to tell or the system's box told it.
bool TellDamagedSaves();
// What the player is told when `name` is refused: taken, or its damaged
// save could not be kept aside, and why.
std::string NameRefusalText(const std::string& name, const TNameClaim& claim);
