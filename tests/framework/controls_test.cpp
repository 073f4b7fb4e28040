// Sliders, check boxes, links and list boxes, driven through real frames
// with the mouse injected into the platform's event queue; and a screen
// holding every control, rendered headless to a PNG.
#include "controls_fixture.h"

#include <cstdlib>

#include "framework/core/screen_size.h"
#include "framework/widgets/button_widget.h"
#include "framework/widgets/check_box.h"
#include "framework/widgets/dialog.h"
#include "framework/widgets/dialog_static.h"
#include "framework/widgets/hyperlink.h"
#include "framework/widgets/image_widget.h"
#include "framework/widgets/label.h"
#include "framework/widgets/list_box.h"
#include "framework/widgets/progress_bar.h"
#include "framework/widgets/scroll_bar.h"
#include "platform/files.h"

namespace {

const uint32_t kEmpty = 0xFF404080, kFull = 0xFF40C040, kMarker = 0xFFE0E020, kMarkerOn = 0xFFFFFFFF;
const uint32_t kChecked = 0xFF20A020, kUnchecked = 0xFFA02020;

// A slider with a 200-pixel track and a 20-pixel marker, its track starting at (100, 300).
TScrollBarHPtr MakeSlider(const TWidgetPtr& listener) {
    auto s = CreateScrollBarH(SolidImage(200, 10, kEmpty), SolidImage(200, 10, kFull), SolidImage(20, 20, kMarker),
                              SolidImage(20, 20, kMarkerOn), 0, 4, listener);
    s->SetPosition(100, 300);
    return s;
}

TListboxPtr AddListBox(std::initializer_list<const char*> names) {
    auto box = std::make_shared<TListbox>();
    box->Font = BlockFont();  // rows 0.8 x 20 = 16 pixels high
    box->Resize(100, 100, 200, 160);
    gWidgetManager->AddWidget(box);
    for (const char* n : names) box->List->AddLast(std::make_shared<std::string>(n));
    return box;
}

}  // namespace

TEST_F(ControlsTest, SliderSpansTheTrackPlusHalfAMarker) {
    auto s = MakeSlider(listener);
    EXPECT_EQ(s->Height, 20);
    EXPECT_EQ(s->Offset_x, 10);
    EXPECT_EQ(s->_x, 90);
    EXPECT_EQ(s->_width, 210);
    EXPECT_EQ(s->_height, 20);
    EXPECT_FALSE(gWidgetManager->WidgetsList.Contains(s));
    // The given height wins when it is the largest.
    auto tall = CreateScrollBarH(SolidImage(200, 10, kEmpty), nullptr, SolidImage(20, 20, kMarker), nullptr, 32, 1,
                                 nullptr);
    EXPECT_EQ(tall->Height, 32);
}

TEST_F(ControlsTest, SliderReportsItsValueEveryFrameWhileDragged) {
    auto s = MakeSlider(listener);
    gWidgetManager->AddWidget(s);
    Move(100, 310);
    Button(1, true, 100, 310);
    Frame();
    ASSERT_EQ(listener->Count("Scroll4"), 1);
    EXPECT_FLOAT_EQ(listener->values.back(), 0.025f);
    Frame(3);  // no movement: reported all the same
    EXPECT_EQ(listener->Count("Scroll4"), 4);

    const struct {
        int mouseX;
        float value;
    } cases[] = {{85, 0}, {40, 0}, {195, 0.5f}, {295, 1}, {600, 1}, {100, 0.025f}};
    for (const auto& c : cases) {
        Move(c.mouseX, 310);
        EXPECT_FLOAT_EQ(listener->values.back(), c.value) << "mouse at " << c.mouseX;
        EXPECT_FLOAT_EQ(s->Value, c.value);
    }
    Button(1, false, 100, 310);
    const int reports = listener->Count("Scroll4");
    Move(250, 310);
    Frame(2);
    EXPECT_EQ(listener->Count("Scroll4"), reports);
}

