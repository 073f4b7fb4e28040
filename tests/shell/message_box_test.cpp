// The message box: its answers for each key and button, the key rules while
// it slides, the text's place, what closing does to the listener, and a
// picture of a yes/no question.
#include "dialog_fixture.h"

#include "framework/core/screen_size.h"
#include "framework/widgets/image_widget.h"
#include "shell/dialogs/message_box.h"

namespace {

// A listener widget that notes whether it was still listed when answered.
class TAnsweredListener : public TRecordingListener {
public:
    int listedWhenAnswered = -1;
    int DePress(int id) override {
        listedWhenAnswered = gWidgetManager->WidgetsList.Contains(shared_from_this()) ? 1 : 0;
        return TRecordingListener::DePress(id);
    }
};

using MessageBoxTest = DialogTest;

TEST_F(MessageBoxTest, ListenerGetsThePressedButtonTimesTheBoxIdAfterTheSlideOut) {
    enum Act { ENTER, ESCAPE, FIRST, SECOND };
    const struct {
        int id, buttons;
        Act act;
        int answer;
    } cases[] = {
        {1, 1, ENTER, 15000}, {1, 1, FIRST, 15000}, {1, 2, ENTER, 15001}, {1, 2, ESCAPE, 15002},
        {2, 2, ENTER, 30002}, {2, 2, ESCAPE, 30004}, {2, 2, FIRST, 30002}, {2, 2, SECOND, 30004},
        {2, 1, ESCAPE, 0},  // a notice does not answer Escape
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "id " << c.id << ", " << c.buttons << " buttons, act " << c.act);
        listener->log.clear();
        TMessageBoxPtr box = ShowMessageBox(c.id, listener, "Really?", c.buttons, "IMAGE_GUI_BT_YES",
                                            "IMAGE_GUI_BT_NO", 0);
        ASSERT_TRUE(FramesUntilSettled(box));
        EXPECT_EQ(box->_y, 300 - box->_height / 2);
        switch (c.act) {
        case ENTER: PressKey(KEY_ENTER); break;
        case ESCAPE: PressKey(KEY_ESCAPE); break;
        case FIRST: ClickCentre(box->Button_1); break;
        case SECOND: ClickCentre(box->Button_2); break;
        }
        if (!c.answer) {
            Frame(60);
            EXPECT_TRUE(Listed(box));
            EXPECT_TRUE(listener->log.empty());
            box->DePress(TMessageBox::Button_0_ID);  // close it for the next case
            ASSERT_TRUE(FramesUntilRemoved(box));
            continue;
        }
        EXPECT_TRUE(listener->log.empty()) << "nothing is said before the slide-out";
        ASSERT_TRUE(FramesUntilRemoved(box));
        EXPECT_EQ(listener->log, (TEventLog{"DePress" + std::to_string(c.answer)}));
        EXPECT_FALSE(Listed(box->Button_1));
        EXPECT_FALSE(Listed(box->Button_2));
    }
}

TEST_F(MessageBoxTest, KeysWhileSlidingInAreDroppedButClicksCount) {
    TMessageBoxPtr box = ShowMessageBox(1, listener, "Really?", 2, "IMAGE_GUI_BT_YES", "IMAGE_GUI_BT_NO", 0);
    PressKey(KEY_ENTER);
    PressKey(KEY_ESCAPE);
    ASSERT_TRUE(FramesUntilSettled(box));
    Frame(30);
    EXPECT_EQ(box->Updater->IsShowing(), 1) << "the keys were not kept for later";
    EXPECT_TRUE(listener->log.empty());
    box->Updater->StartShow(4, 0.6f, 0.15f);  // slide in again from where it is, then click mid-way
    box->_y = -static_cast<float>(box->_height);
    Frame(8);
    ASSERT_FALSE(box->Updater->Accel->Stopped);
    // Aim low on the button: it is still moving down while the click lands.
    TButtonWidgetPtr no = box->Button_2;
    Click(static_cast<int>(no->_x) + no->_width / 2, static_cast<int>(no->_y) + no->_height - 3);
    EXPECT_EQ(box->PressedID, TMessageBox::Button_2_ID);
    ASSERT_TRUE(FramesUntilRemoved(box));
    EXPECT_EQ(listener->log, (TEventLog{"DePress15002"}));
}

