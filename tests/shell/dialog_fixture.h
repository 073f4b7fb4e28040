// Shared by the dialog tests: real frames of the widget manager with the
// generated panels, buttons, sliders and the popup font, taken from the
// program folder (only the records the dialogs use are loaded).
#pragma once

#include <set>
#include <string>

#include "framework/controls_fixture.h"
#include "framework/resources/res_index.h"
#include "framework/text/bmfont.h"
#include "platform/files.h"
#include "platform/input.h"
#include "platform/pixmap.h"
#include "shell/app/resource_binding.h"
#include "shell/dialogs/widget_updater.h"
#include "app/app_reset.h"
#include "shell/visuals/visuals.h"
#include "support/data_set.h"

class DialogTest : public ControlsTest {
protected:
    void SetUp() override {
        ControlsTest::SetUp();
        const std::string game = LUMO_GAME_DIR;
        if (!TDataSetScope::Available(game)) GTEST_SKIP() << "no generated program folder";
        data_ = std::make_unique<TDataSetScope>(game);
        ASSERT_TRUE(data_->Entered());
        ASSERT_TRUE(Reset());  // every folder's globals, then one frame: the game clock runs
        ResetVisualsGlobals();  // what that frame made goes; the global fade stays
        InstallBMFontLoader();
        LoadResourceDescriptions("res.xml");
        const std::set<std::string> used = {
            "image_gui_message_box", "image_gui_options", "image_gui_bt_ok", "image_gui_bt_cancel",
            "image_gui_bt_credits", "image_gui_bt_credits_off", "image_gui_bt_yes", "image_gui_bt_no",
            "image_gui_scroll_empty", "image_gui_scroll_full", "image_gui_scroll_marker_off",
            "image_gui_scroll_marker_on", "image_gui_checkbox_on", "image_gui_checkbox_off", "font_popup"};
        for (const auto& res : gResManager->Resources)
            if (used.count(res->Name)) res->Load();
        gImageGuiMessageBox = gResManager->GetImage("IMAGE_GUI_MESSAGE_BOX");
        gFontPopup = gResManager->GetBMFont("FONT_POPUP");
        ASSERT_TRUE(gImageGuiMessageBox && gFontPopup);
    }
    void TearDown() override {
        data_.reset();
        ControlsTest::TearDown();
    }

    // Frames until the slide of `u` has stopped, bounce included (at most
    // `limit`); true when it did.
    template <class P>
    bool FramesUntilSettled(const P& dialog, int limit = 200) {
        for (int i = 0; i < limit; ++i) {
            if (dialog->Updater && dialog->Updater->Accel && dialog->Updater->Accel->IsDeath()) return true;
            Frame();
        }
        return false;
    }
    // Frames until w has left the widget manager (at most `limit`).
    bool FramesUntilRemoved(const TWidgetPtr& w, int limit = 200) {
        for (int i = 0; i < limit; ++i) {
            if (!gWidgetManager->WidgetsList.Contains(w)) return true;
            Frame();
        }
        return !gWidgetManager->WidgetsList.Contains(w);
    }
    bool Listed(const TWidgetPtr& w) const { return w && gWidgetManager->WidgetsList.Contains(w); }
    void PressKey(int key) {
        InjectKeyPress(key);
        Frame();
    }
    // The picture of the next frame, saved as build/artefacts/<name>.
    void SaveArtefact(const std::string& name) {
        CreateDir(LUMO_ARTEFACTS, true);
        EXPECT_TRUE(SavePixmapPNG(FramePicture(), std::string(LUMO_ARTEFACTS) + "/" + name)) << name;
    }
    void ClickCentre(const TWidgetPtr& w) {
        Click(static_cast<int>(w->_x) + w->_width / 2, static_cast<int>(w->_y) + w->_height / 2);
    }

    std::unique_ptr<TDataSetScope> data_;
};
