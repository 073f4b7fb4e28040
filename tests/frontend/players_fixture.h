// Shared by the tests of the name box, the profile manager and the game-mode
// choice: real frames of the widget manager with the generated panels and
// fonts, a fresh per-user folder, a running game and a main menu whose
// lines the dialogs hand back (the menu itself is not on screen).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "framework/widgets/widget_manager.h"
#include "frontend/main_menu/main_menu.h"
#include "frontend/persistence/profile.h"
#include "platform/event_inject.h"
#include "platform/files.h"
#include "puzzle/game/game.h"
#include "puzzle/world/player.h"
#include "shell/dialog_fixture.h"
#include "shell/text/language.h"
#include "shell/visuals/labels.h"
#include "support/test_env.h"

class PlayersTest : public DialogTest {
protected:
    void SetUp() override {
        DialogTest::SetUp();
        if (IsSkipped()) return;
        for (const auto& res : gResManager->Resources) {
            const std::string& n = res->Name;
            if (n.rfind("image_mainmenu", 0) == 0 || n.rfind("image_gui_cross", 0) == 0 || n == "font_userlist" ||
                n == "font_hi" || n == "font_help")
                res->Load();
        }
        LoadLanguageTexts();
        gFontUserlist = gResManager->GetBMFont("FONT_USERLIST");
        gFontHi = gResManager->GetBMFont("FONT_HI");
        gFontHelp = gResManager->GetBMFont("FONT_HELP");
        ASSERT_TRUE(gFontUserlist);
        gPlayer = std::make_shared<TPlayer>();
        gGame = std::make_shared<TGame>();
        menu = std::make_shared<TMainMenu>();
        menu->HelpText = std::make_shared<THelpText>();
        menu->UserText = std::make_shared<THelpText>();
        menu->UserInputEnabled = 0;
        gMainMenu = menu;
    }
    void TearDown() override {
        menu = nullptr;
        DialogTest::TearDown();
    }

    // A player saved in the profile folder and listed; the last one made is current.
    TProfilePtr AddPlayer(const std::string& name) {
        TProfilePtr p = TProfile::Create(name, 1);
        if (p) gPlayer->Profile = p;
        return p;
    }
    // The names of the files in the profile folder (the data folder aside).
    std::vector<std::string> SaveFiles() const {
        std::vector<std::string> files;
        for (const std::string& e : LoadDir(home_.Path()))
            if (e != "data" && e != "." && e != "..") files.push_back(e);
        return files;
    }
    std::string Greeting(const std::string& name) const {
        return gStringText[10] + " " + name + "!\\n" + gStringText[17];
    }
    template <class T>
    std::shared_ptr<T> Top() const {
        return std::dynamic_pointer_cast<T>(gWidgetManager->TopModalWidget);
    }
    // Frames until a modal widget of type T is on top (at most `limit`).
    template <class T>
    std::shared_ptr<T> FramesUntilTop(int limit = 200) {
        for (int i = 0; i < limit && !Top<T>(); ++i) Frame();
        return Top<T>();
    }

    TTempHome home_;
    std::shared_ptr<TMainMenu> menu;
};
