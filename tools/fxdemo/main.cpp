// lumo-fxdemo [--png out.png] [--frames n]: runs a grid of the game's particle
// effects over the generated program folder, in a window or headless.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "framework/resources/archive.h"
#include "../demo_start.h"
#include "framework/text/bmfont.h"
#include "framework/core/main_loop.h"
#include "framework/effects/particles.h"
#include "framework/resources/res_index.h"
#include "framework/resources/res_manager.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/graphics.h"
#include "platform/input.h"
#include "platform/random.h"

// Sets up the shared image, random seed and label font, lays out twelve slots, then hands
// RunDemoFrames a callback that redraws the whole grid. The callback holds the slots by reference,
// so emitters live on from one frame to the next.
int main(int argc, char** argv) {
    TDemoRun run;
    if (!StartDemo(argc, argv, 120, run)) return 1;
    gParticleImage = gResManager->GetImage("IMAGE_FLASH");
    // A fixed seed starts the random sequence at the same point in every run.
    SeedRnd(5);
    SetBMFont(gResManager->GetBMFont("FONT_POPUP"));

    const char* ids[] = {"EFFECT_BOX_EXPLODE", "EFFECT_COINS",   "EFFECT_FIRE_BODY", "EFFECT_SALUTE",
                         "EFFECT_SMOKE01",     "EFFECT_STARS_04", "EFFECT_WATERFALL", "EFFECT_SPARKING",
                         "EFFECT_PORTAL_01",   "EFFECT_SNOW",    "EFFECT_ELECTRO",   "EFFECT_GEMS"};
    struct Slot {
        std::string id;
        float x, y;
        TEmitterPtr emitter;
    };
    std::vector<Slot> slots;
    for (int i = 0; i < 12; ++i) {
        // Four columns 200 apart and three rows 190 apart: i = 5 is column 1, row 1, at (300,
        // 310).
        float x = 100.0f + (i % 4) * 200.0f, y = 120.0f + (i / 4) * 190.0f;
        slots.push_back({ids[i], x, y, nullptr});
    }
    return RunDemoFrames(run, [&](int) {
        SetClsColor(24, 28, 52);
        Cls();
        for (auto& s : slots) {
            // Creates the emitter on the first frame and again after it has died, so one-shot
            // effects repeat. When the effect is not found, a slot without an emitter is skipped
            // below.
            if (!s.emitter || s.emitter->Death) {
                if (auto fx = gResManager->GetEffect(s.id)) s.emitter = TEmitter::Create(s.x, s.y, fx);
            }
            if (!s.emitter) continue;
            s.emitter->Update(60.0f / 55.0f);
            s.emitter->Draw(1);
            // The label sets its own blend, alpha and colour instead of relying on what drawing
            // the particles left behind.
            SetBlend(ALPHABLEND);
            SetAlpha(1);
            SetColor(255, 255, 255);
            // Drops the seven characters of "EFFECT_", so "EFFECT_COINS" is labelled "COINS".
            std::string label = s.id.substr(7);
            BMDrawText(label, s.x - BMTextWidth(label) / 2.0f, s.y + 70);
        }
    });
}
