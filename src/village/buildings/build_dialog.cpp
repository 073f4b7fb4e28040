/*
 * Picks one piece per kind from gUpgradeList, shows the picks as a turning carousel and starts the
 * bought one building. PrepareUpgrades fills AvailUpgrades and chooses the middle offer; CheckBtn
 * and SetHelpText fit the button, texts and price to it. The cross and Build only record PressedID
 * and start the slide out; Update acts on it when the slide has ended. An arrow moves the offers
 * at once and keeps the former three in the old pointers, which Update and DrawUpgrades animate
 * until Scrolling is 0 again. Buttons and texts are separate widgets, so moves, hiding and removal
 * are passed on to them.
 */
#include "village/buildings/build_dialog.h"

#include <algorithm>
#include <cstring>

#include "framework/core/graphics_state.h"
#include "framework/resources/res_manager.h"
#include "framework/text/bmfont.h"
#include "framework/widgets/widget_manager.h"
#include "puzzle/game/game.h"
#include "puzzle/puzzle_hooks.h"
#include "puzzle/world/player.h"
#include "shell/text/language.h"
#include "shell/visuals/count.h"
#include "village/tutorial.h"
#include "village/screen/village_screen.h"
#include "village/village_state.h"

namespace {

TBMFontPtr Font(const char* id) { return gResManager ? gResManager->GetBMFont(id) : nullptr; }
// Without a player the balance counts as 0, so only an offer that costs nothing would be
// affordable.
int Money() { return gPlayer ? gPlayer->money : 0; }

struct TKindRow {
    const char* cls;
    int order;
    int desertTitle, snowTitle;  // description = title + 1; 0: none
};
// Titles are the odd entries of text pairs: the tavern has 9 in the desert, with its description
// at 10, and 21 in the snow, with 22. No row may use 13 and 14, which SetHelpText shows for locked
// offers.
const TKindRow kKindRows[] = {
    {"hut", 1, 1, 1},      {"hut2", 2, 3, 3},    {"hut3", 3, 5, 5},         {"road2", 4, 11, 11},
    {"center", 5, 7, 7},   {"telescope", 6, 0, 19}, {"school", 7, 0, 23}, {"tavern", 8, 9, 21},
    {"market", 9, 0, 17},  {"bridge", 10, 15, 0},
};
// Matches the whole class name, so "hut" does not find "hut2". The result points into the static
// table and needs no freeing; an unknown kind gives null.
const TKindRow* FindRow(const std::string& cls) {
    for (const TKindRow& r : kKindRows)
        if (cls == r.cls) return &r;
    return nullptr;
}

void PlaceButton(const TButtonWidgetPtr& b, float x, float y) {
    if (b) b->Resize(static_cast<int>(x), static_cast<int>(y), b->_width, b->_height);
}

void PlaceText(const THelpTextPtr& t, float x, float y) {
    if (t) t->Resize(static_cast<int>(x), static_cast<int>(y), t->_width, t->_height);
}

}  // namespace

int UpgradeKindOrder(const std::string& cls) {
    const TKindRow* r = FindRow(cls);
    return r ? r->order : 10;
}

// Both ids are cleared first, so an unknown kind or another village type leaves 0, 0. A kind can
// have texts in one village only: the bridge gives 15, 16 in the desert and 0, 0 in the snow.
void UpgradeTextIds(const std::string& cls, int villageType, int& title, int& description) {
    title = description = 0;
    const TKindRow* r = FindRow(cls);
    if (!r) return;
    title = villageType == VILLAGE_DESERT ? r->desertTitle : villageType == VILLAGE_SNOW ? r->snowTitle : 0;
    description = title ? title + 1 : 0;
}

// Kinds of equal order give 0 both ways round, so neither comes after the other, as a comparison
// for sorting needs.
int TUpgradeDialog::SortUpgrades(const TUpgradePtr& a, const TUpgradePtr& b) {
    return UpgradeKindOrder(a->Class) > UpgradeKindOrder(b->Class) ? 1 : 0;
}

// PrepareUpgrades lists each kind once, so an offer taken from the list gets null here. A piece
// outside the list gets the offer that stands for its kind.
TUpgradePtr TUpgradeDialog::FindSynonym(const TUpgradePtr& u) {
    if (!u) return nullptr;
    for (const TUpgradePtr& a : AvailUpgrades)
        if (a != u && a->Class == u->Class) return a;
    return nullptr;
}

