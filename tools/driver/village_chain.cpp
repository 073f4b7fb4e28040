#include "driver/village_chain.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <optional>

#include "driver/dialog_record.h"
#include "driver/village_start.h"
#include "framework/core/main_loop.h"
#include "framework/widgets/screen_director.h"
#include "framework/widgets/widget_manager.h"
#include "frontend/main_menu/main_menu.h"
#include "frontend/persistence/profile.h"
#include "platform/event_inject.h"
#include "puzzle/game/game.h"
#include "puzzle/level/level.h"
#include "puzzle/puzzle_hooks.h"
#include "puzzle/world/player.h"
#include "shell/dialogs/message_box.h"
#include "shell/visuals/visuals.h"
#include "village/brownie_transform.h"
#include "village/buildings/build_dialog.h"
#include "village/buildings/upgrades.h"
#include "village/screen/panel.h"
#include "village/screen/raid.h"
#include "village/scenes/quake_effect.h"
#include "village/scenes/zeppelin.h"
#include "village/screen/village_screen.h"
#include "village/skip_sign.h"
#include "village/story/dialog_village.h"
#include "village/village_hooks.h"
#include "village/villagers/villager.h"
#include "village/walk/walk_graph.h"

namespace {

using V = TVillageCreature;

constexpr int kLastLevel = 67;  // its completion plays the finale

constexpr int kIncome[36] = {0,   150, 150, 200, 250, 250, 250, 300, 300, 300, 300, 300, 350, 400, 450, 200, 0,   400,
                             450, 500, 500, 300, 550, 500, 600, 600, 600, 600, 600, 650, 650, 700, 700, 750, 400, 0};

const std::map<int, std::vector<std::string>>& Purchases() {
    static const std::map<int, std::vector<std::string>> table = {
        {2, {"hut01"}},
        {3, {"hut02"}},
        {4, {"hut03"}},
        {5, {"hut01b"}},
        {6, {"square", "hut04"}},
        {7, {"hut02b"}},
        {8, {"tavern"}},
        {9, {"hut05", "hut01c"}},
        {10, {"hut03b"}},
        {11, {"hut06", "street"}},
        {12, {"hut04b"}},
        {13, {"hut02c", "hut05b"}},
        {14, {"hut03c"}},
        {15, {"bridge", "hut06b"}},
        {17, {"shut01"}},
        {18, {"plaza"}},
        {19, {"shut02", "shut03"}},
        {20, {"shut01b"}},
        {21, {"shut02b"}},
        {22, {"shut04"}},
        {23, {"cocoa", "shut03b"}},
        {24, {"shut01c"}},
        {25, {"shut05"}},
        {26, {"telescope"}},
        {27, {"shut04b", "shut02c"}},
        {28, {"market"}},
        {29, {"shut06"}},
        {30, {"school"}},
        {31, {"shut05b", "shut03c"}},
        {32, {"shut06b"}},
        {33, {"shut04c"}},
        {34, {"shut05c", "shut06c"}},
    };
    return table;
}

// The village story dialog on screen (still talking or sliding out), if any.
std::shared_ptr<TDialogVillage> OpenDialog() {
    if (!gWidgetManager) return nullptr;
    for (const TWidgetPtr& w : gWidgetManager->WidgetsList)
        if (auto d = std::dynamic_pointer_cast<TDialogVillage>(w)) return d;
    return nullptr;
}

std::shared_ptr<TMessageBox> OpenMessageBox() {
    if (!gWidgetManager) return nullptr;
    for (const TWidgetPtr& w : gWidgetManager->WidgetsList)
        if (auto b = std::dynamic_pointer_cast<TMessageBox>(w)) return b;
    return nullptr;
}

bool FinaleOnScreen() {
    if (!gWidgetManager) return false;
    for (const TWidgetPtr& w : gWidgetManager->WidgetsList)
        if (std::dynamic_pointer_cast<TBrownieTransform>(w)) return true;
    return false;
}

bool ScriptedWalkUnderWay() {
    if (!gCreatureList) return false;
    for (const TVillageCreaturePtr& c : *gCreatureList)
        if (c->ConstantMove[0] && c->Moving) return true;
    return false;
}

// Buildings bought so far (under construction or finished).
std::vector<std::string> Owned() {
    std::vector<std::string> names;
    for (const TUpgradePtr& u : gUpgradeList)
        if (u->building || u->built) names.push_back(u->upgrade_name);
    return names;
}

bool ConstructionUnderWay() {
    for (const TUpgradePtr& u : gUpgradeList)
        if (u->building) return true;
    return false;
}

bool VillageShown() { return gVillage && gVillage->Visible; }

bool PanelReady() {
    const TPanelPtr& p = gVillage->Panel;
    return p && p->Visible && static_cast<int>(p->_x) == TPanel::SHOWN_X;
}

// Something the player waits for: a dialog, the build dialog, a scene, a
// sign, a walk, a zoom, a scripted scroll or a fade.
bool StoryBusy() {
    const TVillageMode& v = *gVillage;
    return OpenDialog() || gVillageDialogActive || (v.State.UpgradeDialog && v.State.UpgradeDialog->Visible) ||
           ScriptedWalkUnderWay() || CountSkipSigns() || CountHurrySigns() ||
           (v.State.QuakeEffect && !v.State.QuakeEffect->Death) || v.State.Closing || v.State.Showing || v.new_scroll ||
           OpenMessageBox() || (gFade && gFade->set && gFade->alpha > 0 && gFade->alpha < gFade->max_alpha);
}

}  // namespace

