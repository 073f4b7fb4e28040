/*
 * Shows a scrolling window of text lines and maps clicks back to them. Line numbers start at 1 and
 * count only non-null entries, in counting, drawing and lookup alike. Update brings Top into line
 * with Selected, and Draw and MouseDown both work from Top and the row height.
 */
#include "framework/widgets/list_box.h"

#include <algorithm>

#include "framework/core/mouse.h"
#include "platform/graphics.h"

float TListbox::RowHeight() const {
    if (!Font) return 0;
    // Measuring needs Font to be current, so the font in use is put back afterwards and callers
    // see no change.
    auto previous = gCurrentBMFont;
    SetBMFont(Font);
    const float r = 0.8f * BMFontHeight();
    SetBMFont(previous);
    return r;
}

int TListbox::Count() const {
    int n = 0;
    if (List)
        for (const auto& s : *List) n += s ? 1 : 0;
    return n;
}

int TListbox::Rows() const {
    const float r = RowHeight();
    if (r <= 0) return 0;
    return std::max(1, static_cast<int>(static_cast<float>(_height) / r));
}

void TListbox::KeepSelectedInView() {
    const int count = Count(), rows = Rows();
    if (rows <= 0) return;
    if (Selected >= 1 && Selected <= count) {
        if (Selected < Top) Top = Selected;
        else if (Selected >= Top + rows) Top = Selected - rows + 1;
    }
    // The inner max keeps the upper bound from falling below 1 when the list is shorter than the
    // box, since std::clamp needs ordered bounds.
    Top = std::clamp(Top, 1, std::max(1, count - rows + 1));
}

int TListbox::Update(float) {
    KeepSelectedInView();
    return 0;
}

int TListbox::Draw() {
    SetBMFont(Font);
    if (!List || !Font) return 0;
    const float r = RowHeight();
    const int mid = x + _width / 2;
    // Only the lines in view are drawn, however many the list holds.
    const int first = std::max(1, Top), last = first + Rows() - 1;
    int i = 1;
    for (const auto& s : *List) {
        if (!s) continue;
        if (i > last) break;
        if (i < first) {
            ++i;
            continue;
        }
        const float top = (i - first) * r;
        if (i == Selected) {
            if (Selector) {
                DrawImage(Selector, static_cast<float>(mid), top + r / 2 + 4);
            } else {
                SetAlpha(0.2f);
                DrawRect(0, top, static_cast<float>(_width), r);
                SetAlpha(1);
            }
        }
        BMDrawText(*s, static_cast<float>(mid - BMTextWidth(*s) / 2), top);
        ++i;
    }
    return 0;
}

int TListbox::AddedToManager() {
    // Each time it is added the box starts with a new, empty list, so lines set earlier are lost.
    List = std::make_shared<TStringList>();
    return 0;
}

int TListbox::RemovedFromManager() {
    if (List) List->Clear();
    Font = nullptr;
    Selector = nullptr;
    return 0;
}

int TListbox::MouseDown(int button) {
    if (button != 1 || !gMouse) return 0;
    // Without a font the rows have no height and nothing can be picked.
    const float r = RowHeight();
    if (r <= 0) return 0;
    // With rows 16 high, a click 45 below the top gives 3.8, so row 3. Adding 1 before the cast
    // makes a click just above the box row 0, which is rejected.
    const int row = static_cast<int>((static_cast<int>(gMouse->y) - _y) / r + 1);
    if (row < 1 || row > Rows()) return 0;
    const int line = std::max(1, Top) + row - 1;
    if (line < Count() + 1) Selected = line;
    return 0;
}

std::string TListbox::GetSelected() { return Get(Selected); }

std::string TListbox::Get(int n) {
    if (!List || n < 1) return "";
    int i = 1;
    for (const auto& s : *List) {
        if (!s) continue;
        if (i == n) return *s;
        ++i;
    }
    return "";
}
