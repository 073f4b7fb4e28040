// A builder for the picture lists: each call appends one picture in the
// current group and folder and hands it back for further settings.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "pictures/art.h"
#include "pictures/shapes.h"

using TDraw = std::function<void(cairo_t*, int, double, double)>;

struct TPictureTable {
    std::vector<TPicture> list;
    std::string group;
    std::string folder;

    // Starts a section: the pictures that follow go to this group and folder.
    void Enter(const std::string& g, const std::string& f) {
        group = g;
        folder = f;
    }
    TPicture& Add(const std::string& id, const std::string& file, int w, int h, TDraw d) {
        TPicture p;
        p.id = id;
        p.group = group;
        p.path = folder + "/" + file;
        p.fw = w;
        p.fh = h;
        p.draw = std::move(d);
        list.push_back(p);
        return list.back();
    }
    TPicture& Anim(const std::string& id, const std::string& file, int w, int h, int frames, int speed, TDraw d) {
        TPicture& p = Add(id, file, w, h, std::move(d));
        p.frames = frames;
        p.animspeed = speed;
        return p;
    }
    // A 3-frame button strip (normal, highlighted, pressed) with its caption.
    TPicture& Button(const std::string& id, const std::string& file, int w, int h, const std::string& caption,
                     TRgb base) {
        return Anim(id, file, w, h, 3, -1,
                    [=](cairo_t* cr, int f, double W, double H) { ButtonFace(cr, W, H, caption, base, f); });
    }
    // A plain button-like picture in one state.
    TPicture& Face(const std::string& id, const std::string& file, int w, int h, const std::string& caption,
                   TRgb base, int state) {
        return Add(id, file, w, h,
                   [=](cairo_t* cr, int, double W, double H) { ButtonFace(cr, W, H, caption, base, state); });
    }
    // A round symbol button in one state.
    TPicture& Round(const std::string& id, const std::string& file, int w, int h, const std::string& sym, TRgb base,
                    int state) {
        return Add(id, file, w, h,
                   [=](cairo_t* cr, int, double W, double H) { RoundButton(cr, W, H, sym, base, state); });
    }
    // A caption centred on a clear picture: it starts at `fit` times the
    // height and shrinks until it leaves `margin` pixels of the width free.
    TPicture& Label(const std::string& id, const std::string& file, int w, int h, const std::string& text, TRgb fill,
                    double fit = 0.72, double margin = 12) {
        return Add(id, file, w, h, [=](cairo_t* cr, int, double W, double H) {
            double size = H * fit;
            while (size > 8 && CaptionWidth(cr, text, size) > W - margin) size -= 1;
            Caption(cr, text, W / 2, H / 2, size, fill, pal::DarkBrown, 4);
        });
    }
    TPicture& BoardPic(const std::string& id, const std::string& file, int w, int h, const std::string& title) {
        return Add(id, file, w, h, [=](cairo_t* cr, int, double W, double H) { Board(cr, W, H, title); });
    }
    // Opaque scenery filling the picture.
    TPicture& Scene(const std::string& id, const std::string& file, int w, int h, const std::string& kind, int seed) {
        TPicture& p =
            Add(id, file, w, h, [=](cairo_t* cr, int, double W, double H) { Scenery(cr, W, H, kind, seed); });
        p.opaque = true;
        return p;
    }
};