// The player's hand: a left click at a screen point, down in one frame and
// up in the next.
struct TChainHand {
    int downX = 0, downY = 0;
    bool pressed = false;
    int nextFrame = 0;  // no new click before this frame

    bool Ready(int frame) const { return !pressed && frame >= nextFrame; }
    void Click(int x, int y, int frame, int pause) {
        downX = x;
        downY = y;
        InjectMouseMove(x, y);
        InjectMouseButton(1, true, x, y);
        pressed = true;
        nextFrame = frame + pause;
    }
    void Release() {
        if (!pressed) return;
        InjectMouseButton(1, false, downX, downY);
        pressed = false;
    }
};

namespace {

// Brings a village point into view, as the scroll arrows would. True when
// it is in view (the point's screen x in `sx`).
bool InView(float vx, int& sx) {
    sx = static_cast<int>(std::lround(vx + gVillage->Scroll_x));
    if (sx >= 40 && sx <= 640) return true;
    if (!gVillage->new_scroll) gVillage->ScrollTo(360 - vx, 2.0f);
    return false;
}

// The village's state in a line, for the reason of a stuck visit.
std::string Describe() {
    if (!gVillage) return "no village";
    const TVillageMode& v = *gVillage;
    std::string s = "input " + std::to_string(v.State.UserInputEnable) + ", closing " +
                    std::to_string(v.State.Closing) + ", showing " + std::to_string(v.State.Showing) + ", zoom " +
                    std::to_string(v.Closing_scale) + ", scroll " + std::to_string(static_cast<int>(v.Scroll_x)) +
                    ", raid " + std::to_string(v.State.ParaziteMode) + ", dialog active " +
                    std::to_string(gVillageDialogActive);
    if (v.Panel)
        s += ", panel x " + std::to_string(static_cast<int>(v.Panel->_x)) + " visible " +
             std::to_string(v.Panel->Visible) + " PLAY locked " + std::to_string(v.Panel->Button_PLAY->locked) +
             " BUILD locked " + std::to_string(v.Panel->Button_BUILD->locked);
    s += ", dialogs asked:";
    const size_t n = gDialogVillageRequests.size();
    for (size_t i = n > 6 ? n - 6 : 0; i < n; ++i) s += " " + std::to_string(gDialogVillageRequests[i].id);
    if (gCreatureList)
        for (const TVillageCreaturePtr& c : *gCreatureList)
            if (c->ID >= 1000 || c->ConstantMove[0])
                s += ", " + c->name + " id " + std::to_string(c->ID) + " at " + std::to_string(static_cast<int>(c->x)) +
                     "," + std::to_string(static_cast<int>(c->y)) + " moving " + std::to_string(c->Moving) +
                     " code " + std::to_string(c->OnStopCode) + " hidden " + std::to_string(c->hided) + " walk " +
                     std::to_string(c->ConstantMove[0]);
    return s;
}

}  // namespace

