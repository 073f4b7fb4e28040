// lumo-visualsdemo [--png out.png] [--frames n]: a sky of drifting clouds
// over a board of the shared effects (flashes, arcs in their four styles,
// lights, chase lamps, a glint, floating labels, a rolling counter, a pop-in
// image and a help text), in a window or headless.
#include "../demo_start.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "framework/core/graphics_state.h"
#include "framework/core/main_loop.h"
#include "framework/core/screen_size.h"
#include "framework/resources/res_index.h"
#include "framework/resources/res_manager.h"
#include "framework/text/bmfont.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/graphics.h"
#include "platform/input.h"
#include "platform/random.h"
#include "shell/app/resource_binding.h"
#include "shell/visuals/labels.h"
#include "shell/visuals/shared_effects.h"
#include "village/screen/village_screen.h"

namespace {

// Sets the whole drawing state itself because the effects drawn before it leave their own behind.
// The font is the exception: the caller has to select it first.
void Caption(const std::string& text, float x, float y) {
    SetBlend(ALPHABLEND);
    SetAlpha(1);
    SetColor(255, 255, 255);
    SetScale(1, 1);
    SetRotation(0);
    BMDrawText(text, x, y);
}

// Paints with whatever blend and alpha are current, so it has to come first in the frame, before
// the effects change them.
void Backdrop() {
    // Sky fading to a pale horizon, then the ground the near clouds shade.
    for (int i = 0; i < 40; ++i) {
        // Forty bands of 5 pixels fill exactly the 200 above the ground. The colour runs from 70,
        // 130, 200 at the top to 148, 208, 239 in the last band.
        SetColor(70 + i * 2, 130 + i * 2, 200 + i);
        DrawRect(0, i * 5.0f, kScreenW, 5);
    }
    SetColor(206, 178, 120);
    DrawRect(0, 200, kScreenW, kScreenH - 200);
    SetColor(36, 40, 70);
    DrawRect(20, 215, 760, 370);
}

// Keeps the pieces that are updated or drawn by hand; flashes, floating labels, clouds and chase
// lamps are reached through their classes' static calls instead.
struct TBoard {
    TBMFontPtr caption, points, scores;
    TImagePtr popImage;
    TElectroPtr arcs[4];
    TLightPtr lights[3];
    TBlinkPtr blink;
    TShowImagePtr pop;
    TCountPtr count;
    THelpTextPtr help;
};

// Needs the resources loaded, since the fonts and the pop-in image are fetched by name here and
// used straight away.
void Setup(TBoard& b) {
    b.caption = gResManager->GetBMFont("FONT_POPUP");
    b.points = gResManager->GetBMFont("FONT_BLOCK_SCORES");
    b.scores = gResManager->GetBMFont("FONT_SCORES");
    b.popImage = gResManager->GetImage("IMAGE_COMPLETED");
    MidHandleImage(b.popImage);  // pop-ins grow about their centre

    gFade->Init(1, -0.038f, 1);
    gVillageType = 1;
    gCloudStartX = 0;
    // The last two arguments differ between the far and near clouds, matching the two DrawClouds
    // passes in DrawBoard. The far ones start at x -60, 170, 400 and 630, the near ones at 40, 300
    // and 560.
    for (int i = 0; i < 4; ++i) TCloud::Create(-60.0f + i * 230, -70, 0, 0);
    for (int i = 0; i < 3; ++i) TCloud::Create(40.0f + i * 260, 10, 1, 1);

    for (int i = 0; i < 4; ++i) {
        // The arcs lie at y 270, 325, 380 and 435. DrawBoard puts their captions 12 pixels higher
        // with the same step of 55, so both places change together.
        b.arcs[i] = TElectro::Create(110, 270 + i * 55, 380, 270 + i * 55, 12);
        b.arcs[i]->hide();  // drawn below in their own styles
    }
    b.arcs[1]->ray = 1;
    b.arcs[1]->radius = 8;
    b.arcs[1]->width = 4;

    const TColorPtr tints[3] = {gColorCream, MakeColor(120, 170, 255), MakeColor(140, 255, 150)};
    for (int i = 0; i < 3; ++i) {
        b.lights[i] = std::make_shared<TLight>();
        b.lights[i]->Init2(470.0f + i * 70, 410, tints[i], 3.0f, 1);
    }
    b.blink = TBlink::Create(720, 420);
    b.blink->state = 2;
    TChainLights::CreateChain(440, 545, 760, 545, 10, 4);
    TChainLights::Go();
    b.pop = TShowImage::Create(b.popImage, 440 - ImageWidth(b.popImage) / 2, 480, nullptr);
    b.count = TCount::CreateCount(700, 232, 0, 12500, b.scores, 10, 1, 0, 1);
    b.count->started = 1;
    b.count->Shadow = 1;

    b.help = std::make_shared<THelpText>();
    b.help->Resize(30, 500, 380, 60);
    b.help->shadow = 1;
}

// Runs before the frame's update, so new effects get a first step before they are drawn. Flashes
// come at multiples of 30 and labels at multiples of 45, so both appear together on frame 90.
void Spawn(TBoard& b, int frame) {
    // Flashes of three tints, doubled in colour when drawn.
    if (frame % 30 == 0) {
        TFlash::CreateFlash(470, 300, 1.3f, 0.9f, gColorWhite, 1, 0);
        TFlash::CreateFlash(550, 300, 1.3f, 0.9f, MakeColor(250, 170, 40), 1, 0);
        TFlash::CreateFlash(630, 300, 1.3f, 0.9f, MakeColor(90, 140, 255), 1, 0);
    }
    if (frame % 45 == 0) {
        TAdvancedMessageLabel::CreateLabel("+150", 450, 440, b.points, MakeColor(255, 220, 90), 0.5f, 0.8f, 0.006f);
        TAdvancedMessageLabel::CreateLabel2("New house!", 570, 400, b.caption, gColorWhite, 1, 1.2f, 0.004f);
    }
}

// Draws from back to front: backdrop, clouds, the hand-drawn pieces, the shared effects, then
// captions and help text. The outer push and pop keep the frame's state changes from leaking into
// the next.
void DrawBoard(TBoard& b) {
    PushGraphicsState();
    Backdrop();
    TCloud::DrawClouds(0);
    TCloud::DrawClouds(1);

    SetBlend(LIGHTBLEND);
    b.arcs[0]->Draw();
    b.arcs[1]->Draw();
    b.arcs[2]->EvilDraw();
    // Set again so that the portal arc does not depend on the blend EvilDraw leaves.
    SetBlend(LIGHTBLEND);
    b.arcs[3]->PortalDraw();

    for (auto& light : b.lights) light->Draw(0.8f);
    b.blink->Draw();
    PushGraphicsState();
    SetBlend(ALPHABLEND);
    SetAlpha(1);
    SetColor(255, 255, 255);
    b.pop->Draw();
    PopGraphicsState();

    TVisuals::DrawVisuals_Under();
    TVisuals::DrawVisuals();
    TVisuals::DrawVisuals_Over();

    // Chosen after the effects have drawn, since labels and counter use fonts of their own and
    // Caption takes the current one.
    SetBMFont(b.caption);
    const char* styles[4] = {"spark", "ray", "evil", "portal"};
    for (int i = 0; i < 4; ++i) Caption(styles[i], 30, 258.0f + i * 55);
    Caption("flashes", 440, 232);
    Caption("score", 600, 232);
    PushGraphicsState();
    // The help text is drawn relative to its own corner; the push and pop around it confine the
    // moved origin.
    SetOrigin(b.help->_x, b.help->_y);
    b.help->Draw();
    PopGraphicsState();
    PopGraphicsState();
}

}  // namespace

int main(int argc, char** argv) {
    TDemoRun run;
    if (!StartDemo(argc, argv, 100, run)) return 1;
    GetInitResources();
    MidHandleImage(gImageLight);  // as the start-up does
    // A fixed seed, set before the board is built, makes the random sequence start the same on
    // each run.
    SeedRnd(11);

    TBoard board;
    Setup(board);
    // The callback holds the board by reference, which works because the frames run inside this
    // call, while the board is still alive.
    return RunDemoFrames(run, [&](int frame) {
        Spawn(board, frame);
        TVisuals::UpdateVisuals(1);
        TElectro* styled[4] = {board.arcs[0].get(), board.arcs[1].get(), board.arcs[2].get(), board.arcs[3].get()};
        for (TElectro* arc : styled) arc->Update();
        for (auto& light : board.lights) light->Update(1);
        board.help->SetText("Drop three boxes of one colour side by side to clear them.");
        board.help->Update(1);

        SetClsColor(0, 0, 0);
        Cls();
        DrawBoard(board);
    });
}
