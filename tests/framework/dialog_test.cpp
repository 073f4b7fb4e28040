// The framed dialog and its button, labels, floating messages and progress
// bars.
#include "controls_fixture.h"

#include "framework/widgets/dialog.h"
#include "framework/widgets/label.h"
#include "framework/widgets/progress_bar.h"
#include "framework/text/text_box.h"

namespace {

// A 30x30 frame picture whose nine 10x10 tiles are told apart by their red
// channel: tile i has red 20 * (i + 1).
TImagePtr NineTiles() {
    TImagePtr img = CreateImage(30, 30, 1, 0);
    TPixmapPtr px = LockImage(img, 0);
    // Row times three plus column picks the tile: pixel (25, 12) gives 1 * 3 + 2 = tile 5, so its
    // red is 20 * 6 = 120. The one added before scaling keeps tile 0 apart from the black
    // background.
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 30; ++x) px->WritePixel(x, y, 0xFF000000u | (20u * (y / 10 * 3 + x / 10 + 1)) << 16);
    UnlockImage(img, 0);
    return img;
}

// The tile a screen pixel shows, or -1.
int TileAt(const TPixmapPtr& pic, int x, int y) {
    const int red = static_cast<int>(Rgb(pic, x, y) >> 16);
    // Adding half a step before dividing rounds to the nearest tile, so reds 110 to 129 all read
    // as tile 5 and small drawing errors do no harm.
    return red ? (red + 10) / 20 - 1 : -1;
}

// Counts its Update calls, so a test can tell how many owners updated it during one frame.
class TCountingWidget : public TWidget {
public:
    int updates = 0;
    int Update(float dt) override {
        ++updates;
        return 0;
    }
};

}  // namespace

using DialogTest = ControlsTest;

// SetImage takes a third of the picture each way as the tile size and replaces Image with nine
// frames. The screen samples then show which frame lands where.
TEST_F(DialogTest, FrameIsCutIntoNineTilesAndLaidAroundTheDialog) {
    auto d = std::make_shared<TDialog>();
    d->SetImage(NineTiles());
    EXPECT_EQ(d->Tile_Width, 10);
    EXPECT_EQ(d->Tile_Height, 10);
    ASSERT_TRUE(d->Image);
    EXPECT_EQ(d->Image->Frames(), 9);
    d->Resize(100, 100, 100, 60);
    gWidgetManager->AddWidget(d);
    // The dialog covers x 100..199 and y 100..159, so with 10-pixel corners the right column
    // starts at 190 and the bottom row at 150. The extra point at x 131 lies more than one tile
    // past the left corner and shows that the top edge runs on.
    TPixmapPtr pic = FramePicture();
    const struct {
        int x, y, tile;
    } points[] = {
        {101, 101, 0}, {150, 101, 1}, {198, 101, 2}, {101, 130, 3}, {150, 130, 4},
        {198, 130, 5}, {101, 158, 6}, {150, 158, 7}, {198, 158, 8}, {131, 101, 1},
    };
    for (const auto& p : points) EXPECT_EQ(TileAt(pic, p.x, p.y), p.tile) << p.x << "," << p.y;

    // Too small for three tiles: corners shrink to half the dialog.
    d->Resize(100, 100, 16, 16);
    pic = FramePicture();
    // Half of 16 is 8, so the left corners cover 100..107 and the right ones 108..115. No column
    // is left for an edge tile.
    EXPECT_EQ(TileAt(pic, 101, 101), 0);
    EXPECT_EQ(TileAt(pic, 114, 101), 2);
    EXPECT_EQ(TileAt(pic, 114, 114), 8);
    // Room for two tiles but not three: corners stay a tile, the edge fills the gap.
    d->Resize(100, 100, 25, 40);
    pic = FramePicture();
    // The width of 25 leaves 25 - 10 - 10 = 5 columns between the corners: tile 0 covers 100..109,
    // tile 1 covers 110..114 and tile 2 starts at 115.
    EXPECT_EQ(TileAt(pic, 109, 101), 0);
    EXPECT_EQ(TileAt(pic, 111, 101), 1);
    EXPECT_EQ(TileAt(pic, 114, 101), 1);
    EXPECT_EQ(TileAt(pic, 116, 101), 2);
}