TEST_F(ControlsTest, SliderDrawsTrackFillAndMarker) {
    auto s = MakeSlider(listener);
    s->Value = 0.5f;
    gWidgetManager->AddWidget(s);
    TPixmapPtr pic = FramePicture();
    // Marker centred on the track's middle (x 200, y 310).
    EXPECT_TRUE(Near(Rgb(pic, 200, 310), kMarker));
    EXPECT_TRUE(Near(Rgb(pic, 191, 301), kMarker));
    EXPECT_TRUE(Near(Rgb(pic, 150, 310), kFull));  // filled up to the marker
    EXPECT_TRUE(Near(Rgb(pic, 250, 310), kEmpty));
    EXPECT_EQ(Rgb(pic, 150, 302), 0u);  // the track is centred in the bar

    // At 1 the marker overhangs the bar's right end.
    s->Value = 1;
    pic = FramePicture();
    EXPECT_TRUE(Near(Rgb(pic, 305, 310), kMarker));
    EXPECT_TRUE(Near(Rgb(pic, 280, 310), kFull));
}

TEST_F(ControlsTest, LockedSliderIgnoresDraggingAndShowsOnlyAGreyTrack) {
    auto s = MakeSlider(listener);
    s->Value = 0.5f;
    s->Locked = 1;
    gWidgetManager->AddWidget(s);
    Move(200, 310);
    Button(1, true, 200, 310);
    Move(280, 310);
    Button(1, false, 280, 310);
    EXPECT_EQ(listener->Count("Scroll4"), 0);
    EXPECT_FLOAT_EQ(s->Value, 0.5f);

    TPixmapPtr pic = FramePicture();
    // The empty track at 100/255 grey and half alpha; no fill, no marker.
    const uint32_t track = Rgb(pic, 150, 310);
    EXPECT_NEAR(static_cast<int>(track & 0xFF), 0x80 * 100 / 255 / 2, 3);
    EXPECT_EQ(Rgb(pic, 200, 302), 0u);
}

TEST_F(ControlsTest, CheckBoxTogglesOnALeftReleaseOverIt) {
    auto box = CreateCheckbox(SolidImage(24, 24, kChecked), SolidImage(24, 24, kUnchecked), 0, 50, 50, 5, listener);
    EXPECT_EQ(box->_width, 24);
    gWidgetManager->AddWidget(box);
    EXPECT_TRUE(Near(Rgb(FramePicture(), 60, 60), kUnchecked));

    Click(60, 60);
    EXPECT_EQ(box->Checked, 1);
    EXPECT_EQ(listener->log, (TEventLog{"Checked5=1"}));
    EXPECT_TRUE(Near(Rgb(FramePicture(), 60, 60), kChecked));

    Click(60, 60, 2);  // the right button does not toggle
    EXPECT_EQ(box->Checked, 1);
    Button(1, true, 60, 60);  // pressed, released elsewhere
    Move(300, 300);
    Button(1, false, 300, 300);
    EXPECT_EQ(box->Checked, 1);
    Click(60, 60);
    EXPECT_EQ(box->Checked, 0);
    EXPECT_EQ(listener->log, (TEventLog{"Checked5=1", "Checked5=0"}));
    EXPECT_TRUE(sounds.empty());
}

TEST_F(ControlsTest, LinkClicksWithAnyButtonAndReportsOnlyOverIt) {
    auto link = CreateHyperLink("Player", BlockFont(), 9, listener);
    EXPECT_EQ(link->_width, 0);
    link->Resize(300, 200, 250, 40);
    gWidgetManager->AddWidget(link);

    // Normal colour; the six 8-pixel glyphs centred in 250 pixels.
    TPixmapPtr pic = FramePicture();
    const int left = 300 + 250 / 2 - 48 / 2;
    EXPECT_TRUE(Near(Rgb(pic, left + 1, 210), 0x282828));
    EXPECT_EQ(Rgb(pic, left - 2, 210), 0u);

    Move(420, 210);
    EXPECT_TRUE(Near(Rgb(FramePicture(), left + 1, 210), 0xFEFEFE));
    Button(1, true, 420, 210);
    Frame(2);
    EXPECT_EQ(sounds.size(), 1u);
    Move(100, 100);
    Button(1, false, 100, 100);
    EXPECT_EQ(listener->Count("DePress9"), 0);

    Move(420, 210);
    Button(2, true, 420, 210);
    EXPECT_EQ(sounds.size(), 2u);  // the next press clicks again, with any button
    Button(2, false, 420, 210);
    EXPECT_EQ(listener->Count("DePress9"), 1);
}

