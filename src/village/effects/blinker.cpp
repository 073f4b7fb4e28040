/*
 * Shows how far a construction has come, as a blink count and a bar that fills. TBlinker::Create
 * makes the blinker and, except for roads, a bar it keeps a shared pointer to. StepBlink advances
 * the blink in Update, and the edges it reports lower the count through CountDown, which hands the
 * bar a new target percent. The bar then slides to that target at its own speed, so it can lag
 * behind the count.
 */
#include "village/effects/blinker.h"

#include <cmath>

#include "framework/core/graphics_state.h"
#include "framework/core/main_loop.h"
#include "framework/effects/blink_cycle.h"
#include "framework/resources/res_manager.h"
#include "framework/widgets/widget_manager.h"
#include "shell/visuals/zoom.h"
#include "village/effects/village_emitter.h"

int TBuildingProgress::Init() {
    if (gResManager) {
        ImageBack = gResManager->GetImage("IMAGE_GUI_BUILD_PROGRESS_BACK");
        ImageFront = gResManager->GetImage("IMAGE_GUI_BUILD_PROGRESS_FRONT");
    }
    width = ImageWidth(ImageFront);
    height = ImageHeight(ImageFront);
    return 0;
}

int TBuildingProgress::SetState(float percent) {
    Target = percent > 100 ? 100 : percent;
    return 0;
}

int TBuildingProgress::Update(float dt) {
    // Snapping to the target when the gap is under 0.1 * dt stops Current from stepping back and
    // forth around it.
    if (std::fabs(Target - Current) < 0.1f * dt)
        Current = Target;
    else
        Current += Target > Current ? Speed * dt : -Speed * dt;
    // CurWidth is the filled part in unzoomed pixels: a width of 80 at 25 percent gives 20. The
    // bar dies by what it shows, not by its target, so it first slides the whole way to 100.
    CurWidth = width * Current / 100.0f;
    if (Current >= 100) Death = 1;
    return 0;
}

int TBuildingProgress::Draw() {
    const float k = VillageZoom();
    PushGraphicsState();
    SetBlend(ALPHABLEND);
    SetColor(255, 255, 255);
    SetAlpha(1);
    SetScale(1, 1);
    if (ImageBack) DrawImage(ImageBack, x * k, y * k);
    if (ImageFront) {
        // The front picture is drawn whole and the viewport cuts it at CurWidth. The viewport has
        // scroll and widget offset added by hand, while DrawImage gets the plain position; both
        // are zoomed by k.
        SetViewport(static_cast<int>((x + VillageScrollX() + gWidgetOffsetX) * k),
                    static_cast<int>((y + gWidgetOffsetY) * k), static_cast<int>(CurWidth * k),
                    static_cast<int>(height * k));
        DrawImage(ImageFront, x * k, y * k);
    }
    PopGraphicsState();
    return 0;
}

TBuildingProgressPtr TBuildingProgress::Create(float x, float y) {
    auto p = std::make_shared<TBuildingProgress>();
    p->Init();
    p->x = x;
    p->y = y;
    p->Over = 1;
    p->Speed = 0.24f;
    return AddVisual(p);
}

int TBlinker::Init(int px, int py, int st, int cnt, float spd) {
    x = px;
    y = py;
    state = st;
    // max_count keeps the starting count as the base for the bar's percentage while count runs
    // down.
    count = max_count = cnt;
    speed = spd;
    alpha = 0;
    return 0;
}

TBlinkerPtr TBlinker::Create(const std::string& cls, int x, int y, int state, int count, float speed) {
    auto b = std::make_shared<TBlinker>();
    b->Init(x, y, state, count, speed);
    // Roads pave themselves without a bar.
    if (cls != "road" && cls != "road2") b->Progress = TBuildingProgress::Create(x - 40.0f, y + 80.0f);
    // These values replace what Init has just set, so they must come after it. max_count keeps the
    // caller's count, which is harmless because it is read only when there is a bar.
    if (cls == "road2") {
        b->accel_flag = 1;
        b->speed = 0.04f;
        b->count = 9;
    }
    return AddVisual(b);
}

void TBlinker::CountDown() {
    --count;
    // With max_count 10 the first step leaves count 9 and a target of 20. Count 1 already gives
    // 100, and count 0 gives 110, which SetState caps. The max_count test prevents a division by
    // zero.
    if (Progress && max_count > 0)
        Progress->SetState(100.0f - 100.0f * static_cast<float>(count - 1) / static_cast<float>(max_count));
    if (count <= 0) Death = 1;
}

int TBlinker::Update(float dt) {
    // Peak and Dark both count down, so a cycle with one of each takes two off count.
    switch (StepBlink(state, alpha, upd_time, 0.8f, speed, blink_time, dt)) {
    case TBlinkEdge::Peak:
        // Speed grows by a fifth at a peak, as in 0.04, 0.048, 0.0576. The limit is tested before
        // multiplying, so the last step may end a little above 0.5.
        if (accel_flag && speed < 0.5f) speed *= 1.2f;
        CountDown();
        break;
    case TBlinkEdge::BrightHoldOver:
        // The hold shrinks by a fifth and is cut to a whole number: 130, 104, 83.
        if (accel_flag) blink_time = static_cast<int>(blink_time * 0.8f);
        break;
    case TBlinkEdge::Dark:
        CountDown();
        break;
    case TBlinkEdge::None:
        break;
    }
    return 0;
}