// The inner widget is listed twice, in the dialog's own Widgets and in the manager. The dialog's
// list makes it move and leave with the dialog; the double listing explains the two updates in a
// frame.
TEST_F(DialogTest, DialogCarriesItsWidgetsAndTakesThemAlongWhenRemoved) {
    auto d = std::make_shared<TDialog>();
    EXPECT_EQ(d->Modal, 1);
    d->Resize(200, 200, 300, 200);
    auto inner = std::make_shared<TCountingWidget>();
    inner->Resize(0, 0, 40, 20);
    // Lower-case x and y are the offset inside the dialog, while _x and _y are the screen
    // position: 200 + 30 = 230 and 200 + 50 = 250.
    inner->x = 30;
    inner->y = 50;
    d->Widgets.AddLast(inner);
    gWidgetManager->AddWidget(d);
    gWidgetManager->AddWidget(inner);
    EXPECT_EQ(gWidgetManager->TopModalWidget, d);
    EXPECT_EQ(inner->_x, 230);  // placed when the dialog was added
    EXPECT_EQ(inner->_y, 250);

    // Dragged by the left button, the widget follows; the dialog updates it too.
    Move(210, 210);
    // The press must land on the dialog itself and not on the inner widget, which covers 230..269
    // by 250..269. The drag of (50, 20) then takes the dialog from (200, 200) to (250, 220).
    Button(1, true, 210, 210);
    Move(260, 230);
    Button(1, false, 260, 230);
    EXPECT_EQ(d->_x, 250);
    EXPECT_EQ(d->_y, 220);
    EXPECT_EQ(inner->_x, 280);
    EXPECT_EQ(inner->_y, 270);
    // Cleared here so that updates from the drag are not counted with the single frame below.
    inner->updates = 0;
    Frame();
    EXPECT_EQ(inner->updates, 2);  // once by the manager, once by its dialog

    d->CenterToScreen();
    // On an 800 x 600 screen this is (800 - 300) / 2 = 250 and (600 - 200) / 2 = 200. The inner
    // widget keeps its offset of 30.
    EXPECT_EQ(d->_x, 250);
    EXPECT_EQ(d->_y, 200);
    EXPECT_EQ(inner->_x, 280);

    // An unmovable dialog stays put.
    d->Movable = 0;
    Move(300, 300);
    Button(1, true, 300, 300);
    Move(350, 350);
    Button(1, false, 350, 350);
    EXPECT_EQ(d->_x, 250);

    gWidgetManager->RemoveWidget(d);
    EXPECT_FALSE(gWidgetManager->WidgetsList.Contains(inner));
    EXPECT_EQ(gWidgetManager->WidgetsList.Count(), 0u);
}

TEST_F(DialogTest, EdgeDecorationsSitCentredOnTheirEdges) {
    auto d = std::make_shared<TDialog>();
    d->Resize(100, 100, 200, 100);
    d->Tile_Up = SolidImage(20, 6, 0xFFC02020);
    d->Tile_Down = SolidImage(30, 4, 0xFF2020C0);
    d->Tile_Left = SolidImage(6, 20, 0xFF20C020);
    d->Tile_Right = SolidImage(4, 30, 0xFFC0C020);
    // The pictures were put straight into the fields, so this call is what brings the stored
    // widths and heights into line with them.
    d->UpdateTileImagesInfo();
    EXPECT_EQ(d->Tile_UpW, 20);
    EXPECT_EQ(d->Tile_DownW, 30);
    EXPECT_EQ(d->Tile_LeftH, 20);
    EXPECT_EQ(d->Tile_RightH, 30);
    gWidgetManager->AddWidget(d);
    TPixmapPtr pic = FramePicture();
    // The dialog spans x 100..299 and y 100..199. The top strip starts at 100 + (200 - 20) / 2 =
    // 190, and the right one at y 100 + (100 - 30) / 2 = 135. Colour 0 marks a point just beyond a
    // strip, where the background must show.
    const struct {
        int x, y;
        uint32_t colour;
    } points[] = {
        {191, 101, 0xC02020}, {208, 105, 0xC02020}, {189, 101, 0},         // top: x 190..209
        {186, 197, 0x2020C0}, {213, 199, 0x2020C0}, {184, 198, 0},         // bottom: x 185..214
        {101, 141, 0x20C020}, {105, 158, 0x20C020}, {101, 138, 0},         // left: y 140..159
        {297, 136, 0xC0C020}, {299, 164, 0xC0C020}, {298, 133, 0},         // right: y 135..164
    };
    for (const auto& p : points) {
        const uint32_t got = Rgb(pic, p.x, p.y);
        if (p.colour) EXPECT_TRUE(Near(got, p.colour)) << p.x << "," << p.y;
        else EXPECT_EQ(got, 0u) << p.x << "," << p.y;
    }
}

