// The build dialog: the shop where coins become buildings. A three-place
// carousel (previous, current, next) of the kinds on offer, the current
// offer's title, description and price, and the player's coins; the arrows
// turn it, the cross closes it, Build buys the current offer. It also
// decides what is on offer and whether the panel's BUILD button is usable.
#pragma once

#include <memory>
#include <string>

#include "framework/text/bmfont.h"
#include "framework/widgets/button_widget.h"
#include "framework/widgets/widget.h"
#include "platform/list.h"
#include "shell/dialogs/widget_updater.h"
#include "shell/visuals/impulse.h"
#include "shell/visuals/labels.h"
#include "village/buildings/upgrades.h"

class TUpgradeDialog : public TWidget {
public:
    TUpgradeDialog() { Fadeable = 1; }

    // The player's coins figure: drawn at (kCoinFigureX, CoinFigureY(font)),
    // its digits centred in the form's dark plate.
    static constexpr int kCoinFigureX = 156;
    static constexpr int kCoinPlateLeft = 42, kCoinPlateTop = 84, kCoinPlateRight = 282, kCoinPlateBottom = 116;
    static int CoinFigureY(const TBMFontPtr& font);

    TImagePtr Coins;
    int Cost = 0;  // price under the current offer; 0 hides it
    TList<TUpgrade> AvailUpgrades;
    TUpgradePtr PrevUpgrade, CurrentUpgrade, NextUpgrade;
    TUpgradePtr oldPrevUpgrade, oldCurrentUpgrade, oldNextUpgrade;
    float o_scale = 0.7f;
    int o_color = 0;
    // Where the offers stand: the middle one's roof clears the top of the
    // form's picture panel (y 118), the side ones 20 px lower.
    float opx = 50, opy = 146, ocx = 170, ocy = 126, onx = 320, ony = 146;
    TImpulsePtr Impulse;
    float p2x = 0, p2y = 0, p2_scale = 0;
    int p2_color = 0;
    float px = 0, py = 0, p_scale = 0;
    int p_color = 0;
    float cx = 0, cy = 0, c_scale = 0;
    int c_color = 0;
    float nx = 0, ny = 0, n_scale = 0;
    int n_color = 0;
    float n2x = 0, n2y = 0, n2_scale = 0;
    int n2_color = 0;
    float t = 0, t_speed = 0.03f;
    int Scrolling = 0;  // 0 still; 1 the next offer comes to the middle; 2 the previous one
    THelpTextPtr HelpText;   // description
    THelpTextPtr HelpText2;  // title
    enum { ArrowL_ID = 1, ArrowR_ID = 2, Cross_ID = 3, Build_ID = 4 };
    TButtonWidgetPtr ArrowL, ArrowR, Cross, Build;
    int ArrowL_x = -35, ArrowL_y = 140, ArrowR_x = 437, ArrowR_y = 140;
    int Cross_x = 427, Cross_y = 53, Build_x = 150, Build_y = 427;
    TImagePtr Form_Build;
    TImagePtr u01, u02, u03, u04, u05, u06, u07;
    TImagePtr snow_u1, snow_u2, snow_u3;
    TImagePtr market, school, tavern, telescope, square;
    TWidgetUpdaterPtr Updater;
    int PressedID = 0;

    int Update(float dt) override;
    int Draw() override;
    // How far the price and its coin are raised above their places so that
    // they end clear of the Build button's top (0 when they already do).
    int PriceLift() const;
    int Resize(int x, int y, int w, int h) override;
    int SetPosition(int x, int y) override;
    int DePress(int id) override;
    int AddedToManager() override;
    int RemovedFromManager() override;
    int SetHided(int hide) override;

    // The first offer of u's kind other than u.
    TUpgradePtr FindSynonym(const TUpgradePtr& u);
    // 1 when some unlocked offer costs no more than the player's coins.
    int CheckUpgrades();
    // Rebuilds the offers and previews and sets the panel's BUILD button.
    int PrepareUpgrades();
    // The build button's face for the offer u.
    int CheckBtn(const TUpgradePtr& u);
    int BtnNextUpgrade();  // left arrow
    int BtnPrevUpgrade();  // right arrow
    // Pays for the first affordable offer of u's kind and starts it.
    int BuildUpgrade(const TUpgradePtr& u);
    TImagePtr GetImg(const std::string& cls);
    int DrawUpgrades();
    // 1 when a's kind comes after b's in the carousel.
    static int SortUpgrades(const TUpgradePtr& a, const TUpgradePtr& b);
    int SetHelpText(const TUpgradePtr& u);
    int CenterToScreen();
    int StartShow();
    int StartHiding();

private:
    TUpgradePtr After(const TUpgradePtr& u) const;   // next offer, wrapping; null when that is u
    TUpgradePtr Before(const TUpgradePtr& u) const;  // previous offer, wrapping; null when that is u
    void DrawOffer(const TUpgradePtr& u, float x, float y, float scale, int grey);
};
using TUpgradeDialogPtr = std::shared_ptr<TUpgradeDialog>;

// Order of a kind in the carousel: hut 1 ... market 9, any other 10.
int UpgradeKindOrder(const std::string& cls);
// Title and description entries of a kind in the building texts for a
// village type; 0, 0 when it has none.
void UpgradeTextIds(const std::string& cls, int villageType, int& title, int& description);