int StageIncome(int stage) { return stage >= 1 && stage <= 35 ? kIncome[stage] : 0; }

const std::vector<std::string>& ReferencePurchases(int visit) {
    static const std::vector<std::string> none;
    const auto it = Purchases().find(visit);
    return it == Purchases().end() ? none : it->second;
}

void TVillageChain::Frame(bool draw) {
    RunLoopHooks();
    FinishFrame(BeginFrame(draw), draw);
    ++frame_;
}

bool TVillageChain::Begin() { return BeginAt(1); }

bool TVillageChain::BeginAt(int visit) {
    if (!gVillage || !gGame || !gPlayer || visit < 1 || visit > 36) return false;
    if (!hooked_) {
        hooked_ = true;
        auto original = gVillageHooks.ShowGameComplete;
        gVillageHooks.ShowGameComplete = [this, original] {
            gameCompleteSeen_ = true;
            if (original) original();
        };
    }
    int first = 1;
    while (first < gLevelCount && TLevel::GetInfo(first, 0) < visit) ++first;
    TProfilePtr p = TProfile::SearchByName("Tester");
    if (!p) p = TProfile::Create("Tester", 0);
    if (!p) return false;
    p->data = std::make_shared<TGameData>();
    p->data->Stage = visit - 1;  // the visit is a new stage: it is saved
    p->data->Level = first;
    gPlayer->Profile = p;
    p->SetUser();
    LeaveForTheVillage();
    TLevel::SetLevel(first);
    gGame->Stage = visit;
    // A later visit finds the plan's earlier purchases of its village built
    // and the coins they left (the landing in the snow pays 500).
    const bool snow = visit >= 18;
    gVillage->Load(snow ? VILLAGE_SNOW : VILLAGE_DESERT);
    int money = snow ? 500 : 0;
    for (int s = snow ? 17 : 1; s < visit; ++s) {
        money += StageIncome(s);
        for (const std::string& name : ReferencePurchases(s)) {
            const TUpgradePtr u = TUpgrade::FindUpgrade(name);
            if (!u) continue;
            money -= u->cost;
            u->built = 1;
            u->Hide = 0;
            if (TUpgradePtr parent = u->parent.lock(); parent && !u->upgrade_connected) parent->Hide = 1;
            if (const int flag = BuiltVillageFlag(u->Class); flag >= 0) gVillage->State.Data.Buildings[flag] = 1;
        }
    }
    TNode::UpdateGraph();
    gPlayer->money = money;
    gPlayer->scores = 0;
    RequestScreen(kScreenVillage, kScreenNone);
    return true;
}

TChainVisitStep::TChainVisitStep(TVillageChain& chain, int visit, bool pictures)
    : chain_(chain),
      visit_(visit),
      pictures_(pictures),
      start_(gTime),
      list_(ReferencePurchases(visit)),
      hand_(std::make_unique<TChainHand>()) {
    r_.visit = visit;
}

TChainVisitStep::~TChainVisitStep() {
    if (!done_) hand_->Release();
}

void TChainVisitStep::ReleaseHand() { hand_->Release(); }

void TChainVisitStep::End() {
    done_ = true;
    hand_->Release();
}