TEST_F(DialogTest, PreferredHeightAddsInsetsHeaderAndLines) {
    auto d = std::make_shared<TDialog>();
    d->mContentInsets.x = 5;
    d->mContentInsets.y = 7;
    d->mContentInsets.width = 5;
    d->mContentInsets.height = 9;
    // Only the top and bottom insets count, 7 + 9 = 16; the width given plays no part until there
    // are lines to wrap.
    EXPECT_EQ(d->GetPreferredHeight(200), 16);
    d->mDialogHeader = "Title";
    // Measured before the block font is set and used again after it, so the header's height must
    // not change with the current bitmap font.
    const int header = TextHeight("Title");
    ASSERT_GT(header, 0);
    EXPECT_EQ(d->GetPreferredHeight(200), 16 + header);
    SetBMFont(BlockFont());
    d->mDialogLines = "one two three four";  // 18 glyphs of 8 pixels: 144 wide
    // The inner width of 200 - 14 = 186 holds the 144 pixels on one line, which adds 20 for the
    // line and 10 of spacing.
    EXPECT_EQ(d->GetPreferredHeight(200), 16 + header + 20 + 10);
    // Narrower than the text: the box wraps (inner width = width - 5 - 5 - 4).
    const int lines = DrawTextBox(0, 0, d->mDialogLines, 100 - 14, 1, 0);
    // The value is a height in pixels, not a number of lines. More than 20 proves that the text
    // really wrapped at 86 pixels.
    EXPECT_GT(lines, 20);
    EXPECT_EQ(d->GetPreferredHeight(100), 16 + header + lines + 10);
}

TEST_F(DialogTest, DialogButtonStretchesItsMiddleBetweenTwoCaps) {
    TImagePtr strips = CreateImage(30, 10, 1, 0);
    TPixmapPtr px = LockImage(strips, 0);
    const uint32_t colours[3] = {0xFFC02020, 0xFF20C020, 0xFF2020C0};
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 30; ++x) px->WritePixel(x, y, colours[x / 10]);
    UnlockImage(strips, 0);

    auto b = CreateDialogButton(strips, "", 3, listener);
    // Until it is resized the button has the size of the whole strip picture, although its Image
    // is already cut into three frames.
    EXPECT_EQ(b->_width, 30);
    EXPECT_EQ(b->_height, 10);
    EXPECT_EQ(b->TranslateX, 1);
    EXPECT_EQ(b->TranslateY, 1);
    ASSERT_TRUE(b->Image);
    EXPECT_EQ(b->Image->Frames(), 3);
    b->Resize(100, 100, 100, 20);
    gWidgetManager->AddWidget(b);
    TPixmapPtr pic = FramePicture();
    // At 100 pixels wide the caps keep their 10 pixels, 100..109 and 190..199, and the middle
    // fills 110..189. The sample at y 118 lies beyond the picture's 10 rows, so the height is
    // stretched too.
    EXPECT_TRUE(Near(Rgb(pic, 101, 110), colours[0]));
    EXPECT_TRUE(Near(Rgb(pic, 109, 110), colours[0]));
    EXPECT_TRUE(Near(Rgb(pic, 111, 110), colours[1]));
    EXPECT_TRUE(Near(Rgb(pic, 188, 118), colours[1]));
    EXPECT_TRUE(Near(Rgb(pic, 191, 110), colours[2]));
    Click(150, 110);
    EXPECT_EQ(listener->Count("DePress3"), 1);
    EXPECT_EQ(sounds.size(), 1u);
}

TEST_F(DialogTest, LabelDrawsInScreenCoordinatesWithItsColour) {
    auto label = std::make_shared<TLabel>();
    EXPECT_EQ(label->Clip, 0);
    label->text = "ab";
    label->Font = BlockFont();
    label->Resize(300, 200, 1, 1);  // no clip: the text is not cut to the widget
    gWidgetManager->AddWidget(label);
    TPixmapPtr pic = FramePicture();
    // With 8-pixel glyphs "a" starts at x 300 and "b" at 308. Column 307 is the blank last column
    // of "a", so it stays black.
    EXPECT_TRUE(Near(Rgb(pic, 303, 208), 0xC8C8C8));
    EXPECT_TRUE(Near(Rgb(pic, 311, 208), 0xC8C8C8));
    EXPECT_EQ(Rgb(pic, 307, 208), 0u);
}