// The price may equal the balance: 200 coins buy an offer of 200. Locked offers do not count,
// however cheap, so PrepareUpgrades must set the locked marks before it asks.
int TUpgradeDialog::CheckUpgrades() {
    for (const TUpgradePtr& a : AvailUpgrades)
        if (!a->locked && Money() >= a->cost) return 1;
    return 0;
}

// A null u, or one that is not in the list or is its last, leads to the first offer. With a single
// offer the wrap comes back to u, and null keeps it from standing in two places. With two offers,
// After and Before give the same neighbour.
TUpgradePtr TUpgradeDialog::After(const TUpgradePtr& u) const {
    auto link = u ? AvailUpgrades.FindLink(u) : nullptr;
    auto next = link ? link->NextLink() : nullptr;
    TUpgradePtr n = next ? next->Value() : AvailUpgrades.First();
    return n == u ? nullptr : n;
}

TUpgradePtr TUpgradeDialog::Before(const TUpgradePtr& u) const {
    auto link = u ? AvailUpgrades.FindLink(u) : nullptr;
    auto prev = link ? link->PrevLink() : nullptr;
    TUpgradePtr p = prev ? prev->Value() : AvailUpgrades.Last();
    return p == u ? nullptr : p;
}

// Runs when the dialog is added, each time it is shown and before each purchase, because coins,
// stage and built parents may have changed. The offers are the pieces of gUpgradeList themselves,
// not copies, so the locked marks written here are seen wherever a piece is used.
int TUpgradeDialog::PrepareUpgrades() {
    TUpgrade::FindParents();
    AvailUpgrades.Clear();
    PrevUpgrade = CurrentUpgrade = NextUpgrade = nullptr;
    const bool paved = VillageState().Data.Built(UPGRADE_FLAG_ROADS);
    auto offered = [this](const std::string& cls) {
        for (const TUpgradePtr& a : AvailUpgrades)
            if (a->Class == cls) return true;
        return false;
    };
    // Refusing a kind that is already listed keeps one offer per kind, however many pieces of it
    // the village has. Plain "road" is never sold here, and "road2" drops out for good once the
    // paving flag is set.
    auto listable = [&](const TUpgradePtr& u) {
        return !(paved && u->Class == "road2") && u->Class != "road" && !offered(u->Class) && !u->built;
    };
    // The pieces that can be bought by stage and parent go in first. If a village has one hut open
    // now and another for a later stage, the open one takes the kind's place wherever it stands in
    // gUpgradeList. A piece without a parent needs only its stage.
    for (const TUpgradePtr& u : gUpgradeList) {
        const TUpgradePtr p = u->parent.lock();
        if (listable(u) && u->appear_level <= CurrentStage() && (!p || p->built)) {
            u->locked = 0;
            AvailUpgrades.AddLast(u);
        }
    }
    // Kinds still not listed have no open piece; the first unbuilt one stands for them as a locked
    // offer, drawn black and without a price.
    for (const TUpgradePtr& u : gUpgradeList)
        if (listable(u)) {
            u->locked = 1;
            AvailUpgrades.AddLast(u);
        }
    const auto& panelBuild = VillageState().Button_BUILD;
    // With nothing affordable the work ends here: the list stays unsorted and the three previews
    // stay null, which DrawOffer and SetHelpText accept.
    if (!CheckUpgrades()) {
        if (panelBuild) {
            panelBuild->locked = 1;
            panelBuild->blink = 0;
        }
        // Nothing to buy: a shown dialog has nothing to show either.
        if (Visible && Updater && !Updater->IsHiding()) {
            PressedID = Cross_ID;
            StartHiding();
        }
        return 0;
    }
    if (panelBuild) {
        panelBuild->locked = 0;
        panelBuild->blink = 1;
    }
    // The arguments are swapped on purpose: the test is true when a's order is the smaller, so hut
    // (1) stands before center (5).
    AvailUpgrades.Sort([](const TUpgradePtr& a, const TUpgradePtr& b) { return SortUpgrades(b, a) == 1; });
    // There is no break, so the last open offer in carousel order ends up in the middle: with hut
    // (1) and center (5) open it is center. Its price is not looked at here; CheckBtn does that.
    for (const TUpgradePtr& a : AvailUpgrades)
        if (!a->locked) CurrentUpgrade = a;
    if (!CurrentUpgrade) CurrentUpgrade = AvailUpgrades.First();
    NextUpgrade = After(CurrentUpgrade);
    PrevUpgrade = Before(CurrentUpgrade);
    CheckBtn(CurrentUpgrade);
    return 0;
}

