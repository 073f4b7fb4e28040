/*
 * Plays a village visit by looking at the game's globals and queuing at most one click per call.
 * Step works down a fixed priority: a story dialog, the build dialog (handed to Shop), a villager
 * with a quest, the BUILD button and last PLAY, returning once one of them claims the frame.
 * Nothing is decided while the pointer is busy, so the screen has had time to answer the previous
 * click.
 */
#include "playthrough/visit_step.h"

#include "framework/widgets/widget_manager.h"
#include "puzzle/world/player.h"
#include "framework/core/main_loop.h"
#include "village/buildings/build_dialog.h"
#include "village/buildings/upgrades.h"
#include "village/screen/panel.h"
#include "village/screen/village_screen.h"
#include "village/story/dialog_village.h"
#include "village/villagers/villager.h"

namespace {

constexpr int kPlayRepeat = 240;   // frames before PLAY is pressed again
constexpr int kShopLookMs = 2000;  // the build dialog is looked at this long before the first click
constexpr int kReadMs = 3000;      // a story dialog is read this long before it is skipped

std::shared_ptr<TDialogVillage> OpenDialog() {
    if (!gWidgetManager) return nullptr;
    for (const TWidgetPtr& w : gWidgetManager->WidgetsList)
        if (auto d = std::dynamic_pointer_cast<TDialogVillage>(w); d && !d->Death) return d;
    return nullptr;
}

bool Usable(const TButtonWidgetPtr& b) { return b && b->Visible && b->Enable && !b->locked; }

// A villager waiting with a quest, on screen, or null.
TVillageCreaturePtr QuestGiver() {
    if (!gQuestPending || !gCreatureList) return nullptr;
    for (const TVillageCreaturePtr& c : *gCreatureList) {
        if (c->Emotion != static_cast<int>(TActivity::QUEST) || c->in_da_house || c->hided) continue;
        // Scroll_x turns a village position into a screen one: x 500 with a scroll of -300 stands
        // at 200. The 20 pixel margins keep the click off the screen's left edge and the panel.
        const float x = c->x + gVillage->Scroll_x;
        if (x > 20 && x < TPanel::SHOWN_X - 20) return c;
    }
    return nullptr;
}

}  // namespace

// Does one thing per call: buys the current offer, else turns the carousel, else closes the
// dialog. Once bought_ is set, a later call goes straight to the cross.
void TVisitStep::Shop() {
    const TUpgradeDialogPtr& dialog = gVillage->UpgradeDialog;
    if (shopOpened_ < 0) shopOpened_ = gTime;
    if (dialog->Scrolling || gTime - shopOpened_ < kShopLookMs) return;
    const TUpgradePtr offer = dialog->CurrentUpgrade;
    const int money = gPlayer ? gPlayer->money : 0;
    const int offers = static_cast<int>(dialog->AvailUpgrades.Count());
    if (bought_.empty() && offer && dialog->AvailUpgrades.Contains(offer) && offer->cost <= money &&
        Usable(dialog->Build)) {
        bought_ = offer->upgrade_name;
        pointer_.Click(dialog->Build);
        return;
    }
    // The turns are capped by the number of offers: with three on offer and none affordable, the
    // arrow is clicked three times, then gaveUp_ is set and the dialog closed.
    if (bought_.empty() && turns_ < offers && Usable(dialog->ArrowR)) {
        ++turns_;
        pointer_.Click(dialog->ArrowR);
        return;
    }
    if (bought_.empty()) gaveUp_ = true;
    pointer_.Click(dialog->Cross);
}

void TVisitStep::Step() {
    // Counted ahead of the early returns, so frames spent in dialogs or waiting for the pointer
    // also bring the next PLAY closer.
    ++waited_;
    if (pointer_.Busy() || !gVillage || !gVillage->Visible) return;
    if (const auto dialog = OpenDialog()) {
        // Each line is read a moment before it is skipped.
        if (dialog != talk_.lock()) talk_ = dialog, talkSince_ = gTime;
        if (gTime - talkSince_ >= kReadMs && Usable(dialog->ButtonSkip)) pointer_.Click(dialog->ButtonSkip);
        return;
    }
    if (gVillage->UpgradeDialog && gVillage->UpgradeDialog->Visible) {
        Shop();
        return;
    }
    shopOpened_ = -1;
    const TPanelPtr& panel = gVillage->Panel;
    if (!panel || !gVillage->UserInputEnable) return;
    if (const TVillageCreaturePtr c = QuestGiver()) {
        pointer_.Click(static_cast<int>(c->x + gVillage->Scroll_x), static_cast<int>(c->y + c->jump_h - 5));
        return;
    }
    // buying_ is not cleared again, so this object presses BUILD at most once.
    if (!buying_ && !gaveUp_ && bought_.empty() && gBuiltThisVisit == 0 && Usable(panel->Button_BUILD)) {
        buying_ = true;
        pointer_.Click(panel->Button_BUILD);
        return;
    }
    // A building bought is finished (and its dialog shown) before PLAY.
    if (!bought_.empty() && gBuiltThisVisit == 0) return;
    if (waited_ >= kPlayRepeat && Usable(panel->Button_PLAY)) {
        waited_ = 0;
        pointer_.Click(panel->Button_PLAY);
    }
}
