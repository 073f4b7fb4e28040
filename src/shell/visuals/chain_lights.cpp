/*
 * Runs a row of lamps as one chase: the lamps sit in gChainLightsList and shared globals start and
 * end the run for all of them. CreateChain fills the list, Go starts the run, UpdateLights and
 * DrawLights carry it on, and Stop sets a deadline that Update later acts on. A lamp's ID sets its
 * delay, so numbering and timing belong together.
 */
#include "shell/visuals/chain_lights.h"

#include "framework/core/graphics_state.h"
#include "framework/core/helpers.h"
#include "framework/core/main_loop.h"
#include "platform/graphics.h"
#include "shell/app/resource_binding.h"
#include "shell/visuals/line_steps.h"

TList<TChainLights> gChainLightsList;
int gChainLightsCount = 0;
int gChainLightsRunning = 0;
unsigned char gChainLightsStopping = 0;
int gChainLightsStopTime = 0;

namespace {
constexpr int kLampDelay = 80;  // ms between neighbouring lamps of the chase
}  // namespace

TChainLights::TChainLights() { ID = ++gChainLightsCount; }

int TChainLights::Update() {
    // The first lamp updated past the deadline clears the shared flags for all. Lamps after it
    // find gChainLightsRunning at 0, and one already ON still finishes its flash.
    if (gChainLightsStopping && gTime > gChainLightsStopTime + 1000) {
        gChainLightsRunning = 0;
        ON = 0;
        gChainLightsStopping = 0;
    }
    if (gChainLightsRunning && gTime > updTime + cycleTime) {
        ON = 1;
        // The base is set one cycle ahead and the test adds another, so flashes come two cycles
        // apart: a count of 10 gives a 720 ms cycle and a period just over 1440 ms.
        updTime = gTime + cycleTime;
    }
    alpha += ON ? 0.8f : -0.02f;
    if (alpha >= 1) {
        alpha = 1;
        ON = 0;
    }
    if (alpha <= 0) alpha = 0;
    return 0;
}

int TChainLights::Draw() {
    SetAlpha(alpha);
    SetRotation(static_cast<float>(angle));
    DrawImage(gImageRedLamp, static_cast<float>(x), static_cast<float>(y));
    return 0;
}

TChainLightsPtr TChainLights::Create(int x, int y, int angle, int count) {
    auto lamp = std::make_shared<TChainLights>();
    lamp->cycleTime = (count - 1) * kLampDelay;
    lamp->updTime = gTime + (lamp->ID - 1) * kLampDelay;
    lamp->x = x;
    lamp->y = y;
    lamp->angle = angle;
    gChainLightsList.AddLast(lamp);
    return lamp;
}

int TChainLights::CreateChain(int x1, int y1, int x2, int y2, int segments, int extra) {
    if (segments < 1) return 0;
    int a = line_steps::Direction(x1, y1, x2, y2);
    // The step is cut to whole pixels: 505 px in 10 segments gives 50, leaving the last lamp 5 px
    // short.
    int step = static_cast<int>(Distance(x1, y1, x2, y2) / segments);
    for (int i = 1; i <= segments + 1; ++i) {
        int x, y;
        line_steps::PointAlong(x1, y1, a, step, i - 1, x, y);
        Create(x, y, a + 90, segments + extra);
    }
    return 1;
}

int TChainLights::UpdateLights() {
    for (const TChainLightsPtr& lamp : gChainLightsList) lamp->Update();
    return 0;
}

int TChainLights::DrawLights() {
    PushGraphicsState();
    for (const TChainLightsPtr& lamp : gChainLightsList) lamp->Draw();
    PopGraphicsState();
    return 0;
}

int TChainLights::Stop() {
    gChainLightsStopping = 1;
    gChainLightsStopTime = gTime;
    return 0;
}

int TChainLights::Go() {
    gChainLightsRunning = 1;
    for (const TChainLightsPtr& lamp : gChainLightsList) {
        lamp->updTime = gTime + (lamp->ID - 1) * kLampDelay;
        lamp->ON = 0;
    }
    return 0;
}

int TChainLights::Clear() {
    gChainLightsList.Clear();
    // IDs feed the start delay, so without this a chain built after 11 lamps would start 880 ms
    // late.
    gChainLightsCount = 0;
    return 0;
}

void ResetChainLightsGlobals() {
    TChainLights::Clear();
    gChainLightsRunning = 0;
    gChainLightsStopping = 0;
    gChainLightsStopTime = 0;
}