// A locked offer and one that is too dear both lock the button, but with different faces. Every
// change of the middle offer has to come through here, since DePress relies on the button's locked
// mark.
int TUpgradeDialog::CheckBtn(const TUpgradePtr& u) {
    if (!u || !Build) return 0;
    if (u->locked) {
        Build->locked = 1;
        Build->LockedImage = ResImage("IMAGE_GUI_BT_BUILD_LOCKED");
        // The upgrade hint points at a button that cannot be used now. The parked id remembers it,
        // so that the next open offer in the middle brings it back.
        if (gTutorial && gTutorial->id == TUTORIAL_UPGRADE) {
            gTutorial->StartHiding2();
            gTutorial->id = TUTORIAL_UPGRADE_PARKED;
            Build->blink = 0;
        }
        return 0;
    }
    if (gTutorial && gTutorial->id == TUTORIAL_UPGRADE_PARKED) gTutorial->Create(TUTORIAL_UPGRADE, 235, 475, 0);
    if (Money() < u->cost) {
        Build->locked = 1;
        Build->LockedImage = ResImage("IMAGE_GUI_BT_BUILD_FUNDS");
    } else {
        Build->locked = 0;
    }
    return 0;
}

// The right arrow's handler: the next offer moves to the middle. A press during a turn is ignored,
// as it would overwrite the old pointers and t while Update and DrawUpgrades still use them.
int TUpgradeDialog::BtnPrevUpgrade() {
    if (Scrolling) return 0;
    if (!NextUpgrade) NextUpgrade = AvailUpgrades.First();
    if (!NextUpgrade || NextUpgrade == CurrentUpgrade) return 0;
    Impulse = TImpulse::CreateImpulse(2.0f, 0.8f, 0.15f, 0);
    // The former three are kept before anything moves: the p, c and n values in Update describe
    // these offers, not the new ones.
    oldPrevUpgrade = PrevUpgrade;
    oldCurrentUpgrade = CurrentUpgrade;
    oldNextUpgrade = NextUpgrade;
    Scrolling = 1;
    if (HelpText) HelpText->Flush();
    if (HelpText2) HelpText2->Flush();
    t = 0;
    CurrentUpgrade = oldNextUpgrade;
    PrevUpgrade = oldCurrentUpgrade;
    NextUpgrade = After(CurrentUpgrade);
    // The button is set at the start of the turn, so a press on Build during it concerns the
    // arriving offer, which CurrentUpgrade already names. The texts and price follow at the end,
    // in Update.
    return CheckBtn(CurrentUpgrade);
}

// The left arrow's handler and the mirror of BtnPrevUpgrade: the previous offer moves to the
// middle, and Before finds the new left one.
int TUpgradeDialog::BtnNextUpgrade() {
    if (Scrolling) return 0;
    if (!PrevUpgrade) PrevUpgrade = AvailUpgrades.Last();
    if (!PrevUpgrade || PrevUpgrade == CurrentUpgrade) return 0;
    Impulse = TImpulse::CreateImpulse(2.0f, 0.8f, 0.15f, 0);
    oldPrevUpgrade = PrevUpgrade;
    oldCurrentUpgrade = CurrentUpgrade;
    oldNextUpgrade = NextUpgrade;
    Scrolling = 2;
    if (HelpText) HelpText->Flush();
    if (HelpText2) HelpText2->Flush();
    t = 0;
    CurrentUpgrade = oldPrevUpgrade;
    NextUpgrade = oldCurrentUpgrade;
    PrevUpgrade = Before(CurrentUpgrade);
    return CheckBtn(CurrentUpgrade);
}

