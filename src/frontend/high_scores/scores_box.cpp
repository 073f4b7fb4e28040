/*
 * Shows the score table as a modal dialog that slides in and out. ShowScores places it above the
 * screen, and StartShow reads the scores before handing the movement to Updater. Update drives
 * that updater and removes the dialog when a hiding one has finished. The arrows only flip state,
 * which Draw uses to pick the caption and the column of gScoreTable, so a switch shows at the next
 * drawing without reading the scores again.
 */
#include "frontend/high_scores/scores_box.h"

#include <algorithm>
#include <string>

#include "framework/core/helpers.h"
#include "framework/resources/res_manager.h"
#include "framework/text/bmfont.h"
#include "framework/text/text_box.h"
#include "framework/widgets/button_widget.h"
#include "framework/widgets/widget_manager.h"
#include "platform/input.h"
#include "shell/app/resource_binding.h"
#include "shell/dialogs/widget_updater.h"

namespace {

// A button with an over picture gets it as its hover face; one without, like OK, runs its face as
// an animation instead.
std::shared_ptr<TButtonWidget> AddButton(const TWidgetPtr& listener, int id, const char* face, const char* over,
                                         int shift) {
    std::shared_ptr<TButtonWidget> b = CreateButton(0, 0, ResImage(face), "", id, listener, shift, shift);
    if (over) b->OverImage = ResImage(over);
    else b->SetAnim(TAnimImage::Load2(face, -1));
    if (gWidgetManager) gWidgetManager->AddWidget(b);
    return b;
}

}  // namespace

int TScores::AddedToManager() {
    TWidgetPtr self = shared_from_this();
    Button_OK = AddButton(self, Button_OK_ID, "IMAGE_GUI_BT_OK", nullptr, 0);
    ArrowL = AddButton(self, ArrowL_ID, "IMAGE_GUI_ARROWL", "IMAGE_GUI_ARROWL_ON", 2);
    ArrowR = AddButton(self, ArrowR_ID, "IMAGE_GUI_ARROWR", "IMAGE_GUI_ARROWR_ON", 2);
    Normal = ResImage("IMAGE_SCORES_Normal");
    Relaxed = ResImage("IMAGE_SCORES_Relaxed");
    return 0;
}

int TScores::RemovedFromManager() {
    if (gWidgetManager)
        for (const auto& b : {Button_OK, ArrowL, ArrowR})
            if (b) gWidgetManager->RemoveWidget(b);
    // The closing key or click must not reach the screen beneath.
    FlushKeys();
    FlushMouse();
    return 0;
}

int TScores::Resize(int nx, int ny, int w, int h) {
    TWidget::Resize(nx, ny, w, h);
    if (Button_OK) Button_OK->SetPosition(nx + 130, ny + 404);
    if (ArrowL) ArrowL->SetPosition(nx - 45, ny + 200);
    if (ArrowR) ArrowR->SetPosition(nx + 335, ny + 200);
    return 0;
}

int TScores::SetHided(int hided) {
    TWidget::SetHided(hided);
    for (const auto& b : {Button_OK, ArrowL, ArrowR})
        if (b) b->SetHided(hided);
    return 0;
}

int TScores::StartShow() {
    ReadScores();
    Updater = StartDialogShow(shared_from_this(), 1);
    return 0;
}

int TScores::StartHiding() {
    Updater = StartDialogHiding(shared_from_this(), 1);
    return 0;
}

int TScores::DePress(int id) {
    switch (id) {
    case Button_OK_ID:
        // A second OK or Escape during the slide out is ignored; a new updater would start the
        // hiding over.
        if (!Updater || !Updater->IsHiding()) StartHiding();
        break;
    case ArrowL_ID:
    // With just two tables, previous and next are the same step, so both arrows flip between 0 and
    // 1.
    case ArrowR_ID: state = state == 0 ? 1 : 0; break;
    default: break;
    }
    return 0;
}

int TScores::Update(float dt) {
    if (KeyHit(KEY_ESCAPE)) DePress(Button_OK_ID);
    if (!Updater) return 0;
    Updater->Update(dt);
    SetPosition(static_cast<int>(_x), static_cast<int>(_y));
    // Both tests are needed: an updater that has ended after sliding the table in must not close
    // it.
    if (Updater->IsHiding() && Updater->IsDeath() && gWidgetManager) {
        TWidgetPtr self = shared_from_this();  // alive through its removal
        gWidgetManager->RemoveWidget(self);
    }
    return 0;
}

int TScores::Draw() {
    SetBlend(ALPHABLEND);
    SetColor(255, 255, 255);
    SetAlpha(1);
    if (Image) DrawImage(Image, 0, 0, 0);
    if (const TImagePtr& caption = state == 0 ? Normal : Relaxed) DrawImage(caption, 188, 100, 0);
    TBMFontPtr old = gCurrentBMFont;
    SetBMFont(gFontHighScores);
    const int mode = state == 1 ? 1 : 0;
    for (int i = 1; i <= kScoreRanks; ++i) {
        // Rows are 35 pixels apart: rank 1 is at y = 115, rank 2 at 150.
        const int y = 80 + 35 * i;
        DrawTextBox(kRankX, y, std::to_string(i), kRankWidth, 2, 1);
        // The table is indexed by rank from 0, then 0 for the name or 1 for the score, then the
        // mode.
        const std::string score = FormatThousands(ScoreValue(gScoreTable[i - 1][1][mode]));
        // A name (one from another machine's file, say) ends a gap before
        // its score, however long it is.
        const int scoreLeft = std::min(kScoreX, kScoreX + kScoreWidth - BMTextWidth(score));
        // A score wider than its box reaches out to the left: 130 pixels of text in a box of 100
        // gives a scoreLeft of kScoreX - 30, and the name is cut 30 pixels sooner. A narrower
        // score leaves the limit at kScoreX, so short scores do not lengthen the names.
        BMDrawText(BMTextCut(gScoreTable[i - 1][0][mode], scoreLeft - kNameGap - kNameX), kNameX, y);
        DrawTextBox(kScoreX, y, score, kScoreWidth, 2, 1);
    }
    SetBMFont(old);
    return 0;
}

int ShowScores() {
    auto box = std::make_shared<TScores>();
    box->Image = ResImage("IMAGE_SCORES_FRAME");
    box->Fadeable = 1;
    box->Modal = 1;
    const int w = ImageWidth(box->Image), h = ImageHeight(box->Image);
    if (gWidgetManager) gWidgetManager->AddWidget(box);
    // Centred on x = 400 with its bottom edge at the top of the screen.
    box->Resize(400 - w / 2, -h, w, h);
    box->StartShow();
    return 0;
}
