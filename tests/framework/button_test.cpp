// Push buttons, image widgets and draggable panels, driven through real
// frames with the mouse injected into the platform's event queue.
#include "controls_fixture.h"

#include "framework/widgets/button_widget.h"
#include "framework/widgets/dialog_static.h"
#include "framework/widgets/image_widget.h"

namespace {

// Four clearly different colours, written 0xAARRGGBB, so that a single pixel tells which face was
// drawn. Comparisons mask them with 0xFFFFFF because the pixels read back carry no alpha.
const uint32_t kFace = 0xFFC03030, kOver = 0xFF30C030, kDown = 0xFF3030C0, kLocked = 0xFF808080;

class ButtonTest : public ControlsTest {
protected:
    // A 80x30 button at (100, 100) reporting id 7.
    TButtonWidgetPtr AddButton(const TImagePtr& face = SolidImage(80, 30, kFace)) {
        // The closing 3, 3 are TranslateX and TranslateY, the shift of the picture while the
        // button looks pressed. The pixel positions in the drag-off test depend on them.
        auto b = CreateButton(100, 100, face, "", 7, listener, 3, 3);
        // CreateButton does not register the button. Until it is added here, frames neither draw
        // it nor send it the mouse.
        gWidgetManager->AddWidget(b);
        return b;
    }
};

// Builds a sprite with one solid frame per colour. The frame count comes from the list, so a
// shorter list gives a sprite with fewer faces.
TAnimImagePtr MakeAnim(std::vector<uint32_t> colours, int w, int h) {
    auto a = std::make_shared<TAnimImage>();
    a->Image = SolidImage(w, h, colours);
    a->Frames = static_cast<int>(colours.size());
    a->FrameWidth = w;
    a->FrameHeight = h;
    return a;
}

}  // namespace

TEST_F(ButtonTest, ClickReportsOnceAndPlaysTheClickSoundOnce) {
    auto b = AddButton();
    Move(140, 115);
    Button(1, true, 140, 115);
    EXPECT_EQ(sounds, std::vector<std::string>{"SOUND_BT_CLICK"});
    Frame(3);  // held: the manager repeats MouseDown every frame
    Button(1, false, 140, 115);
    // Still one sound after the held frames: the repeated MouseDown must not start the click
    // again.
    EXPECT_EQ(sounds.size(), 1u);
    EXPECT_EQ(listener->Count("DePress7"), 1);
    EXPECT_EQ(b->IsDown, 0);
    // Hovered every frame: the listener hears of it every frame.
    EXPECT_GE(listener->Count("Enter7"), 5);
    EXPECT_GE(listener->Count("Over7"), 5);
    Move(400, 400);
    EXPECT_EQ(listener->Count("Leave7"), 1);
}

// A quick tap brings the press and the release in one frame: the button is
// pressed in that frame and reports the click on the next, as for a slow one.
TEST_F(ButtonTest, PressAndReleaseWithinOneFrameIsAClick) {
    auto b = AddButton();
    Move(140, 115);
    // Both events are queued directly, with no frame between them, so the single Frame() below has
    // to deal with press and release together.
    InjectMouseButton(1, true, 140, 115);
    InjectMouseButton(1, false, 140, 115);
    Frame();
    EXPECT_EQ(sounds, std::vector<std::string>{"SOUND_BT_CLICK"});
    EXPECT_EQ(b->IsDown, 1);
    EXPECT_EQ(listener->Count("DePress7"), 0);
    Frame();
    EXPECT_EQ(listener->Count("DePress7"), 1);
    EXPECT_EQ(b->IsDown, 0);
    // Further frames show that the postponed release is reported once and does not linger.
    Frame(3);
    EXPECT_EQ(listener->Count("DePress7"), 1);
    EXPECT_EQ(sounds.size(), 1u);
}

