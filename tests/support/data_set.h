// Tests that read the generated program folder.
#pragma once

#include <memory>
#include <string>

#include "framework/resources/archive.h"
#include "framework/resources/res_manager.h"
#include "platform/files.h"

// For one test, works inside the generated program folder with a fresh, empty
// gResManager; the working folder and the manager are put back when the
// scope ends. Nothing changes when the folder cannot be entered.
class TDataSetScope {
public:
    // True when `game` names a built program folder with its index.
    static bool Available(const std::string& game) {
        return !game.empty() && FileType(game + "/res.xml") == FILETYPE_FILE;
    }

    explicit TDataSetScope(const std::string& game) : previous_(CurrentDir()) {
        entered_ = ChangeDir(game);
        if (!entered_) return;
        ResetPakDirectory();
        saved_ = gResManager;
        gResManager = std::make_shared<TResManager>();
    }
    ~TDataSetScope() {
        if (!entered_) return;
        gResManager = saved_;
        ChangeDir(previous_);
        ResetPakDirectory();
    }
    TDataSetScope(const TDataSetScope&) = delete;
    TDataSetScope& operator=(const TDataSetScope&) = delete;

    bool Entered() const { return entered_; }

private:
    std::string previous_;
    TResManagerPtr saved_;
    bool entered_ = false;
};