void TChainVisitStep::FinishPurchase(bool ok, const std::string& name, const std::string& why) {
    if (ok) {
        std::string got;
        for (const std::string& n : Owned())
            if (std::find(ownedBefore_.begin(), ownedBefore_.end(), n) == ownedBefore_.end())
                got += (got.empty() ? "" : "+") + n;
        r_.bought.push_back(got);
        // The dialog sells the first offer of the kind, at the kind's one price.
        const TUpgradePtr wanted = TUpgrade::FindUpgrade(name), sold = TUpgrade::FindUpgrade(got);
        if (!wanted || !sold || wanted->Class != sold->Class) r_.missed.push_back(name + " (the dialog sold " + got + ")");
    } else {
        r_.missed.push_back(name + " (" + why + ")");
    }
    chain_.Note("visit " + std::to_string(visit_) + (ok ? ": bought " + r_.bought.back() + " for " : ": could not buy ") +
                name + (ok ? "" : " (" + why + ")"));
    ++next_;
    buyStep_ = 0;
    turns_ = 0;
}

void TChainVisitStep::Step() {
    if (done_) return;
    picture_.reset();
    hand_->Release();
    ++frame_;
    ++r_.frames;
    r_.gameMs = gTime - start_;
    const int now = r_.gameMs;
    const int visit = visit_;
    TChainHand& hand = *hand_;
    if (chain_.gameCompleteSeen_) {
        r_.gameComplete = true;
        End();
        return;
    }
    if (now > chain_.maxVisitMs) {
        r_.stuck = "the visit ran past " + std::to_string(chain_.maxVisitMs / 60000) + " min (purchase " +
                   std::to_string(next_) + " step " + std::to_string(buyStep_) + "); " + Describe();
        End();
        return;
    }
    if (!VillageShown()) {
        if (gGame && gGame->Visible) {
            r_.reachedPlay = true;
            End();
        }
        return;
    }
    TVillageMode& v = *gVillage;
    // The zeppelin stays moored from the bridge on; its flight is visit 17's scene.
    // The flight holds the village until it has landed; the wreck that
    // lies in the snow afterwards holds nothing.
    const bool flying = v.State.Zeppelin && !v.State.Zeppelin->Crushed &&
                        v.State.Zeppelin->state > TZeppelin::WAITING && v.State.Zeppelin->state < TZeppelin::LANDED;
    const bool busy = StoryBusy() || (visit == 17 && flying);

    if (!v.State.UserInputEnable && !busy) {
        if (idleSince_ < 0) idleSince_ = gTime;
        r_.longestIdleInputOff = std::max(r_.longestIdleInputOff, gTime - idleSince_);
    } else {
        idleSince_ = -1;
    }
    // A scene, sign or walk that never ends holds the village too.
    if (!busy || OpenDialog() || gVillageDialogActive) {
        sceneSince_ = -1;
    } else if (sceneSince_ < 0) {
        sceneSince_ = gTime;
    } else if (gTime - sceneSince_ > chain_.maxSceneMs) {
        r_.stuck = "a scene, sign or walk held the village for " + std::to_string(chain_.maxSceneMs / 1000) + " s; " +
                   Describe();
        End();
        return;
    }
    if (r_.longestIdleInputOff > chain_.maxIdleInputOffMs) {
        r_.stuck = "input off for " + std::to_string(r_.longestIdleInputOff / 1000) +
                   " s with no dialog, scene or walk under way; " + Describe();
        End();
        return;
    }
    const bool zoomed = v.State.Closing || v.State.Showing || v.Closing_scale != 1.0f;
    // Dialogs: the Skip button, twice a phrase (the typing, then the next phrase).
    // (at a reader's pace, once the village has zoomed out).
    if (auto d = OpenDialog(); d && d->Death == 0 && d->Phrase && !zoomed) {
        // The visit's first phrase is pictured once it is typed out. The
        // script waits there whether or not it takes pictures: the game
        // played is the same with them and without.
        if (!talkPictured_ && d->PhrasePrinter && d->PhrasePrinter->done) {
            talkPictured_ = true;
            if (pictures_) picture_ = "talk";
        } else if (frame_ % 20 == 0) {
            d->DePress(TDialogVillage::ButtonSkip_ID);
        }
    }
    if (gDraggedCreature) gDraggedCreature->ForceDrop();
    // The skip sign: one click anywhere ends every scripted walk.
    if (CountSkipSigns() && hand.Ready(frame_)) hand.Click(400, 40, frame_, 4);
    // A raid: three clicks on each parasite in turn.
    if (v.State.ParaziteMode && v.State.UserInputEnable && !zoomed && hand.Ready(frame_) && gCreatureList) {
        for (const TVillageCreaturePtr& c : *gCreatureList) {
            if (c->creature_color != V::PARAZITE || c->hided) continue;
            int sx = 0;
            if (!InView(c->x, sx)) break;
            const int sy = static_cast<int>(c->y + c->jump_h - 5);
            ++r_.parasiteClicks;
            hand.Click(sx, sy, frame_, 3);
            if (r_.parasiteClicks == 12 && pictures_ && !picture_) picture_ = "raid";
            break;
        }
    }
    // A hurry sign outside a raid waits for a click.
    if (!v.State.ParaziteMode && CountHurrySigns() && hand.Ready(frame_)) hand.Click(400, 40, frame_, 20);
    // Quest villagers: a click on the bubble.
    if (v.State.UserInputEnable && !busy && !zoomed && hand.Ready(frame_) && gCreatureList) {
        for (const TVillageCreaturePtr& c : *gCreatureList) {
            if (c->Emotion != static_cast<int>(TActivity::QUEST) || c->hided || c->in_da_house) continue;
            int sx = 0;
            if (!InView(c->x, sx)) break;
            hand.Click(sx, static_cast<int>(c->y + c->jump_h - 10), frame_, 60);
            chain_.Note("visit " + std::to_string(visit) + ": quest click on " + c->name);
            break;
        }
    }
    // The reference purchases, through BUILD and the build dialog.
    const bool calm = v.State.UserInputEnable && !busy && !zoomed && !v.State.ParaziteMode && PanelReady();
    const TUpgradeDialogPtr& dialog = v.State.UpgradeDialog;
    // Visit 17's purchases are the snow village's: wait for the landing.
    const bool listHere = !(visit == 17 && gVillageType != VILLAGE_SNOW);
    if (next_ < list_.size() && dialog && listHere) {
        const std::string& name = list_[next_];
        const TUpgradePtr u = TUpgrade::FindUpgrade(name);
        if (!u) {
            FinishPurchase(false, name, "not in the list");
        } else if (buyStep_ == 0 && calm && !dialog->Visible && v.Panel->Button_BUILD->locked) {
            // The story may open BUILD later; once PLAY is free it will not.
            if (!v.Panel->Button_PLAY->locked && !ConstructionUnderWay()) FinishPurchase(false, name, "BUILD locked");
        } else if (buyStep_ == 0 && calm && !dialog->Visible) {
            moneyBefore_ = gPlayer ? gPlayer->money : 0;
            ownedBefore_ = Owned();
            v.Panel->DePress(v.Panel->Button_BUILD_ID);
            buyReady_ = frame_ + 60;  // the dialog slides in
            if (dialog->Visible)
                buyStep_ = 1;
            else
                FinishPurchase(false, name, "nothing affordable");
        } else if (buyStep_ == 1 && dialog->Visible && !dialog->Scrolling && frame_ >= buyReady_) {
            if (dialog->CurrentUpgrade && dialog->CurrentUpgrade->Class == u->Class) {
                // The visit's first offer, pictured before it is bought (a
                // frame's wait, pictured or not).
                if (!buildPictured_) {
                    if (pictures_) picture_ = "build";
                    buildPictured_ = true;
                    return;
                }
                dialog->DePress(TUpgradeDialog::Build_ID);
                buyStep_ = 3;
                if (!(dialog->Updater && dialog->Updater->IsHiding())) {
                    dialog->DePress(TUpgradeDialog::Cross_ID);
                    FinishPurchase(false, name, "not affordable");
                }
            } else if (++turns_ > static_cast<int>(dialog->AvailUpgrades.Count()) + 1) {
                dialog->DePress(TUpgradeDialog::Cross_ID);
                FinishPurchase(false, name, "not offered");
            } else {
                dialog->BtnNextUpgrade();
                buyReady_ = frame_ + 10;
            }
        } else if (buyStep_ == 3 && !dialog->Visible) {
            const bool paid = gPlayer && gPlayer->money < moneyBefore_;
            FinishPurchase(paid, name, "the dialog closed without buying");
        }
    }
    // Nothing under way, PLAY locked and nothing left to buy: the story holds still.
    const bool held = calm && v.Panel->Button_PLAY->locked && !ConstructionUnderWay() && !dialog->Visible &&
                      (next_ >= list_.size() || v.Panel->Button_BUILD->locked);
    if (!held) {
        lockedSince_ = -1;
    } else if (lockedSince_ < 0) {
        lockedSince_ = gTime;
    } else if (gTime - lockedSince_ > chain_.maxIdleInputOffMs) {
        r_.stuck = "PLAY stays locked with nothing under way; " + Describe();
        End();
        return;
    }
    // PLAY once everything is bought and built and the story is calm.
    if (next_ >= list_.size() && calm && !ConstructionUnderWay() && !dialog->Visible && !CountHurrySigns()) {
        readyToPlay_ = true;
        // The village's picture before PLAY (a frame's wait, pictured or not).
        if (!pictureTaken_) {
            if (pictures_) picture_ = "";
            pictureTaken_ = true;
            return;
        }
        if (!v.Panel->Button_PLAY->locked && frame_ % 30 == 0) {
            if (++playPresses_ > 12) {
                r_.stuck = "PLAY refused twelve times; " + Describe();
                End();
                return;
            }
            chain_.Note("visit " + std::to_string(visit) + ": PLAY");
            v.Panel->DePress(v.Panel->Button_PLAY_ID);
        }
    }
    // The last visit's picture: the fireworks.
    if (!pictureTaken_ && pictures_ && v.State.GameComplete && v.State.Salute && !v.State.Salute->Pause &&
        gTime > v.State.SaluteUpdTime + 2000) {
        picture_ = "";
        pictureTaken_ = true;
    }
}