int TUpgradeDialog::BuildUpgrade(const TUpgradePtr& offer) {
    // A copy: the offer is often CurrentUpgrade, which PrepareUpgrades moves
    // back to the first offer.
    const TUpgradePtr u = offer;
    if (!u) return 0;
    // The list is rebuilt from the present state, then searched by kind instead of by pointer,
    // since another piece may now stand for that kind. The conditions are checked again before any
    // coins are taken.
    PrepareUpgrades();
    TUpgradePtr bought;
    for (const TUpgradePtr& a : AvailUpgrades) {
        if (a->Class != u->Class) continue;
        const TUpgradePtr p = a->parent.lock();
        if (a->Hide && !a->locked && !a->building && Money() >= a->cost && (!p || p->built)) {
            bought = a;
            break;
        }
    }
    if (!bought) return 0;
    // The stage's save does not hold it yet: the ways out warn of that.
    if (TGameProgress* progress = gPuzzleHooks.Progress()) ++progress->UnsavedPurchases;
    // Paid first: paving is flagged only once it has been paid for.
    if (gPlayer) {
        gPlayer->AddMoney(-bought->cost);
        if (const auto& counter = VillageState().Money) {
            // Balance 500, price 200: a counter still aimed at 500 keeps its start and gets 300 as
            // its target. If its target is 300 already, the start is set to 300 too and the two
            // ends meet.
            if (counter->TargetAmmount == gPlayer->money) counter->StartAmmount = gPlayer->money;
            counter->TargetAmmount = gPlayer->money;
        }
    }
    // One payment paves the whole village: each "road2" piece whose parent road is already shown
    // starts with it. Roads still hidden are passed over. The flag also makes PrepareUpgrades stop
    // offering the kind.
    if (bought->Class == "road2") {
        VillageState().Data.Buildings[UPGRADE_FLAG_ROADS] = 1;
        for (const TUpgradePtr& road : gUpgradeList) {
            if (road->Hide || road->Class != "road") continue;
            for (const TUpgradePtr& piece : gUpgradeList)
                if (piece->Class == "road2" && piece->parent.lock() == road) piece->BuildStart();
        }
    }
    bought->BuildStart();  // does nothing when the paving above started it already
    return 0;
}

// The picture numbers do not follow the carousel order: in the desert hut3 has u05 and tavern u03.
// Null, for a kind without a picture in this village's set, makes DrawOffer draw nothing.
TImagePtr TUpgradeDialog::GetImg(const std::string& c) {
    if (gVillageType == VILLAGE_DESERT) {
        if (c == "hut") return u01;
        if (c == "hut2") return u02;
        if (c == "hut3") return u05;
        if (c == "tavern") return u03;
        if (c == "road2") return u04;
        if (c == "center") return u06;
        if (c == "bridge") return u07;
    } else if (gVillageType == VILLAGE_SNOW) {
        if (c == "hut") return snow_u1;
        if (c == "hut2") return snow_u2;
        if (c == "hut3") return snow_u3;
        if (c == "tavern") return tavern;
        if (c == "center") return square;
        if (c == "telescope") return telescope;
        if (c == "market") return market;
        if (c == "school") return school;
    }
    return nullptr;
}

// Null clears both texts and hides the price. A locked offer also keeps Cost at 0, so Draw shows
// no price for it. A kind without texts shows its class name in the desert and the snow.
int TUpgradeDialog::SetHelpText(const TUpgradePtr& u) {
    std::string title, description;
    Cost = 0;
    if (u && u->locked) {
        title = gUpgradeText[13];
        description = gUpgradeText[14];
    } else if (u) {
        int t1 = 0, t2 = 0;
        UpgradeTextIds(u->Class, gVillageType, t1, t2);
        if (t1) {
            title = gUpgradeText[t1];
            description = gUpgradeText[t2];
        } else if (gVillageType == VILLAGE_DESERT || gVillageType == VILLAGE_SNOW) {
            description = u->Class;
        }
        Cost = u->cost;
    }
    if (HelpText2) HelpText2->SetText(title);
    if (HelpText) HelpText->SetText(description);
    return 0;
}

// Despite the name, only the height is centred, around y 300; x lies one full width left of the
// screen's edge, where the slide in begins.
int TUpgradeDialog::CenterToScreen() { return Resize(-_width, 300 - _height / 2, _width, _height); }

