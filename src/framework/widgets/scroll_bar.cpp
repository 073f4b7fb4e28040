/*
 * Maps the pointer's place along a track image to a value from 0 to 1 and draws the bar from that
 * value. A press only sets IsDown; the value changes in MouseMove, which the widget manager calls
 * for enabled widgets even when the pointer has not moved, and which then tells the listener.
 * SetPosition has to run after the images and Height are set, since it derives Offset_x and the
 * hit area from them.
 */
#include "framework/widgets/scroll_bar.h"

#include <algorithm>

#include "framework/core/graphics_state.h"
#include "framework/core/mouse.h"

namespace {

// Top of an image centred vertically in a bar of the given height.
float Placement(int barHeight, const TImagePtr& img) {
    return static_cast<float>(barHeight / 2 - ImageHeight(img) / 2);
}

}  // namespace

int TScrollBarH::Update(float dt) {
    if (IsOver) OverAlpha = std::min(1.0f, OverAlpha + OverAlphaSpeed * dt);
    else OverAlpha = std::max(0.0f, OverAlpha - OverAlphaSpeed * dt);
    return 0;
}

int TScrollBarH::Draw() {
    PushGraphicsState();
    const int track = TrackWidth();
    if (Locked) {
        SetColor(100, 100, 100);
        SetAlpha(0.5f);
        DrawImage(Image_Empty, Offset_x, Placement(Height, Image_Empty));
        PopGraphicsState();
        return 0;
    }
    DrawImage(Image_Empty, Offset_x, Placement(Height, Image_Empty));
    // The filled track shows only up to the marker.
    SetViewport(static_cast<int>(_x), static_cast<int>(_y), static_cast<int>(track * Value + Offset_x),
                _height);
    // With a 200 pixel track, Offset_x 10 and Value 0.5 the viewport is 110 wide, so the first 100
    // pixels of the filled image show.
    DrawImage(Image_Full, Offset_x, Placement(Height, Image_Full));
    // The marker may overhang both ends of the bar.
    SetViewport(static_cast<int>(_x - Offset_x), static_cast<int>(_y), static_cast<int>(_width + 2 * Offset_x),
                _height);
    const float mx = track * Value + Offset_x;
    const float my = static_cast<float>(Height / 2);
    DrawImage(Image_Marker_off, mx, my);
    SetAlpha(OverAlpha);
    DrawImage(Image_Marker_on, mx, my);
    PopGraphicsState();
    return 0;
}

int TScrollBarH::SetPosition(int x, int y) {
    Offset_x = static_cast<float>(ImageWidth(Image_Marker_off) / 2);
    return Resize(static_cast<int>(x - Offset_x), y, static_cast<int>(TrackWidth() + Offset_x), Height);
}

int TScrollBarH::MouseMove(int dx, int dy) {
    if (Locked || IsDown != 1 || !gMouse) return 0;
    const int track = TrackWidth();
    // With Offset_x 10 and a 200 pixel track, p runs from 5 to 205, and a pointer 105 right of _x
    // gives 0.5. Beyond either end the value holds at 0 or 1.
    const float half = Offset_x / 2;
    const float p = std::clamp(gMouse->x - _x, half, track + half);
    // A bar without a track has no range: it stays at 0.
    Value = track > 0 ? (p - half) / track : 0.0f;
    if (auto l = Listener.lock()) l->ScrollBarChanged(ID, Value);
    return 0;
}

// Draw places the markers by their centre, so the handles are centred before the first frame; an
// absent marker is skipped.
int TScrollBarH::AddedToManager() {
    if (Image_Marker_off) MidHandleImage(Image_Marker_off);
    if (Image_Marker_on) MidHandleImage(Image_Marker_on);
    return 0;
}

// Whichever button is released ends the drag, though only button 1 starts it.
int TScrollBarH::MouseUp(int button) {
    IsDown = 0;
    return 0;
}

int TScrollBarH::MouseDown(int button) {
    if (button == 1) IsDown = 1;
    return 0;
}

TScrollBarHPtr CreateScrollBarH(const TImagePtr& empty, const TImagePtr& full, const TImagePtr& markerOff,
                                const TImagePtr& markerOn, int height, int id, const TWidgetPtr& listener) {
    auto s = std::make_shared<TScrollBarH>();
    s->Image_Empty = empty;
    s->Image_Full = full;
    s->Image_Marker_off = markerOff;
    s->Image_Marker_on = markerOn;
    s->Height = std::max({height, ImageHeight(empty), ImageHeight(markerOff)});
    s->SetPosition(0, 0);
    s->ID = id;
    s->Listener = listener;
    return s;
}