TEST_F(ControlsTest, ListBoxSelectsTheClickedLine) {
    auto box = AddListBox({"Ann", "Bob", "Cy"});
    EXPECT_EQ(box->Selected, 1);
    EXPECT_EQ(box->GetSelected(), "Ann");

    const struct {
        int y, selected;
    } clicks[] = {
        {100 + 16 + 8, 2},   // second row
        {100 + 32 + 15, 3},  // bottom of the third row
        {100 + 48 + 8, 3},   // fourth row's band: no line there
        {101, 1},
        {100 + 150, 1},      // far below the lines
    };
    for (const auto& c : clicks) {
        Click(150, c.y);
        EXPECT_EQ(box->Selected, c.selected) << "click at y " << c.y;
    }
    EXPECT_EQ(box->Get(1), "Ann");
    EXPECT_EQ(box->Get(3), "Cy");
    EXPECT_EQ(box->Get(0), "");
    EXPECT_EQ(box->Get(4), "");
    Click(150, 100 + 16 + 8, 2);  // the right button selects nothing
    EXPECT_EQ(box->Selected, 1);
    EXPECT_TRUE(sounds.empty());
}

TEST_F(ControlsTest, ListBoxDrawsTheSelectionBarBehindCentredLines) {
    auto box = AddListBox({"Ann", "Bob"});
    box->Selected = 2;
    TPixmapPtr pic = FramePicture();
    // A faint bar across the selected row, nothing behind the other.
    EXPECT_NEAR(static_cast<int>(Rgb(pic, 105, 100 + 16 + 1) & 0xFF), 51, 3);
    EXPECT_EQ(Rgb(pic, 105, 100 + 1), 0u);
    // "Ann" is 24 pixels wide, centred on x = 100 + 100.
    EXPECT_TRUE(Near(Rgb(pic, 189, 100 + 8), 0xFEFEFE));
    EXPECT_EQ(Rgb(pic, 186, 100 + 8), 0u);

    // A selector picture replaces the bar, centred on the row (plus 4 down).
    auto selector = SolidImage(40, 10, kChecked);
    MidHandleImage(selector);
    box->Selector = selector;
    pic = FramePicture();
    EXPECT_TRUE(Near(Rgb(pic, 200 - 19, 100 + 16 + 8 + 4), kChecked));
    EXPECT_EQ(Rgb(pic, 105, 100 + 16 + 1), 0u);
}

TEST_F(ControlsTest, ListBoxIsSafeEmptyUnlistedFontlessAndPastItsEnd) {
    // Not yet added: no lines at all.
    auto loose = std::make_shared<TListbox>();
    EXPECT_EQ(loose->List, nullptr);
    EXPECT_EQ(loose->GetSelected(), "");
    EXPECT_EQ(loose->Get(1), "");
    loose->Draw();
    loose->MouseDown(1);

    auto empty = AddListBox({});
    Click(150, 110);
    EXPECT_EQ(empty->Selected, 1);
    EXPECT_EQ(empty->GetSelected(), "");
    FramePicture();

    auto full = AddListBox({"Ann", "Bob"});
    full->Selected = 9;
    EXPECT_EQ(full->GetSelected(), "");
    full->Selected = -3;
    EXPECT_EQ(full->GetSelected(), "");
    FramePicture();

    // Without a font the rows have no height: a click picks nothing.
    full->Font = nullptr;
    full->Selected = 2;
    Click(150, 110);
    EXPECT_EQ(full->Selected, 2);
    FramePicture();

    // Taken out of the manager it lets go of its lines; added again it starts empty.
    gWidgetManager->RemoveWidget(full);
    EXPECT_EQ(full->Count(), 0);
    EXPECT_EQ(full->Selector, nullptr);
    gWidgetManager->AddWidget(full);
    EXPECT_NE(full->List, nullptr);
    EXPECT_EQ(full->Count(), 0);
}

TEST_F(ControlsTest, SliderHighlightFadesInUnderTheMouseAndOut) {
    auto s = MakeSlider(listener);
    gWidgetManager->AddWidget(s);
    Move(200, 310);
    Frame(12);
    EXPECT_FLOAT_EQ(s->OverAlpha, 1.0f);
    // At value 0 the marker sits on the track's start, its highlight over it.
    EXPECT_TRUE(Near(Rgb(FramePicture(), 100, 310), 0xFEFEFE));
    Move(600, 500);
    Frame(12);
    EXPECT_FLOAT_EQ(s->OverAlpha, 0.0f);
    EXPECT_TRUE(Near(Rgb(FramePicture(), 100, 310), kMarker));
}