// The two ends of the slide are the centred place and the one just off the left edge: a width of
// 480 gives 160 and -480. StartHiding uses the same two.
int TUpgradeDialog::StartShow() {
    Updater = TWidgetUpdater::Create(shared_from_this(), 0);
    Updater->Init(1, 0, 1.5f, 2.0f);
    Updater->pos0 = static_cast<float>(400 - _width / 2);
    Updater->pos1 = static_cast<float>(-_width);
    Updater->Dir = 1;
    Updater->StartShow(4.0f, 0.8f, 0.12f);
    return 0;
}

int TUpgradeDialog::StartHiding() {
    Updater = TWidgetUpdater::Create(shared_from_this(), 1);
    Updater->Init(1, 0, 1.5f, 2.0f);
    Updater->pos0 = static_cast<float>(400 - _width / 2);
    Updater->pos1 = static_cast<float>(-_width);
    Updater->Dir = 1;
    Updater->StartHiding();
    return 0;
}

int TUpgradeDialog::SetHided(int hide) {
    for (const TWidgetPtr& w : {TWidgetPtr(ArrowL), TWidgetPtr(ArrowR), TWidgetPtr(Cross), TWidgetPtr(Build),
                                TWidgetPtr(HelpText), TWidgetPtr(HelpText2)})
        if (w) w->SetHided(hide);
    if (hide == 0) {
        if (HelpText) HelpText->Flush();
        if (HelpText2) HelpText2->Flush();
        // The offers must be rebuilt before the texts are set, because this is what chooses
        // CurrentUpgrade.
        PrepareUpgrades();
        SetHelpText(CurrentUpgrade);
    }
    return TWidget::SetHided(hide);
}

int TUpgradeDialog::SetPosition(int x, int y) { return Resize(x, y, _width, _height); }

// The children are placed at the dialog's position plus fixed offsets: with the dialog at 160, 50
// the Build button goes to 310, 477. Their own sizes are kept.
int TUpgradeDialog::Resize(int x, int y, int w, int h) {
    TWidget::Resize(x, y, w, h);
    PlaceButton(ArrowL, x + ArrowL_x, y + ArrowL_y);
    PlaceButton(ArrowR, x + ArrowR_x, y + ArrowR_y);
    PlaceButton(Cross, x + Cross_x, y + Cross_y);
    PlaceButton(Build, x + Build_x, y + Build_y);
    PlaceText(HelpText, x + 100, y + 330);
    PlaceText(HelpText2, x + 100, y + 307);
    return 0;
}

int TUpgradeDialog::DePress(int id) {
    const bool tutorial = gTutorial && (gTutorial->id == TUTORIAL_UPGRADE || gTutorial->id == TUTORIAL_UPGRADE_PARKED);
    // The arrows name the side the new offer comes from, the handlers the way the row moves, so
    // left calls BtnNextUpgrade and right BtnPrevUpgrade.
    if (id == ArrowL_ID) return BtnNextUpgrade();
    if (id == ArrowR_ID) return BtnPrevUpgrade();
    if (id == Cross_ID) {
        PressedID = Cross_ID;
        StartHiding();
        if (tutorial) {
            gTutorial->StartHiding2();
            gTutorial->Create(TUTORIAL_BUILD, 650, 355, 0);
            if (Build) Build->blink = 0;
        }
        return 0;
    }
    if (id == Build_ID) {
        if ((Build && Build->locked) || !CurrentUpgrade || Money() < CurrentUpgrade->cost) return 0;
        // Nothing is paid yet. Update buys CurrentUpgrade once the dialog has slid away.
        PressedID = Build_ID;
        StartHiding();
        if (tutorial) {
            gTutorial->StartHiding2();
            if (Build) Build->blink = 0;
        }
    }
    return 0;
}

