/*
 * Unrolls paper scrolls that list the people of a building or show one villager's thought. Both
 * kinds share TScrollBase: Init places the scroll, Update moves length towards target_length or
 * back to nothing, and DrawPaper draws the paper and clips what follows to the unrolled part. A
 * building's scroll works out its target again at each Update, so it follows people coming and
 * going, while a villager's target is measured in Create. Both hold their subject weakly and draw
 * nothing once it is gone.
 */
#include "village/effects/info_scroll.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "framework/core/graphics_state.h"
#include "framework/effects/anim_image.h"
#include "framework/resources/res_manager.h"
#include "framework/text/text_box.h"
#include "shell/app/resource_binding.h"
#include "shell/text/language.h"
#include "village/buildings/upgrades.h"
#include "village/effects/village_emitter.h"
#include "village/screen/panel.h"
#include "village/villagers/villager.h"

namespace {

constexpr int kEmptyText = 54;
constexpr int kPortraitFrame = 6;
constexpr int kOrbusId = TVillageCreature::Orbus_id;
// The village view a scroll keeps to, in screen pixels.
constexpr float kViewLeft = 4, kViewRight = TPanel::SHOWN_X - 4;

// Compares by identity, so two villagers with equal data still count as different.
bool Contains(const TList<TVillageCreature>& list, const TVillageCreature* v) {
    for (const auto& c : list)
        if (c.get() == v) return true;
    return false;
}

void Portrait(const TVillageCreature& v, float x, float y) {
    if (v.CreatureAnim && v.CreatureAnim->Image) DrawImage(v.CreatureAnim->Image, x, y, kPortraitFrame);
}

}  // namespace

// Gives the paper length for rows of height h, and has to agree with the rows TScroll::Draw puts
// out. With h 20, two residents need 40, and three visitors in a building that is no hut need 60.
float ScrollTargetLength(const TUpgrade& b, int h) {
    const float H = static_cast<float>(h);
    const float residents = static_cast<float>(b.LivingCreatureList.Count());
    const float visitors = static_cast<float>(b.CreatureList.Count());
    float length = 0;
    if (residents > 0) {
        length = residents * H;
    } else if (visitors > 0) {
        length = visitors * H + H;
        if (!IsHut(b.Class)) length -= H;
    }
    if (b.Class == "tower") {
        // A tower lists residents and visitors together but leaves Orbus out. One resident and
        // three visitors, Orbus among them, make 3 lines, so with h 20 the length is 68.
        float lines = visitors + residents;
        for (const auto& v : b.CreatureList)
            if (v->ID == kOrbusId) {
                lines -= 1;
                break;
            }
        length = lines * H + 8;
    }
    // With nobody to list, one line is kept for the empty text.
    return length == 0 ? H : length;
}

// ---- shared ----

void TScrollBase::Init(float px, float py, float unroll) {
    top = ResImage("IMAGE_GUI_SCROLL_TOP");
    bottom = ResImage("IMAGE_GUI_SCROLL_BOTTOM");
    w = static_cast<float>(ImageWidth(top));
    th = static_cast<float>(ImageHeight(top));
    bh = static_cast<float>(ImageHeight(bottom));
    speed = unroll;
    // Made by something at the view's right edge, the scroll would run under
    // the panel and be cut off: it keeps to the view left of the shown panel
    // (and right of the screen's left edge) at the scroll it was made at.
    const float view = VillageScrollX();
    // x + view is the place on screen. The left limit is applied last, so it wins if both cannot
    // be met: with view -100 and px 50, x becomes 104, which is 4 on screen.
    x = std::max(std::min(px, kViewRight - w - view), kViewLeft - view);
    y = py;
    length = 0;
    // Update does nothing in this state, so the scroll stays rolled up until state is set to
    // SCROLL_OPENING from outside.
    state = SCROLL_MADE;
}

int TScrollBase::Update(float dt) {
    if (state == SCROLL_OPENING) {
        // The last stretch, up to one speed long, is taken in one go so that length ends exactly
        // on the target. The target may also be shorter than length, in which case the paper rolls
        // back.
        if (std::fabs(target_length - length) <= speed) {
            length = target_length;
            state = SCROLL_OPEN;
        } else {
            length += (target_length > length ? speed : -speed) * dt;
        }
    } else if (state == SCROLL_CLOSING) {
        // Death comes one call after the paper has run out: length 3 at speed 5 and dt 1 goes to
        // -2, and the next call ends the scroll.
        if (length > 0)
            length -= speed * dt;
        else
            Death = 1;
    }
    return 0;
}

// Leaves its graphics state pushed, so that the caller draws its text with the same origin and
// viewport. The caller must call PopGraphicsState when it is done.
void TScrollBase::DrawPaper(float extra) {
    PushGraphicsState();
    float ox = 0, oy = 0;
    GetOrigin(ox, oy);
    // Dropping the fraction of the origin keeps paper and text on whole pixels.
    ox = std::trunc(ox);
    oy = std::trunc(oy);
    SetOrigin(ox, oy);
    SetAlpha(1);
    SetScale(1, 1);
    if (top) DrawImage(top, x, y, 0);
    SetColor(255, 232, 153);
    DrawRect(x + kPaperLeft, y + th, w - kPaperTrim, length);
    SetColor(255, 255, 255);
    if (bottom) DrawImage(bottom, x, y + length + th, 0);
    // The viewport grows with length, so rows appear as the paper unrolls. It is set after the
    // lower roll is drawn, which would otherwise be clipped too.
    SetViewport(static_cast<int>(x + ox), static_cast<int>(y + 10), static_cast<int>(w),
                static_cast<int>(length + th + extra));
}