TEST_F(ButtonTest, PressedDraggedOffAndReleasedOutsideReportsNothing) {
    auto b = AddButton();
    b->DownImage = SolidImage(80, 30, kDown);
    Move(140, 115);
    EXPECT_EQ(Rgb(FramePicture(), 140, 115), kFace & 0xFFFFFF);
    Button(1, true, 140, 115);
    EXPECT_EQ(sounds.size(), 1u);
    // Held under the mouse: pressed face, and the picture moves by (3, 3).
    TPixmapPtr held = FramePicture();
    EXPECT_EQ(Rgb(held, 140, 115), kDown & 0xFFFFFF);
    // Shifted right by 3, the 80-pixel picture covers x 103 to 182. So 101 is bare background,
    // while 181 is lit although the button's own area ends at 179.
    EXPECT_EQ(Rgb(held, 101, 115), 0u);
    EXPECT_EQ(Rgb(held, 181, 115), kDown & 0xFFFFFF);

    Move(300, 300);
    TPixmapPtr off = FramePicture();
    EXPECT_EQ(Rgb(off, 140, 115), kFace & 0xFFFFFF);
    EXPECT_EQ(Rgb(off, 101, 115), kFace & 0xFFFFFF);
    // Leaving the button changes only its look. The press is remembered until the mouse button
    // goes up, so the pressed face needs both IsDown and the mouse over it.
    EXPECT_EQ(b->IsDown, 1);

    Button(1, false, 300, 300);
    EXPECT_EQ(listener->Count("DePress7"), 0);
    EXPECT_EQ(b->IsDown, 0);
    EXPECT_EQ(sounds.size(), 1u);
}