int TUpgradeDialog::Update(float dt) {
    if (Updater) {
        Updater->Update(dt);
        // The updater moves only the dialog; placing it again at its new position brings the
        // buttons and texts along.
        SetPosition(static_cast<int>(_x), static_cast<int>(_y));
        if (Updater->IsHiding() && Updater->IsDeath()) {
            // Cleared before the purchase: PrepareUpgrades, which BuildUpgrade runs, starts a
            // slide out only while an updater is set, and would otherwise begin another one here.
            Updater = nullptr;
            if (PressedID == Build_ID) {
                SetHelpText(nullptr);
                if (CurrentUpgrade && !CurrentUpgrade->building) BuildUpgrade(CurrentUpgrade);
                else if (VillageState().PanelStartShow) VillageState().PanelStartShow();
                SetHided(1);
            } else {
                SetHided(1);
                if (VillageState().PanelStartShow) VillageState().PanelStartShow();
            }
            PressedID = 0;
        }
    }
    if (Impulse && Impulse->Death) Impulse = nullptr;
    if (!Scrolling) return 0;
    // At a dt of 1 the turn takes 34 updates, as 33 steps of 0.03 make 0.99 and the 34th passes 1.
    t += t_speed * dt;
    if (t > 1) {
        // The impulse made at the press starts only now, when the offers have arrived, and pushes
        // on in the direction of the turn: -1 is left, 1 is right.
        if (Impulse) {
            Impulse->dir = Scrolling == 2 ? 1 : -1;
            Impulse->started = 1;
        }
        Scrolling = 0;
        SetHelpText(CurrentUpgrade);
        return 0;
    }
    const float oc = static_cast<float>(o_color);
    // Everything moves one place left. At t 1 the values equal the resting places, so the change
    // to still drawing does not jump. Halfway, the old middle offer is at 110, 136 with scale 0.85
    // and grey 127. The old left offer shrinks away, and n2 brings the new right one in from 410,
    // 126.
    if (Scrolling == 1) {
        px = opx - 60 * t;
        py = opy - 10 * t;
        p_scale = o_scale - t * (o_scale - 0.5f);
        p_color = static_cast<int>(oc - t * oc);
        cx = ocx - t * (ocx - opx);
        cy = ocy - t * (ocy - opy);
        c_scale = 1 - t * (1 - o_scale);
        c_color = static_cast<int>(255 - t * (255 - oc));
        nx = onx - t * (onx - ocx);
        ny = ony - t * (ony - ocy);
        n_scale = o_scale + t * (1 - o_scale);
        n_color = static_cast<int>(oc + t * (255 - oc));
        n2x = onx + 90 - 90 * t;
        n2y = ony - 20 + 20 * t;
        n2_scale = 0.5f + t * (o_scale - 0.5f);
        n2_color = static_cast<int>(t * oc);
    } else {
        // Everything moves one place right: p2 brings the new left offer from -30, 126 to 50, 146,
        // growing from 0.3 to 0.7, while the old right one leaves.
        p2x = -30 + t * (opx + 30);
        p2y = opy - 20 + 20 * t;
        p2_scale = 0.3f + t * (o_scale - 0.3f);
        p2_color = static_cast<int>(t * oc);
        px = opx + t * (ocx - opx);
        py = opy + t * (ocy - opy);
        p_scale = o_scale + t * (1 - o_scale);
        p_color = static_cast<int>(oc + t * (255 - oc));
        cx = ocx + t * (onx - ocx);
        cy = ocy + t * (ony - ocy);
        c_scale = 1 - t * (1 - o_scale);
        c_color = static_cast<int>(255 - t * (255 - oc));
        nx = onx + 120 * t;
        ny = ony - 20 * t;
        n_scale = o_scale - t * (o_scale - 0.5f);
        n_color = static_cast<int>(oc - t * oc);
    }
    return 0;
}

void TUpgradeDialog::DrawOffer(const TUpgradePtr& u, float x, float y, float scale, int grey) {
    if (!u) return;
    const TImagePtr img = GetImg(u->Class);
    if (!img) return;
    // A locked offer is black even in the middle. With o_color at 0 the side offers are black as
    // well, so only an open middle offer shows its colours.
    const int g = u->locked ? 0 : grey;
    SetColor(g, g, g);
    SetScale(scale, scale);
    DrawImage(img, x, y);
    SetScale(1, 1);
    SetColor(255, 255, 255);
}

