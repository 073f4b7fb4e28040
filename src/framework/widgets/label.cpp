/*
 * Draws fixed labels and drifting messages; a message's Update advances both its position and its
 * age, which then decide its colour and its removal.
 */
#include "framework/widgets/label.h"

#include "framework/text/text_box.h"
#include "framework/widgets/widget_manager.h"

int TLabel::Draw() {
    SetScale(1, 1);
    ApplyColor(LabelColor);
    if (Font) SetBMFont(Font);
    BMDrawText(text, _x, _y);
    return 0;
}

int TMessageLabel::Update(float dt) {
    _y += TranslateY * dt;
    PassedTime += dt;
    return 0;
}

int TMessageLabel::Draw() {
    if (Color) Color->SetCalcColor(static_cast<int>(PassedTime), static_cast<int>(Time));
    SetImageFont(Font);
    DrawTextBox(0, 0, Text, _width, 1, 1);
    return 0;
}

int TMessageLabel::DrawStep() {
    // shared_from_this needs the label to be owned by a shared_ptr, as CreateMessageLabel makes
    // it.
    if (PassedTime > Time && gWidgetManager) gWidgetManager->RemoveWidget(shared_from_this());
    return 0;
}

TMessageLabelPtr CreateMessageLabel(const std::string& text, int x, int y, int width, int height,
                                    const TImageFontPtr& font, float translateY, float time) {
    auto m = std::make_shared<TMessageLabel>();
    m->Text = text;
    m->Font = font;
    m->Height = static_cast<float>(height);
    m->TranslateY = translateY;
    m->Time = time;
    // The measured text height, not the height argument, centres the label vertically: with y =
    // 100 and text 40 high, the top lands at 80.
    const int textHeight = DrawTextBox(0, 0, text, width, 1, 0);
    m->Resize(x - width / 2, y - textHeight / 2, width, height);
    return m;
}
