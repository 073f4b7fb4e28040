// TListbox: lines of text in a bitmap font, one of them selected (drawn over
// the selector image, or a faint bar without one). A left click on a line
// selects it. The lines live only while the list box is in the widget
// manager: it is filled after it has been added. It shows as many whole
// lines as its height holds, from line Top on, and scrolls so that the
// selected line is always among them.
#pragma once

#include <memory>
#include <string>

#include "framework/text/bmfont.h"
#include "framework/widgets/widget.h"
#include "platform/list.h"

using TStringList = TList<std::string>;

class TListbox : public TWidget {
public:
    TBMFontPtr Font;
    // Null until the list box is added; null entries are not lines.
    std::shared_ptr<TStringList> List;
    int Selected = 1;  // 1-based line
    int Top = 1;       // the first line shown
    TImagePtr Selector;

    // Scrolls the selected line into view.
    int Update(float dt) override;
    int Draw() override;
    int AddedToManager() override;
    // Empties the lines and lets go of the font and the selector.
    int RemovedFromManager() override;
    int MouseDown(int button) override;
    // The selected line, or "" when no line is selected.
    virtual std::string GetSelected();
    // Line n (1-based), or "" when there is none.
    virtual std::string Get(int n);

    // 0.8 times the font's line height; 0 without a font.
    float RowHeight() const;
    int Count() const;
    // Whole lines the list box's height holds (at least one); 0 without a font.
    int Rows() const;
    // Moves Top as little as it takes to show the selected line, and never
    // past the point where the last line sits at the bottom.
    void KeepSelectedInView();
};
using TListboxPtr = std::shared_ptr<TListbox>;
