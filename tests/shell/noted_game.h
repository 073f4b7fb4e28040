// Shared by the tests of the puzzle-mode dialog and the in-game menu: real
// frames of the widget manager with the generated dialog and menu pictures,
// over a game screen that only notes what it is asked.
#pragma once

#include <memory>
#include <string>

#include "dialog_fixture.h"
#include "framework/core/main_loop.h"
#include "puzzle/game/game.h"
#include "puzzle/world/player.h"
#include "shell/dialogs/game_dialog.h"
#include "shell/dialogs/story_dialog.h"
#include "shell/text/dialog_script.h"
#include "village/tutorial.h"

// A game screen that only notes what the dialog asks of it and runs the
// effects, which type the phrases.
class TNotedGame : public TGame {
public:
    TEventLog log;
    int pauses = 0;
    int Pause(int on) override {
        if (on) ++pauses;
        Paused = on;
        return 0;
    }
    int StartText() override { return Note("StartText"); }
    int EndText() override { return Note("EndText"); }
    int Update(float dt) override { return TVisuals::UpdateVisuals(dt); }
    int Draw() override { return 0; }
    int AddedToManager() override { return 0; }
    int DePress(int id) override { return Note("DePress" + std::to_string(id)); }

private:
    int Note(const std::string& e) {
        log.push_back(e);
        return 0;
    }
};

class TNotedTutorial : public TTutorial {
public:
    int hides = 0;
    int StartHiding2() override { return ++hides; }
};

class NotedGameTest : public DialogTest {
protected:
    void SetUp() override {
        DialogTest::SetUp();
        if (IsSkipped()) return;
        for (const auto& res : gResManager->Resources)
            if (res->Name == "dialog_bt_skip" || res->Name == "dialog_bt_close" || res->Name == "font_comic" ||
                res->Name == "image_gui_dialog_cloud" ||
                res->Name.rfind("image_gamemenu", 0) == 0)
                res->Load();
        gFontComic = gResManager->GetBMFont("FONT_COMIC");
        game = std::make_shared<TNotedGame>();
        gGame = game;
        gWidgetManager->AddWidget(game);
        gPlayer = std::make_shared<TPlayer>();
        tutorial = std::make_shared<TNotedTutorial>();
        gTutorial = tutorial;
        ResetDialogScript();
        gDialogText.Set(kId - FIRST_DIALOG_ID,
                        "<Redrice>One two three.</Redrice><Redrice>Four.</Redrice><Ello>Five six.</Ello>");
    }
    void TearDown() override {
        ResetDialogScript();
        gGame = nullptr;
        gPlayer = nullptr;
        gTutorial = nullptr;
        gFontComic = nullptr;
        DialogTest::TearDown();
    }
    // Frames until the dialog shows a phrase (at most `limit`).
    bool FramesUntilTalking(const TDialogGamePtr& d, int limit = 200) {
        for (int i = 0; i < limit && !d->Dialog->Phrase; ++i) Frame();
        return d->Dialog->Phrase != nullptr;
    }
    static int ShownChars(const TDialogGamePtr& d) {
        int n = 0;
        if (d->Dialog->PhrasePrinter)
            for (auto l = d->Dialog->PhrasePrinter->chars.FirstLink(); l; l = l->NextLink()) n += l->Value()->visible;
        return n;
    }
    void PressSpace() { PressKey(KEY_SPACE); }

    static constexpr int kId = 1004;
    std::shared_ptr<TNotedGame> game;
    std::shared_ptr<TNotedTutorial> tutorial;
};