TEST_F(ControlsTest, CheckBoxPlacedAgainKeepsTheWidthItWasGiven) {
    // Widened past its picture to take in its caption, then placed.
    auto box = CreateCheckbox(SolidImage(24, 24, kChecked), SolidImage(24, 24, kUnchecked), 1, 0, 0, 5, listener);
    box->Resize(0, 0, 200, 24);
    box->SetPosition(50, 80);
    EXPECT_EQ(box->_x, 50);
    EXPECT_EQ(box->_y, 80);
    EXPECT_EQ(box->_width, 200);
    EXPECT_EQ(box->_height, 24);
    gWidgetManager->AddWidget(box);
    Click(220, 90);  // beyond the picture, inside the box
    EXPECT_EQ(box->Checked, 0);
    EXPECT_EQ(listener->log, (TEventLog{"Checked5=0"}));
}

TEST_F(ControlsTest, ListBoxShiftsItsLinesByXAndSkipsEntriesThatAreNoLines) {
    auto box = AddListBox({"Ann"});
    box->List->AddLast(nullptr);
    box->List->AddLast(std::make_shared<std::string>("Bob"));
    EXPECT_EQ(box->Count(), 2);
    EXPECT_EQ(box->Get(2), "Bob");
    Click(150, 100 + 16 + 8);
    EXPECT_EQ(box->Selected, 2);
    EXPECT_EQ(box->GetSelected(), "Bob");

    box->x = 40;
    TPixmapPtr pic = FramePicture();
    // "Ann" (24 wide) centred on 100 + 40 + 200 / 2; the bar is not shifted.
    EXPECT_TRUE(Near(Rgb(pic, 229, 100 + 8), 0xFEFEFE));
    EXPECT_EQ(Rgb(pic, 226, 100 + 8), 0u);
    EXPECT_NEAR(static_cast<int>(Rgb(pic, 101, 100 + 16 + 1) & 0xFF), 51, 3);
}