TEST_F(DialogTest, MessageDriftsAndLeavesTheManagerWhenItsTimeIsUp) {
    // The font has to be set before the label is created, because the label's top depends on the
    // line height.
    SetBMFont(BlockFont());
    auto msg = CreateMessageLabel("Saved", 400, 300, 200, 40, nullptr, -2, 3);
    EXPECT_EQ(msg->MouseSensetive, 0);
    EXPECT_EQ(msg->_x, 300);
    EXPECT_EQ(msg->_y, 290);  // one 20-pixel line centred on y = 300
    EXPECT_FALSE(gWidgetManager->WidgetsList.Contains(msg));
    gWidgetManager->AddWidget(msg);
    const float y0 = msg->_y;
    int frames = 0;
    // The manager drops the message by itself, and the local pointer keeps it readable afterwards.
    // The limit of 20 frames ends the loop if it is never dropped.
    while (gWidgetManager->WidgetsList.Contains(msg) && frames < 20) {
        Frame();
        ++frames;
    }
    EXPECT_LT(msg->_y, y0);
    EXPECT_GT(msg->PassedTime, 3);
    // PassedTime grows by about one a frame and must go beyond 3, so the third or fourth frame is
    // the last.
    EXPECT_GE(frames, 3);
    EXPECT_LE(frames, 4);
}

TEST_F(DialogTest, ProgressBarsFillToTheirStateAndLetThePulseRest) {
    auto simple = std::make_shared<TSimpleProgressBar>();
    simple->ImageBack = SolidImage(100, 20, 0xFF202060);
    simple->ImageFront = SolidImage(100, 20, 0xFFE0A020);
    simple->Resize(100, 100, 100, 20);
    // A state above 100 is held at 100. Progress keeps the percentage, State the fraction, and
    // CurWidth that fraction of the widget's width, so Resize comes first.
    simple->SetState(150);
    EXPECT_FLOAT_EQ(simple->Progress, 100);
    EXPECT_FLOAT_EQ(simple->CurWidth, 100);
    simple->SetState(30);
    EXPECT_FLOAT_EQ(simple->State, 0.3f);
    gWidgetManager->AddWidget(simple);
    auto upright = std::make_shared<TSimpleProgressBar>();
    upright->VerticalMode = 1;
    upright->ImageBack = SolidImage(20, 100, 0xFF202060);
    upright->ImageFront = SolidImage(20, 100, 0xFFE0A020);
    upright->Resize(300, 100, 20, 100);
    upright->SetState(25);
    EXPECT_FLOAT_EQ(upright->CurHeight, 25);
    gWidgetManager->AddWidget(upright);
    TPixmapPtr pic = FramePicture();
    // At 30 percent the front covers x 100..129. The upright bar fills from the bottom: 25 of its
    // 100 rows are y 175..199, so 180 is front and 170 is back.
    EXPECT_TRUE(Near(Rgb(pic, 128, 110), 0xE0A020));
    EXPECT_TRUE(Near(Rgb(pic, 131, 110), 0x202060));
    EXPECT_TRUE(Near(Rgb(pic, 310, 180), 0xE0A020));
    EXPECT_TRUE(Near(Rgb(pic, 310, 170), 0x202060));

    auto bar = std::make_shared<TProgressBar>();
    bar->Resize(0, 0, 200, 20);
    bar->SetState(50);
    EXPECT_FLOAT_EQ(bar->CurWidth, 100);
    // AlphaState runs through 0 (rising), 1 (fading) and 2 (resting). The step count carries on
    // into the second loop, so 1000 limits both together.
    int steps = 0;
    while (bar->AlphaState == 0 && steps < 1000) {
        bar->Update(1);
        ++steps;
    }
    EXPECT_NEAR(steps, 80, 1);  // 0.005 per unit of dt up to 0.4
    while (bar->AlphaState == 1 && steps < 1000) {
        bar->Update(1);
        ++steps;
    }
    EXPECT_EQ(bar->Alpha, 0);
    ASSERT_EQ(bar->AlphaState, 2);
    clock_->Advance(2999);
    bar->Update(1);
    EXPECT_EQ(bar->AlphaState, 2);  // rests at least three seconds
    // 2999 + 2002 = 5001 ms, just past the longest rest, so the next update must start the pulse
    // again.
    clock_->Advance(2002);
    bar->Update(1);
    EXPECT_EQ(bar->AlphaState, 0);  // and at most five
}
