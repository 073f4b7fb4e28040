#include "frontend/high_scores/scores_box.h"

#include "framework/text/log.h"
#include "shell/dialogs/message_box.h"
#include "shell/text/language.h"

namespace {
constexpr int kTextScoresTitle = 13;
}  // namespace

int ShowScores() {
    LogWrite("the high-score table would open here (not built yet)", LOG_WARNING, "frontend");
    ShowMessageBox(1, nullptr, gStringText[kTextScoresTitle], 1, "IMAGE_GUI_BT_OK", "", 0);
    return 0;
}