// Every control on one screen, with the generated art and fonts, saved as a
// PNG in a temporary folder (kept when LUMO_KEEP_SHOTS names a folder).
TEST_F(ControlsTest, DemoScreenWithEveryControlRendersHeadless) {
    const std::string game = LUMO_GAME_DIR;
    if (game.empty() || FileType(game + "/res.xml") != 1) GTEST_SKIP() << "no generated program folder";
    auto img = [&](const std::string& path) { return LoadImage(game + "/" + path); };
    auto options = img("data/img/gui/options.png");
    auto frame = img("data/img/gui/message_box.png");
    auto okStrip = LoadAnimImage(game + "/data/img/gui/bt_ok.png", 120, 44, 0, 3);
    auto font = TBMFont::Load(game + "/data/fonts/font_userlist.xml");
    ASSERT_TRUE(options && frame && okStrip && font);

    auto& m = *gWidgetManager;
    auto backdrop = CreateImageWidget(SolidImage(kScreenW, kScreenH, 0xFF3A6EA5), 0, 0, 1);

    auto panel = std::make_shared<TDialogStatic>();
    panel->SetImage(options);
    panel->Resize(20, 20, panel->_width, panel->_height);
    m.AddWidget(panel);

    auto anim = std::make_shared<TAnimImage>();
    anim->Image = okStrip;
    anim->Frames = 3;
    anim->FrameWidth = 120;
    anim->FrameHeight = 44;
    auto ok = CreateButton(0, 0, nullptr, "", 1, listener, 2, 2);
    ok->SetAnim(anim);
    ok->SetPosition(60, 440);
    m.AddWidget(ok);
    auto labelled = CreateButton(200, 440, SolidImage(140, 44, 0xFF8A4FBF), "Labelled", 2, listener, 1, 1);
    m.AddWidget(labelled);
    auto locked = CreateButton(200, 500, SolidImage(140, 44, 0xFF8A4FBF), "Locked", 3, listener, 1, 1);
    locked->locked = 1;
    m.AddWidget(locked);

    auto music = CreateScrollBarH(img("data/img/gui/scroll_empty.png"), img("data/img/gui/scroll_full.png"),
                                  img("data/img/gui/scroll_marker_off.png"), img("data/img/gui/scroll_marker_on.png"),
                                  0, 6, listener);
    music->SetPosition(80, 120);
    music->Value = 0.7f;
    m.AddWidget(music);
    auto sens = CreateScrollBarH(img("data/img/gui/scroll_empty.png"), img("data/img/gui/scroll_full.png"),
                                 img("data/img/gui/scroll_marker_off.png"), img("data/img/gui/scroll_marker_on.png"),
                                 0, 7, listener);
    sens->SetPosition(80, 180);
    sens->Locked = 1;
    m.AddWidget(sens);
    m.AddWidget(CreateCheckbox(img("data/img/gui/checkbox_on.png"), img("data/img/gui/checkbox_off.png"), 1, 80, 240,
                               4, listener));
    m.AddWidget(CreateCheckbox(img("data/img/gui/checkbox_on.png"), img("data/img/gui/checkbox_off.png"), 0, 80, 300,
                               5, listener));

    auto link = CreateHyperLink("Player: Ann", font, 9, listener);
    link->Resize(420, 20, 250, 40);
    m.AddWidget(link);
    auto list = std::make_shared<TListbox>();
    list->Resize(440, 70, 214, 120);
    m.AddWidget(list);
    list->Font = font;
    list->Selector = img("data/img/gui/main_menu/selector.png");
    if (list->Selector) MidHandleImage(list->Selector);
    for (const char* n : {"Ann", "Bob", "Cyril"}) list->List->AddLast(std::make_shared<std::string>(n));
    list->Selected = 2;

    auto label = std::make_shared<TLabel>();
    label->text = "A plain label";
    label->Font = font;
    label->Resize(440, 200, 200, 30);
    m.AddWidget(label);

    auto dialog = std::make_shared<TDialog>();
    dialog->SetImage(frame);
    dialog->Resize(420, 250, 340, 180);
    dialog->mDialogHeader = "Framed dialog";
    dialog->mDialogLines = "Lines of text wrap inside the frame's insets.";
    dialog->mContentInsets.x = dialog->mContentInsets.width = 20;
    dialog->mContentInsets.y = dialog->mContentInsets.height = 20;
    dialog->Modal = 0;  // keep the screen beneath it live for the demo
    auto dialogButton = CreateDialogButton(SolidImage(60, 30, 0xFF3F8F3F), "OK", 1, dialog);
    dialogButton->x = 140;
    dialogButton->y = 130;
    dialog->Widgets.AddLast(dialogButton);
    m.AddWidget(dialog);
    m.AddWidget(dialogButton);

    auto bar = std::make_shared<TSimpleProgressBar>();
    bar->ImageBack = SolidImage(300, 20, 0xFF202020);
    bar->ImageFront = SolidImage(300, 20, 0xFFE0A020);
    bar->Resize(440, 460, 300, 20);
    bar->SetState(60);
    m.AddWidget(bar);
    auto glow = std::make_shared<TProgressBar>();
    glow->Image = SolidImage(300, 20, 0xFF20A0E0);
    glow->ImageLight = SolidImage(300, 20, 0xFFFFFFFF);
    glow->Resize(440, 500, 300, 20);
    glow->SetState(40);
    m.AddWidget(glow);
    SetBMFont(font);
    m.AddWidget(CreateMessageLabel("Saved!", 590, 560, 300, 30, nullptr, 0, 1000));

    Move(100, 462);  // hover the OK button
    Frame(12);
    TPixmapPtr pic = FramePicture();
    ASSERT_TRUE(pic);
    const char* keep = std::getenv("LUMO_KEEP_SHOTS");
    TTempDir dir;
    const std::string path = (keep && *keep ? std::string(keep) : dir.Path()) + "/controls_demo.png";
    ASSERT_TRUE(SavePixmapPNG(pic, path));
    EXPECT_EQ(FileType(path), 1);
    // The backdrop shows where no control is; the controls cover it elsewhere.
    EXPECT_TRUE(Near(Rgb(pic, 795, 595), 0x3A6EA5, 3));
    EXPECT_FALSE(Near(Rgb(pic, 60 + 60, 440 + 22), 0x3A6EA5, 3));
    EXPECT_FALSE(Near(Rgb(pic, 440 + 50, 460 + 10), 0x3A6EA5, 3));
}