// ---- a building's scroll ----

std::shared_ptr<TScroll> TScroll::Create(const std::shared_ptr<TUpgrade>& b) {
    auto s = std::make_shared<TScroll>();
    s->Init(static_cast<float>(b->x + b->cx), static_cast<float>(b->y + b->cy - 100), 5);
    s->Font = gFontComic;
    s->Upgrade = b;
    return AddVisual(s);
}

int TScroll::Update(float dt) {
    if (auto b = Upgrade.lock()) {
        const float wanted = ScrollTargetLength(*b, Font ? Font->Height : 0);
        // An open scroll whose list has changed goes back to opening, which makes the base Update
        // slide it to the new length. A closing one keeps closing.
        if (wanted != target_length && state == SCROLL_OPEN) state = SCROLL_OPENING;
        target_length = wanted;
    }
    return TScrollBase::Update(dt);
}

int TScroll::Draw() {
    auto b = Upgrade.lock();
    // This return has to stay ahead of DrawPaper, or the pushed state would never be popped.
    if (!b) return 0;
    DrawPaper(0);
    SetBMFont(Font);
    const int H = Font ? Font->Height : 0;
    const int textW = static_cast<int>(w) - 20;
    float offset = 0;
    // A resident who is out is listed dimmed: a dark outline and a faint name.
    auto row = [&](const TVillageCreature& v, bool dim) {
        SetAlpha(dim ? 0.6f : 1.0f);
        SetColor(dim ? 20 : 255, dim ? 20 : 255, dim ? 20 : 255);
        Portrait(v, x + 20, y + th + 10 + offset);
        SetColor(20, 20, 20);
        DrawTextBox(static_cast<int>(x + 45), static_cast<int>(y + th + 2 + offset), v.name, textW, 0, 1);
        // Each row moves the next one down by the font height, the same unit ScrollTargetLength
        // counts in.
        offset += static_cast<float>(H);
    };
    auto emptyText = [&] {
        SetAlpha(1);
        SetColor(200, 20, 20);
        DrawTextBox(static_cast<int>(x + 10), static_cast<int>(y + 2 + th), gStringText[kEmptyText], textW, 0, 1);
    };
    if (!b->LivingCreatureList.IsEmpty()) {
        // Residents come from the living list; those missing from CreatureList are the ones who
        // are out.
        for (const auto& v : b->LivingCreatureList) row(*v, !Contains(b->CreatureList, v.get()));
        if (b->Class == "tower")
            for (const auto& v : b->CreatureList)
                if (v->ID != kOrbusId) row(*v, false);
    } else if (IsHut(b->Class) || b->CreatureList.IsEmpty()) {
        // A hut without residents shows this text even while it has visitors.
        emptyText();
    } else {
        for (const auto& v : b->CreatureList) row(*v, false);
    }
    PopGraphicsState();
    return 0;
}

// ---- a villager's scroll ----

std::shared_ptr<TCreatureScroll> TCreatureScroll::Create(const std::shared_ptr<TVillageCreature>& v,
                                                         const TBMFontPtr& font) {
    auto s = std::make_shared<TCreatureScroll>();
    s->Init(v->x, v->y - 100, 10);
    s->Font = font;
    s->Creature = v;
    // Measuring needs the font set first, as BMFontHeight takes no font of its own. The push and
    // pop keep that change from leaking into later drawing.
    PushGraphicsState();
    SetBMFont(font);
    s->target_length = ThoughtPaperLength(
        DrawTextBox(0, 0, v->current_thought, static_cast<int>(s->w) - kTextMargin, 0, 0), BMFontHeight());
    PopGraphicsState();
    return AddVisual(s);
}

float TCreatureScroll::ThoughtPaperLength(int textHeight, int lineHeight) {
    // The gap counts: without it the last line's tails hang over the lower roll.
    return static_cast<float>(lineHeight + kThoughtGap + textHeight);
}

int TCreatureScroll::Draw() {
    auto v = Creature.lock();
    if (!v) return 0;
    // The 5 extra pixels let the text reach a little below the paper's end before it is clipped.
    DrawPaper(5);
    const float px = std::trunc(x), py = std::trunc(y), pth = std::trunc(th);
    SetScale(0.9f, 0.9f);
    Portrait(*v, px + 25, py + pth + 10);
    SetScale(1, 1);
    SetBMFont(Font);
    SetColor(40, 20, 20);
    const int textW = static_cast<int>(w) - kTextMargin;
    DrawTextBox(static_cast<int>(x + 45), static_cast<int>(y + th), v->name, textW, 0, 1);
    // The thought starts one line and the gap below the name, matching the sum in
    // ThoughtPaperLength; change both together.
    DrawTextBox(static_cast<int>(x + kThoughtX), static_cast<int>(y + th) + BMFontHeight() + kThoughtGap,
                v->current_thought, textW, 0, 1);
    PopGraphicsState();
    return 0;
}
