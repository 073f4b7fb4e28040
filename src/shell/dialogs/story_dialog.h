// One story dialog of the puzzle mode between the two heroes: its phrases
// shown one at a time in a speech cloud beside the speaker, each typed by a
// printer and held for its time, the cloud fading out and in when the
// speaker changes. The puzzle-mode dialog widget owns it: it calls
// NextPhrase once to start, forwards skips, and watches Death to close.
#pragma once

#include <memory>
#include <string>

#include "framework/text/bmfont.h"
#include "platform/graphics.h"
#include "platform/list.h"
#include "shell/text/typewriter.h"

class TDialog_ {
public:
    TList<TDialogPhrase> Phrases;  // not yet finished; the shown one first
    TDialogPhrasePtr Phrase;       // shown, or null
    TDialogPrinterPtr PhrasePrinter;
    std::string Author;      // speaker of the phrase shown last
    std::string NextAuthor;  // speaker after the shown phrase, "" when none
    TBMFontPtr Font;
    int Death = 0;  // gTime at which the dialog ended; 0 while it runs
    TImagePtr img;  // the speech cloud
    float alpha = 0;
    float alpha_speed = 0.03f;  // per frame at dt 1
    int ElloX = 0;
    int RedriceX = 0;
    int CreaturesY = 0;

    virtual ~TDialog_() = default;

    // Drops the phrases not yet finished and the printer; the owner sets Death first.
    virtual int Remove();
    // Retires the shown phrase and shows the next, or ends the dialog. Moves
    // the tutorial pointer at fixed phrases of the first levels.
    virtual int NextPhrase();
    // Types the rest of the shown phrase four times faster.
    virtual int SkipPhrase();
    virtual int Update(float delta);
    virtual int Draw();

    // The dialog numbered id of the script, with Redrice's text at redriceX,
    // Ello's at elloX, the first line at creaturesY. A number the script does
    // not hold gives a dialog without phrases (it ends at its first
    // NextPhrase).
    static std::shared_ptr<TDialog_> Create(int id, const TBMFontPtr& font, int redriceX, int elloX, int creaturesY);
};
using TDialog_Ptr = std::shared_ptr<TDialog_>;