TEST_F(MessageBoxTest, LongTextStartsHigherInThePanel) {
    // FONT_POPUP lays out one line per forced break; lines * height decides.
    const int line = [] {
        SetBMFont(gFontPopup);
        return BMFontHeight();
    }();
    SetBMFont(nullptr);
    ASSERT_GT(line, 0);
    const int linesFor180 = (180 + line - 1) / line;
    const struct {
        int lines, text_y;
    } cases[] = {{1, 95}, {linesFor180 - 1, 95}, {linesFor180, 75}};
    for (const auto& c : cases) {
        std::string text = "Line";
        for (int i = 1; i < c.lines; ++i) text += "\\nLine";
        TMessageBoxPtr box = ShowMessageBox(1, listener, text, 1, "IMAGE_GUI_BT_OK", "", 0);
        EXPECT_EQ(box->text_y, c.text_y) << c.lines << " lines";
        gWidgetManager->RemoveWidget(box);
    }
}

TEST_F(MessageBoxTest, ClosingWithOptionsTakesTheListenerAwayAfterItsAnswer) {
    for (int options : {0, 1, 2}) {
        SCOPED_TRACE(options);
        auto owner = std::make_shared<TAnsweredListener>();
        owner->Fadeable = 1;
        gWidgetManager->AddWidget(owner);
        TMessageBoxPtr box = ShowMessageBox(1, owner, "Delete?", 2, "IMAGE_GUI_BT_YES", "IMAGE_GUI_BT_NO", options);
        EXPECT_EQ(owner->Fadeable, options ? 0 : 1) << "only the box's veil is drawn";
        box->DePress(TMessageBox::Button_1_ID);
        ASSERT_TRUE(FramesUntilRemoved(box));
        EXPECT_EQ(owner->log, (TEventLog{"DePress15001"}));
        EXPECT_EQ(owner->listedWhenAnswered, 1);
        EXPECT_EQ(Listed(owner), options == 0);
        EXPECT_EQ(box->Listener.expired(), options != 0);
        gWidgetManager->RemoveWidget(owner);
    }
}

TEST_F(MessageBoxTest, YesNoQuestionPicture) {
    CreateImageWidget(SolidImage(kScreenW, kScreenH, 0xFF3A6EA5), 0, 0, 1);  // a plain screen beneath
    TMessageBoxPtr box = ShowMessageBox(2, listener, "Do you really want to leave the game?", 2,
                                        "IMAGE_GUI_BT_YES", "IMAGE_GUI_BT_NO", 0);
    ASSERT_TRUE(FramesUntilSettled(box));
    Frame(20);  // the veil has risen
    TPixmapPtr pic = FramePicture();
    ASSERT_TRUE(pic);
    ASSERT_TRUE(SavePixmapPNG(pic, ArtefactPath("message_box_yes_no.png")));
    // The panel sits centred; the backdrop beside it is darkened by the veil.
    const int x = static_cast<int>(box->_x), y = static_cast<int>(box->_y);
    EXPECT_EQ(x, 400 - box->_width / 2);
    EXPECT_FALSE(Near(Rgb(pic, 400, y + box->_height / 2), 0x3A6EA5, 40));
    const uint32_t beside = Rgb(pic, 5, 5);
    EXPECT_LT(beside & 0xFF, 0xA5u * 5 / 10) << "the veil darkens the screen beneath";
    EXPECT_EQ(box->Button_1->_y, y + 170);
    EXPECT_EQ(box->Button_1->_x + box->Button_1->_width, x + box->_width / 2);
    EXPECT_EQ(box->Button_2->_x, x + box->_width / 2 + 4);
}

}  // namespace
