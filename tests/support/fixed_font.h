// A bitmap font without pages whose every character of codes 32 to 255 is
// 10 pixels wide on lines 20 pixels apart: text lays out on a known grid.
#pragma once

#include <memory>

#include "framework/text/bmfont.h"

inline TBMFontPtr MakeFixedWidthFont(int advance = 10, int lineHeight = 20) {
    auto font = std::make_shared<TBMFont>();
    font->Height = lineHeight;
    for (int code = 32; code < 256; ++code) {
        auto c = std::make_shared<TBMChar>();
        c->id = code;
        c->width = advance;
        c->height = lineHeight;
        c->xadvance = advance;
        font->Chars.push_back(c);
    }
    font->CharCount = static_cast<int>(font->Chars.size());
    font->RebuildIndex();
    return font;
}
