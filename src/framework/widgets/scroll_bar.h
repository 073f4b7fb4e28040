// TScrollBarH: a horizontal slider. A track (empty, and filled up to the
// marker), a marker with a highlight that fades in under the mouse, and a
// value 0..1 set by dragging the marker with the left button. While dragged
// it reports ScrollBarChanged(ID, Value) every frame.
#pragma once

#include <memory>

#include "framework/widgets/widget.h"
#include "platform/graphics.h"

class TScrollBarH : public TWidget {
public:
    TImagePtr Image_Empty;       // track across the whole range
    TImagePtr Image_Full;        // filled track, shown up to the marker
    TImagePtr Image_Marker_off;  // marker
    TImagePtr Image_Marker_on;   // marker highlight, drawn with alpha OverAlpha
    float Value = 0;             // 0..1
    int Height = 0;
    // Half the marker's width: the widget starts this far left of the track,
    // so the marker can sit on the track's first pixel.
    float Offset_x = 0;
    std::weak_ptr<TWidget> Listener;
    int ID = 0;
    int IsDown = 0;  // 1 while dragged
    float OverAlpha = 0;
    float OverAlphaSpeed = 0.1f;
    int Locked = 0;  // 1: greyed out and deaf to dragging

    int Update(float dt) override;
    int Draw() override;
    // Places the track's left end at x.
    int SetPosition(int x, int y) override;
    int MouseMove(int dx, int dy) override;
    // Centres the handles of both marker images.
    int AddedToManager() override;
    int MouseUp(int button) override;
    int LetGo() override {
        IsDown = 0;
        return 0;
    }
    int MouseDown(int button) override;

    int TrackWidth() const { return ImageWidth(Image_Empty); }
};
using TScrollBarHPtr = std::shared_ptr<TScrollBarH>;

// A slider at (0, 0) as high as the largest of `height`, the track and the
// marker. Not added to the widget manager.
TScrollBarHPtr CreateScrollBarH(const TImagePtr& empty, const TImagePtr& full, const TImagePtr& markerOff,
                                const TImagePtr& markerOn, int height, int id, const TWidgetPtr& listener);