TChainVisit TVillageChain::PlayVisit(int visit) {
    Frame(false);  // the clock is read at a frame's start
    TChainVisitStep step(*this, visit, static_cast<bool>(onPicture));
    for (step.Step(); !step.Done(); step.Step()) {
        const std::optional<std::string>& moment = step.PictureNext();
        Frame(moment || (drawEvery > 0 && frame_ % drawEvery == 0));
        if (moment && onPicture) onPicture(visit, *moment);
    }
    if (!step.PictureTaken() && onPicture && VillageShown()) {
        Frame(true);
        onPicture(visit, "");
    }
    return step.Result();
}

bool TVillageChain::WinStage(int stage, std::string& error) {
    if (!gGame || !gPlayer) {
        error = "no game screen";
        return false;
    }
    gPlayer->money += StageIncome(stage);
    int last = gGame->Level;
    while (last + 1 < gLevelCount && TLevel::GetInfo(last + 1, 0) == stage) ++last;
    gGame->Level = last;
    if (last == kLastLevel) {
        // The last level: the finale plays over the puzzle screen first.
        gGame->LevelCompleted = 1;
        gPuzzleHooks.StartFinale();
        for (int i = 0; i < 20000 && !VillageShown(); ++i) Frame(false);
        if (FinaleOnScreen()) {
            error = "the finale did not end";
            return false;
        }
    } else {
        gGame->LevelComplete();
        for (int i = 0; i < 5 && !VillageShown(); ++i) Frame(false);
    }
    if (!VillageShown()) {
        error = "the village did not come after stage " + std::to_string(stage);
        return false;
    }
    return true;
}