int TUpgradeDialog::DrawUpgrades() {
    const float shift = Impulse ? Impulse->impulse_strength * Impulse->dir : 0.0f;
    if (!Scrolling) {
        DrawOffer(PrevUpgrade, opx + shift / 2, opy, o_scale, o_color);
        DrawOffer(CurrentUpgrade, ocx + shift, ocy, 1, 255);
        // The count has pictures for 2 to 9 only; 1 or less shows no number, nor does 10 or more.
        if (CurrentUpgrade && CurrentUpgrade->upgrade_count >= 2 && CurrentUpgrade->upgrade_count <= 9) {
            if (TImagePtr n = ResImage("IMAGE_GUI_N" + std::to_string(CurrentUpgrade->upgrade_count))) {
                const int g = CurrentUpgrade->locked ? 0 : 255;
                SetColor(g, g, g);
                DrawImage(n, ocx + 110 + shift, ocy);
                SetColor(255, 255, 255);
            }
        }
        DrawOffer(NextUpgrade, onx + shift / 2, ony, o_scale, o_color);
        return 0;
    }
    PushGraphicsState();
    float ox, oy;
    GetOrigin(ox, oy);
    // The clip is set 45 px inside the dialog on each side, so offers sliding in or out are cut at
    // the form's edge. The pop below lifts it again.
    SetViewport(static_cast<int>(ox) + 45, static_cast<int>(oy) + 45, _width - 90, _height - 90);
    DrawOffer(oldNextUpgrade, nx, ny, n_scale, n_color);
    if (Scrolling == 2) DrawOffer(PrevUpgrade, p2x, p2y, p2_scale, p2_color);
    if (Scrolling == 1) DrawOffer(NextUpgrade, n2x, n2y, n2_scale, n2_color);
    DrawOffer(oldCurrentUpgrade, cx, cy, c_scale, c_color);
    DrawOffer(oldPrevUpgrade, px, py, p_scale, p_color);
    PopGraphicsState();
    return 0;
}

// Digit cells from 4 to 24 in the plate from 84 to 116 leave 12 rows, 6 on each side: the line
// starts at 84 + 6 - 4 = 86 and the digits at 90. Without a font the result is 100.
int TUpgradeDialog::CoinFigureY(const TBMFontPtr& font) {
    int top = 0, bottom = 0;  // the digits' cells below the line's top
    bool any = false;
    if (font)
        for (int digit = '0'; digit <= '9'; ++digit)
            if (const TBMCharPtr c = font->FindChar(digit)) {
                // The first digit found sets both bounds; starting from top 0 would keep the
                // minimum at 0 and count the empty rows above the digits.
                top = any ? std::min(top, c->yoffset) : c->yoffset;
                bottom = any ? std::max(bottom, c->yoffset + c->height) : c->yoffset + c->height;
                any = true;
            }
    return kCoinPlateTop + (kCoinPlateBottom - kCoinPlateTop - (bottom - top)) / 2 - top;
}

// The limit is 427 - 3 = 424. Digits ending at 402 + 24 = 426 and a coin ending at 428 give a lift
// of 4. The 402 and 416 here must stay equal to those in Draw.
int TUpgradeDialog::PriceLift() const {
    constexpr int kGap = 3;  // clear rows between the price and the Build button
    int bottom = 0;          // the lowest row the price line inks, dialog-relative
    if (const TBMFontPtr scores = Font("FONT_COMPLETE_SCORES"))
        for (int digit = '0'; digit <= '9'; ++digit)
            if (const TBMCharPtr c = scores->FindChar(digit)) bottom = std::max(bottom, 402 + c->yoffset + c->height);
    if (Coins) bottom = std::max(bottom, 416 + static_cast<int>(Coins->height - Coins->handleY));
    return std::max(0, bottom - (Build_y - kGap));
}

int TUpgradeDialog::Draw() {
    SetColor(255, 255, 255);
    if (Form_Build) DrawImage(Form_Build, 0, 0);
    const TBMFontPtr scores = Font("FONT_COMPLETE_SCORES");
    // During a turn Cost still belongs to the offer that is leaving, so the price stays hidden
    // until Update has set the new one.
    if (Cost != 0 && !Scrolling) {
        const int lift = PriceLift();
        if (Coins) DrawImage(Coins, 214, static_cast<float>(416 - lift));
        if (scores) scores->DrawText(std::to_string(Cost), 230, static_cast<float>(402 - lift));
    }
    DrawUpgrades();
    if (const TBMFontPtr help = Font("FONT_HELP")) {
        SetColor(255, 200, 80);
        help->DrawText(gStringText[58], 55, 91);
    }
    SetColor(255, 255, 255);
    if (Coins) DrawImage(Coins, 140, 103);
    if (scores) scores->DrawText(std::to_string(Money()), kCoinFigureX, static_cast<float>(CoinFigureY(scores)));
    return 0;
}

