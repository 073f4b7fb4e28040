// The depth sort and drawing of the villagers: highlight ring, shadow,
// tinted body facing its heading, and the bubble.
#include <cmath>
#include <string>

#include "framework/core/graphics_state.h"
#include "framework/effects/anim_image.h"
#include "village/screen/village_screen.h"
#include "village/village_view.h"
#include "village/villagers/villager.h"
#include "village/village_state.h"

// Strictly greater, so two villagers at the same y give 0 both ways round, which the sort needs to
// keep their order.
int TVillageCreature::SortCreatures(const TVillageCreaturePtr& a, const TVillageCreaturePtr& b) {
    return a->y > b->y ? 1 : 0;
}

int TVillageCreature::SortCreatureList() {
    // Ascending y, stable: villagers further down are drawn over the others.
    if (gCreatureList)
        gCreatureList->Sort([](const TVillageCreaturePtr& a, const TVillageCreaturePtr& b) {
            // The arguments are swapped because Sort wants to know whether a goes first: with a at
            // y 100 and b at y 200, b is the lower one and a stays in front of it in the list.
            return SortCreatures(b, a) == 1;
        });
    return 0;
}

namespace {

// Whether anything Draw would draw of c can reach the clip rectangle.
bool CreatureOnView(const TVillageDrawView& view, const TVillageCreature& c, float cs) {
    // The positions and scales passed here repeat those in Draw. A change there must be made here
    // too, or a villager could be skipped while part of it is still in view.
    auto box = [&view](const TImagePtr& img, float x, float y, float sx, float sy) {
        return img && view.BoxOnView(x, y, static_cast<float>(img->width), static_cast<float>(img->height),
                                     img->handleX, img->handleY, sx, sy);
    };
    // The ring is drawn at scale 1 whatever cs is; only its position follows cs.
    if (c.HighLighted && box(c.HighLight_Img, c.x * cs, c.y * cs, 1, 1)) return true;
    const TImagePtr body = c.CreatureAnim ? c.CreatureAnim->Image : nullptr;
    if (body) {
        const float shadow = (c.scale + c.jump_h / 50) * cs;
        if (box(body, (c.x + 2) * cs, (c.y - 3) * cs, shadow, (c.jump_scale + c.jump_h / 50) * cs)) return true;
        if (box(body, c.x * cs, (c.y - 5 + c.jump_h) * cs, c.scale * cs, c.jump_scale * cs)) return true;
    }
    return c.Emotion && box(c.EmotionImage, (c.x + 10) * cs, (c.y - 30 + c.jump_h + c.Emotion_dy) * cs,
                            c.Emotion_scale * cs, c.Emotion_scale * cs);
}

}  // namespace

// Draws in list order, so the depth sort must have run before. The push and pop keep the colour,
// scale and alpha that Draw leaves behind from reaching the caller.
int TVillageCreature::DrawCreatures(const TVillageDrawView& view) {
    if (!gCreatureList) return 0;
    const float cs = gVillage ? gVillage->Closing_scale : 1.0f;
    PushGraphicsState();
    SetScale(cs, cs);
    for (const TVillageCreaturePtr& c : *gCreatureList)
        if (CreatureOnView(view, *c, cs)) c->Draw();
    PopGraphicsState();
    return 0;
}

int TVillageCreature::Draw() {
    if (hided || in_da_house) return 0;
    const float cs = gVillage ? gVillage->Closing_scale : 1.0f;
    if (HighLighted && HighLight_Img) {
        // The light blend gets its own push and pop, so the shadow and body that follow are drawn
        // with the caller's blend.
        PushGraphicsState();
        SetBlend(LIGHTBLEND);
        SetAlpha(1);
        SetScale(1, 1);
        DrawImage(HighLight_Img, x * cs, y * cs);
        PopGraphicsState();
    }
    const TImagePtr body = CreatureAnim ? CreatureAnim->Image : nullptr;
    if (body) {
        // Angle 0 gives 4, 90 gives 6, 180 wraps to 0 and -90 gives 2. The second +8 and % 8 bring
        // large negative angles into range: -270 gives -2, then 6.
        const int f = ((static_cast<int>(angle / 45) + 4) % 8 + 8) % 8;  // 0 left, 2 up, 4 right, 6 down
        // jump_h is negative in the air, so the shadow shrinks as the villager rises: at scale 1
        // and height -10 it is 0.8 wide.
        SetScale((scale + jump_h / 50) * cs, (jump_scale + jump_h / 50) * cs);
        SetColor(20, 20, 20);
        SetAlpha(0.4f);
        DrawImage(body, (x + 2) * cs, (y - 3) * cs, f);
        // The colour must be set anew here, or the body would keep the shadow's dark tint.
        if (VillageState().VillageColor) VillageState().VillageColor->Set();
        else SetColor(255, 255, 255);
        SetScale(scale * cs, jump_scale * cs);
        SetAlpha(1);
        DrawImage(body, x * cs, (y - 5 + jump_h) * cs, f);
    }
    if (Emotion && EmotionImage) {
        SetAlpha(Emotion_alpha);
        SetScale(Emotion_scale * cs, Emotion_scale * cs);
        DrawImage(EmotionImage, (x + 10) * cs, (y - 30 + jump_h + Emotion_dy) * cs, Emotion_frame);
    }
    SetScale(1, 1);
    SetAlpha(1);
    return 0;
}

// Writes the eight need levels and the queue as activity/status pairs below the feet. kRows
// follows the order of the need constants, so a new need must get its name at the same place.
int TVillageCreature::DebugDraw() {
    static const char* kRows[NEED_COUNT] = {"fun", "beer", "home", "market", "school", "scope", "magic", "sleep"};
    std::string text;
    for (int n = 0; n < NEED_COUNT; ++n) text += std::string(kRows[n]) + " " + std::to_string(static_cast<int>(all_needs[n][0])) + " ";
    DrawText(text, x - 60, y + 10);
    std::string queue = "queue:";
    for (const TCreatureNeedPtr& need : needs)
        queue += " " + std::to_string(static_cast<int>(need->id)) + "/" + std::to_string(need->status);
    DrawText(queue, x - 60, y + 22);
    return 0;
}
