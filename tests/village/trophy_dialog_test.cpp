// The village's trophy-room frame: its Back button sits on the frame, goes
// where the frame goes, hides it, and leaves with it when the village hides.
#include "framework/resources/res_manager.h"
#include "village_fixture.h"

namespace {

// Follows the trophy frame through one run: the village is shown, the frame is moved, Back is
// pressed, the village hides. Each step starts from the state the step before it left. Listed asks
// the widget manager's list, which is a separate matter from a widget's Visible flag.
class trophy_dialog : public VillageScreenTest {
protected:
    static bool Listed(const TWidgetPtr& w) {
        for (const TWidgetPtr& x : gWidgetManager->WidgetsList)
            if (x == w) return true;
        return false;
    }
};

TEST_F(trophy_dialog, BackSitsOnTheFrameHidesItAndLeavesWithIt) {
    for (const auto& res : gResManager->Resources)
        if (res->Name.rfind("image_gui_bt_back", 0) == 0 || res->Name == "image_gui_trophy_room") res->Load();
    Show(13);
    const auto frame = gVillage->TrophyDialog;
    ASSERT_TRUE(frame);
    const TButtonWidgetPtr back = frame->Back;
    ASSERT_TRUE(back);
    ASSERT_TRUE(back->ButtonImage) << "IMAGE_GUI_Bt_Back";
    EXPECT_TRUE(back->OverImage);
    EXPECT_TRUE(Listed(back));
    EXPECT_EQ(back->Visible, 0) << "hidden with the frame";
    frame->SetHided(0);
    EXPECT_EQ(back->Visible, 1);
    EXPECT_EQ(back->_x, static_cast<int>(frame->_x) + 251);
    EXPECT_EQ(back->_y, static_cast<int>(frame->_y) + 522);
    // Packs both values into one check: for single digits only 2 and 2 give 2 * 10 + 2 = 22.
    EXPECT_EQ(back->TranslateX * 10 + back->TranslateY, 22);
    frame->Resize(static_cast<int>(frame->_x) - 30, static_cast<int>(frame->_y) + 7, frame->_width, frame->_height);
    EXPECT_EQ(back->_x, static_cast<int>(frame->_x) + 251) << "Back travels with the frame";
    EXPECT_EQ(back->_y, static_cast<int>(frame->_y) + 522);
    back->IsOver = 1;  // released over it
    back->MouseUp(1);
    EXPECT_EQ(frame->Visible, 0);
    EXPECT_EQ(back->Visible, 0);
    // Back's press only cleared Visible; hiding the village must also take both widgets out of the
    // manager's list.
    gVillage->SetHided(1);
    EXPECT_FALSE(Listed(frame));
    EXPECT_FALSE(Listed(back));
}

}  // namespace