int TUpgradeDialog::AddedToManager() {
    Fadeable = 1;
    auto text = [](const char* font) {
        auto t = std::make_shared<THelpText>();
        t->font = Font(font);
        t->MouseSensetive = 0;
        if (gWidgetManager) gWidgetManager->AddWidget(t);
        return t;
    };
    HelpText = text("FONT_BUILD_02");
    HelpText2 = text("FONT_BUILD_01");
    Coins = ResImage("IMAGE_GUI_COINS");
    Form_Build = ResImage("IMAGE_GUI_FORM_BUILD");
    // The array's order ties the members to the numbered pictures: index 0 is u01 and loads
    // IMAGE_GUI_U01.
    TImagePtr* desert[] = {&u01, &u02, &u03, &u04, &u05, &u06, &u07};
    for (int i = 0; i < 7; ++i) *desert[i] = ResImage("IMAGE_GUI_U0" + std::to_string(i + 1));
    snow_u1 = ResImage("IMAGE_GUI_SNOW_U1");
    snow_u2 = ResImage("IMAGE_GUI_SNOW_U2");
    snow_u3 = ResImage("IMAGE_GUI_SNOW_U3");
    market = ResImage("IMAGE_GUI_MARKET");
    school = ResImage("IMAGE_GUI_SCHOOL");
    tavern = ResImage("IMAGE_GUI_TAVERN");
    telescope = ResImage("IMAGE_GUI_TELESCOPE");
    square = ResImage("IMAGE_GUI_SQUARE");
    TWidgetPtr self = shared_from_this();
    auto button = [&](const char* face, const char* over, int id) {
        TButtonWidgetPtr b = CreateButton(0, 0, ResImage(face), "", id, self, 2, 2);
        b->OverImage = ResImage(over);
        if (gWidgetManager) gWidgetManager->AddWidget(b);
        return b;
    };
    ArrowL = button("IMAGE_GUI_ARROWL", "IMAGE_GUI_ARROWL_ON", ArrowL_ID);
    ArrowR = button("IMAGE_GUI_ARROWR", "IMAGE_GUI_ARROWR_ON", ArrowR_ID);
    Cross = button("IMAGE_GUI_Cross", "IMAGE_GUI_Cross_ON", Cross_ID);
    Build = button("IMAGE_GUI_Bt_Build", "IMAGE_GUI_Bt_Build_ON", Build_ID);
    Build->LockedImage = ResImage("IMAGE_GUI_Bt_Build_Locked");
    // The buttons must exist by now, since CheckBtn does nothing without Build. The form picture
    // must be loaded too, as the next line takes the dialog's size from it.
    PrepareUpgrades();
    Resize(0, 0, ImageWidth(Form_Build), ImageHeight(Form_Build) + 25);
    CenterToScreen();
    if (HelpText) HelpText->Resize(HelpText->_x, HelpText->_y, 290, 200);
    if (HelpText2) HelpText2->Resize(HelpText2->_x, HelpText2->_y, 290, 40);
    SetPosition(static_cast<int>(_x), static_cast<int>(_y));
    StartShow();
    return 0;
}

// The manager holds the children as widgets of their own and they would stay behind without this.
// The pictures are fetched again by AddedToManager.
int TUpgradeDialog::RemovedFromManager() {
    if (gWidgetManager)
        for (const TWidgetPtr& w : {TWidgetPtr(ArrowL), TWidgetPtr(ArrowR), TWidgetPtr(Cross), TWidgetPtr(Build),
                                    TWidgetPtr(HelpText), TWidgetPtr(HelpText2)})
            if (w) gWidgetManager->RemoveWidget(w);
    Coins = Form_Build = nullptr;
    u01 = u02 = u03 = u04 = u05 = u06 = u07 = nullptr;
    snow_u1 = snow_u2 = snow_u3 = nullptr;
    market = school = tavern = telescope = square = nullptr;
    return 0;
}