// A release of any button over a button reports, and so does a locked
// button; only an unlocked left press sounds and looks pressed.
TEST_F(ButtonTest, WhichPressesSoundLookPressedAndReport) {
    // The columns are the mouse button, the lock, and whether a sound and a pressed look are
    // expected. The report has no column because one is expected in every case.
    const struct {
        int button, locked;
        bool sound, pressed;
    } cases[] = {
        {1, 0, true, true},
        {2, 0, false, false},
        {3, 0, false, false},
        {1, 1, false, false},
        {2, 1, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("button " + std::to_string(c.button) + " locked " + std::to_string(c.locked));
        ASSERT_TRUE(Reset());
        // Reset() empties the sounds but not the listener's log, which would otherwise carry
        // reports over from the previous case.
        listener->log.clear();
        auto b = AddButton();
        b->locked = c.locked;
        Move(140, 115);
        Button(c.button, true, 140, 115);
        EXPECT_EQ(b->IsDown == 1, c.pressed);
        Button(c.button, false, 140, 115);
        EXPECT_EQ(sounds.size(), c.sound ? 1u : 0u);
        EXPECT_EQ(listener->Count("DePress7"), 1);
    }
}

TEST_F(ButtonTest, FacesFollowHoverPressAndLock) {
    auto b = AddButton();
    b->OverImage = SolidImage(80, 30, kOver);
    Move(140, 115);
    Frame(12);  // the highlight takes about 10 units of dt to fade in
    EXPECT_FLOAT_EQ(b->OverAlpha, 1.0f);
    EXPECT_EQ(Rgb(FramePicture(), 140, 115), kOver & 0xFFFFFF);
    Move(400, 400);
    Frame(12);
    EXPECT_FLOAT_EQ(b->OverAlpha, 0.0f);
    EXPECT_EQ(Rgb(FramePicture(), 140, 115), kFace & 0xFFFFFF);

    // Locked: the face greyed to 100/255, no highlight even under the mouse.
    b->locked = 1;
    Move(140, 115);
    Frame(12);
    uint32_t grey = Rgb(FramePicture(), 140, 115);
    // Integer arithmetic: red 192 * 100 / 255 gives 75 and green 48 * 100 / 255 gives 18. The
    // tolerance of 2 absorbs rounding in the drawing.
    EXPECT_NEAR(static_cast<int>((grey >> 16) & 0xFF), 0xC0 * 100 / 255, 2);
    EXPECT_NEAR(static_cast<int>((grey >> 8) & 0xFF), 0x30 * 100 / 255, 2);
    // A locked picture takes the place of the greyed face and is itself drawn at full strength,
    // hence the exact match.
    b->LockedImage = SolidImage(80, 30, kLocked);
    EXPECT_EQ(Rgb(FramePicture(), 140, 115), kLocked & 0xFFFFFF);
}

TEST_F(ButtonTest, SpriteFacesAndTheTwoFrameSpriteHasNoPressedFace) {
    for (int frames : {3, 2}) {
        SCOPED_TRACE(frames);
        ASSERT_TRUE(Reset());
        std::vector<uint32_t> colours{kFace, kOver, kDown};
        // With two frames this drops kDown, leaving only the normal and the hover face.
        colours.resize(frames);
        auto b = CreateButton(0, 0, nullptr, "", 7, listener, 0, 0);
        // Without a picture CreateButton ignores the position it is given, so the place is set
        // here and the size comes from SetAnim.
        b->SetPosition(100, 100);
        b->SetAnim(MakeAnim(colours, 80, 30));
        EXPECT_EQ(b->_width, 80);
        EXPECT_EQ(b->_height, 30);
        gWidgetManager->AddWidget(b);
        Move(140, 115);
        Frame(12);
        EXPECT_EQ(Rgb(FramePicture(), 140, 115), kOver & 0xFFFFFF);
        Button(1, true, 140, 115);
        // The third frame is the pressed face. A two-frame sprite has none and keeps showing the
        // hover frame while held.
        EXPECT_EQ(Rgb(FramePicture(), 140, 115), (frames > 2 ? kDown : kOver) & 0xFFFFFF);
        Button(1, false, 140, 115);
    }
}

TEST_F(ButtonTest, BlinkingPulsesWithRestsAndHoverTakesOver) {
    auto b = CreateButton(0, 0, nullptr, "", 1, nullptr, 0, 0);
    b->blink = 1;
    // The button is never added to the manager: the test calls Update itself and sets the clock by
    // hand, so the length of each rest can be checked to the unit.
    gTime = 5000;
    int frames = 0;
    // The limit of 100 ends the loop with a failed expectation instead of a hang if the highlight
    // never gets there.
    while (b->OverAlpha < 1 && frames < 100) {
        b->Update(1);
        ++frames;
    }
    EXPECT_NEAR(frames, 10, 1);
    // Reaching full highlight stamps the time, and the rest is counted from that stamp: at 5200
    // exactly 200 have passed and it holds, at 5201 it starts to fall.
    EXPECT_EQ(b->blink_time, 5000);
    gTime = 5200;
    b->Update(1);
    EXPECT_EQ(b->blink, 1);  // resting at full highlight
    gTime = 5201;
    b->Update(1);
    EXPECT_EQ(b->blink, 2);
    frames = 0;
    while (b->OverAlpha > 0 && frames < 100) {
        b->Update(1);
        ++frames;
    }
    EXPECT_NEAR(frames, 11, 2);
    // The highlight went dark while the clock stood at 5201, so 5401 is again exactly 200 later
    // and still resting.
    gTime = 5401;
    b->Update(1);
    EXPECT_EQ(b->blink, 2);  // resting dark
    gTime = 5500;
    b->Update(1);
    EXPECT_EQ(b->blink, 1);

    // Under the mouse the highlight rises whatever the blink does.
    b->blink = 2;
    // Set by hand, as no manager is tracking the mouse for this button. A blink of 2 would lower
    // the highlight, yet it must rise and leave the blink state alone.
    b->IsOver = 1;
    b->Update(1);
    EXPECT_GT(b->OverAlpha, 0);
    EXPECT_EQ(b->blink, 2);
}

TEST_F(ButtonTest, LabelIsPlacedByJustificationAndOffset) {
    const std::string label = "MMM";
    const int w = TextWidth(label);
    ASSERT_GT(w, 0);
    // The left-most and top-most lit pixels of the label inside the button.
    auto inkBox = [&](int justify, int yDef, int& left, int& top) {
        ASSERT_TRUE(Reset());
        auto b = CreateButton(0, 0, nullptr, label, 1, nullptr, 0, 0);
        // With no picture the button starts at size 0 and draws nothing but its label, so every
        // lit pixel in the area belongs to the text.
        b->Resize(100, 100, 200, 40);
        b->LabelJustify = justify;
        b->LabelYDef = yDef;
        gWidgetManager->AddWidget(b);
        TPixmapPtr pic = FramePicture();
        left = top = -1;
        // Scans column by column. The break leaves only the inner loop; the test of left < 0 then
        // stops the outer one.
        for (int x = 100; x < 300 && left < 0; ++x)
            for (int y = 100; y < 140; ++y)
                if (Rgb(pic, x, y)) {
                    left = x;
                    break;
                }
        for (int y = 100; y < 140 && top < 0; ++y)
            for (int x = 100; x < 300; ++x)
                if (Rgb(pic, x, y)) {
                    top = y;
                    break;
                }
    };
    int l1, t1, l2, t2, l3, t3, lOther, tOther, lLow, tLow;
    inkBox(1, 0, l1, t1);
    inkBox(2, 0, l2, t2);
    inkBox(3, 0, l3, t3);
    // 7 stands for a justification with no meaning of its own; it is expected to fall back to the
    // left placement of 1.
    inkBox(7, 0, lOther, tOther);
    inkBox(2, 5, lLow, tLow);
    ASSERT_GE(l1, 100);
    // The blank columns before the first lit pixel of the text. They are the same in each
    // placement, so measuring them once at the left edge corrects the other two.
    const int bearing = l1 - 100;
    // For a label 60 wide, centring would start the text at 100 + 100 - 30 = 170 and right
    // justification at 100 + 200 - 60 = 240.
    EXPECT_EQ(l2, 100 + 200 / 2 - w / 2 + bearing);
    EXPECT_EQ(l3, 100 + 200 - w + bearing);
    EXPECT_EQ(lOther, l1);
    EXPECT_EQ(t2, t1);
    EXPECT_EQ(tLow, t2 + 5);
}

TEST_F(ButtonTest, CreationPlacesAndSizesAndHidingClearsTheHighlight) {
    auto face = SolidImage(64, 24, kFace);
    auto b = CreateButton(10, 20, face, "OK", 3, listener, 2, 1);
    EXPECT_EQ(b->_x, 10);
    EXPECT_EQ(b->_y, 20);
    EXPECT_EQ(b->_width, 64);
    EXPECT_EQ(b->_height, 24);
    EXPECT_EQ(b->ButtonImage, face);
    EXPECT_EQ(b->Label, "OK");
    EXPECT_EQ(b->ID, 3);
    EXPECT_EQ(b->TranslateX, 2);
    EXPECT_EQ(b->TranslateY, 1);
    EXPECT_FALSE(gWidgetManager->WidgetsList.Contains(b));

    auto bare = CreateButton(10, 20, nullptr, "", 0, nullptr, 0, 0);
    // With no picture the requested 10, 20 is dropped, so such a button must be placed and sized
    // afterwards.
    EXPECT_EQ(bare->_x, 0);
    EXPECT_EQ(bare->_width, 0);
    bare->Resize(5, 6, 1, 1);
    bare->SetAnim(nullptr);  // no sprite: the size stays
    EXPECT_EQ(bare->_width, 1);

    // A half-lit hover state is forced so that hiding has something to clear.
    b->OverAlpha = 0.5f;
    b->IsOver = 1;
    b->SetHided(1);
    EXPECT_EQ(b->OverAlpha, 0);
    EXPECT_EQ(b->IsOver, 0);
    EXPECT_EQ(b->Enable, 0);
    EXPECT_EQ(b->Visible, 0);
}

TEST_F(ButtonTest, ButtonWithoutListenerStillSoundsAndPresses) {
    auto b = CreateButton(100, 100, SolidImage(80, 30, kFace), "", 7, nullptr, 0, 0);
    gWidgetManager->AddWidget(b);
    Click(140, 115);
    EXPECT_EQ(sounds.size(), 1u);
    EXPECT_EQ(b->IsDown, 0);
}

TEST_F(ButtonTest, ImageWidgetsArePassiveAndAddedOnlyWhenAskedTo) {
    auto img = SolidImage(40, 20, kFace);
    // The last argument decides registration: 1 adds the widget to the manager, the 2 below does
    // not.
    auto added = CreateImageWidget(img, 50, 60, 1);
    auto kept = CreateImageWidget(img, 200, 60, 2);
    EXPECT_TRUE(gWidgetManager->WidgetsList.Contains(added));
    EXPECT_FALSE(gWidgetManager->WidgetsList.Contains(kept));
    EXPECT_EQ(added->MouseSensetive, 0);
    EXPECT_EQ(added->_width, 40);
    EXPECT_EQ(added->_height, 20);
    // The point lies inside the first picture, but a widget that is not mouse-sensitive is passed
    // over by the search.
    EXPECT_EQ(gWidgetManager->WidgetAt(60, 70), nullptr);

    auto anim = MakeAnim({kOver, kDown}, 30, 10);
    auto animWidget = CreateAnimImageWidget(anim, 300, 300, 1);
    EXPECT_EQ(animWidget->_width, 30);
    EXPECT_EQ(animWidget->_height, 10);
    EXPECT_EQ(animWidget->MouseSensetive, 0);

    TPixmapPtr pic = FramePicture();
    EXPECT_TRUE(Near(Rgb(pic, 51, 61), kFace));
    EXPECT_EQ(Rgb(pic, 49, 61), 0u);
    EXPECT_EQ(Rgb(pic, 201, 61), 0u);
    EXPECT_TRUE(Near(Rgb(pic, 301, 301), kOver));
}

namespace {

// A panel that keeps a control at a fixed place on itself, as the game's
// panels do in their Resize.
class TPanelWithButton : public TDialogStatic {
public:
    TWidgetPtr button;
    int Resize(int x, int y, int w, int h) override {
        TDialogStatic::Resize(x, y, w, h);
        // Resize may run before a button is assigned. Dragging must go through Resize too, since
        // nothing else moves the button along with the panel.
        if (button) button->SetPosition(x + 10, y + 10);
        return 0;
    }
};

}  // namespace

TEST_F(ButtonTest, PanelIsCentredModalAndDragsWithTheLeftButtonOnly) {
    auto panel = CreateDialogStatic(200, 100);
    EXPECT_EQ(panel->Modal, 1);
    // Centred on the 800x600 screen: (800 - 200) / 2 = 300 and (600 - 100) / 2 = 250.
    EXPECT_EQ(panel->_x, 300);
    EXPECT_EQ(panel->_y, 250);
    EXPECT_FALSE(gWidgetManager->WidgetsList.Contains(panel));
    gWidgetManager->AddWidget(panel);
    EXPECT_EQ(gWidgetManager->TopModalWidget, panel);

    Move(320, 270);
    Button(2, true, 320, 270);
    Move(340, 290);
    Button(2, false, 340, 290);
    EXPECT_EQ(panel->_x, 300);  // the right button does not drag

    Button(1, true, 340, 290);
    Move(360, 300);
    // The panel was grabbed 40 pixels in from its corner on both axes and keeps that distance: 360
    // - 40 = 320 and 300 - 40 = 260.
    EXPECT_EQ(panel->_x, 320);
    EXPECT_EQ(panel->_y, 260);
    // Against the right and top edges it stops with its side on the edge.
    Move(799, 5);
    EXPECT_EQ(panel->_x, 600);
    EXPECT_EQ(panel->_y, 0);
    Button(1, false, 799, 5);
    Move(700, 300);
    EXPECT_EQ(panel->_x, 600);  // released: no longer follows
}

TEST_F(ButtonTest, DraggedPanelStaysOnScreenAndCarriesItsControls) {
    auto panel = std::make_shared<TPanelWithButton>();
    panel->SetImage(SolidImage(300, 200, kFace));
    EXPECT_EQ(panel->_width, 300);
    EXPECT_EQ(panel->_height, 200);
    panel->button = CreateButton(0, 0, SolidImage(20, 20, kOver), "", 1, panel, 0, 0);
    // Done after the button is assigned, so that this call also places the button, at (110, 110).
    panel->Resize(100, 100, 300, 200);
    gWidgetManager->AddWidget(panel);
    // Added after the panel; the pixel check below expects the button to be drawn on top of it.
    gWidgetManager->AddWidget(panel->button);

    Move(250, 250);
    Button(1, true, 250, 250);
    Move(700, 599);
    // Grabbed 150 pixels in, the panel would go to (550, 449). The screen limits it to 800 - 300 =
    // 500 and 600 - 200 = 400.
    EXPECT_EQ(panel->_x, 500);
    EXPECT_EQ(panel->_y, 400);
    EXPECT_EQ(panel->button->_x, 510);
    EXPECT_EQ(panel->button->_y, 410);
    Button(1, false, 700, 599);
    EXPECT_EQ(Rgb(FramePicture(), 515, 415), kOver & 0xFFFFFF);

    // Wider than the display: the right edge wins, so it ends left of 0.
    auto wide = CreateDialogStatic(900, 50);
    DragWidgetOnScreen(*wide, 10, 0);
    // 800 - 900 = -100 puts the right side on the screen's edge.
    EXPECT_EQ(wide->_x, -100);
}
