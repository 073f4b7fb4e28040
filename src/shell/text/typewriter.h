// The typewriter of the story dialogs: one phrase printed letter by letter
// with a click per letter, its mark-up applied (the player's name, line
// breaks, colour spans, pauses), wrapped into lines of a given width.
//
// Mark-up inside a phrase: "<Name>" the player's name, "\n" a line break,
// "<Blue>".."</Blue>" and the other colours a coloured span (spans do not
// nest; while one is open, another colour's tags are printed as text),
// "<Pause>" a wait of 800 ms before the next letter.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "framework/text/bmfont.h"
#include "platform/list.h"
#include "shell/visuals/visuals.h"

// One phrase of a dialog.
class TDialogPhrase {
public:
    int id = 0;            // 1 for the first phrase of its dialog
    std::string Content;   // after its printer is made: the text as printed
    std::string Author;    // the speaker
    int Time = 0;          // ms the phrase stays up, from BirthTime
    int BirthTime = 0;     // gTime when its dialog showed it

    // A phrase numbered by gPhraseCounter, staying up 70 ms per character
    // plus a second until its printer works out the exact time.
    static std::shared_ptr<TDialogPhrase> Create(const std::string& content, const std::string& author);
};
using TDialogPhrasePtr = std::shared_ptr<TDialogPhrase>;

// Numbers the phrases; each dialog sets it to 0 before it makes its phrases.
extern int gPhraseCounter;

// Kinds of mark-up tags: the colours 1 to 8, and a pause.
enum {
    DIALOG_TAG_BLUE = 1,
    DIALOG_TAG_RED,
    DIALOG_TAG_YELLOW,
    DIALOG_TAG_BLACK,
    DIALOG_TAG_WHITE,
    DIALOG_TAG_SKY,
    DIALOG_TAG_BROWN,
    DIALOG_TAG_GREEN,
    DIALOG_TAG_PAUSE
};

// One printed character. Positions count the printed characters from 1 in
// reading order; line breaks have none.
class TDialogChar {
public:
    std::string Char;  // one character
    int x = 0, y = 0;
    int visible = 0;
    int id = 0;         // its position
    int time = 0;       // ms after birthtime at which it shows
    int birthtime = 0;  // gTime at creation

    static std::shared_ptr<TDialogChar> Create(const std::string& ch, int x, int y, int id, int time);
    // Shows the character once its time has passed, with a click.
    int Update(float delta);
    int Draw();
};
using TDialogCharPtr = std::shared_ptr<TDialogChar>;

// A colour span over the positions pos_in .. pos_out - 1, or a pause before
// the character at pos_in (pos_out equal to it).
class TDialogTag {
public:
    int mode = 0;
    int pos_in = 0;
    int pos_out = 0;
    static std::shared_ptr<TDialogTag> Create(int mode, int pos_in, int pos_out);
};
using TDialogTagPtr = std::shared_ptr<TDialogTag>;

class TDialogPrinter;
using TDialogPrinterPtr = std::shared_ptr<TDialogPrinter>;

// Prints one phrase. It is updated by the effects list but drawn by its
// owner, who sets the font, alpha and blend first. Owners may scale every
// character's time down to hurry it, set Death to 1 to retire it, or empty
// tags and chars to make it draw nothing.
class TDialogPrinter : public TVisuals {
public:
    int time = 0;  // while laying out: when the last character shows, ms after creation
    TList<TDialogTag> tags;
    TList<TDialogChar> chars;
    int mode = 0;  // the colour span in force while drawing (0 none)
    int done = 0;  // 1 once an update found every character already shown

    TDialogPrinter();
    int Update(float delta) override;
    int Draw() override;
    // Lays out the next character; characters show 40 ms apart, 800 ms more
    // after a pause.
    virtual int AddChar(const std::string& ch, int x, int y, int id);

    // Builds the printer for the phrase and adds it to the effects list.
    // (x, y) is the left end of the first line (its centre when centred),
    // width the wrapping width, delay the ms before the first character.
    // Rewrites the phrase's Content (the printed text) and Time (70 ms per
    // character, 800 more per pause, plus a second).
    static TDialogPrinterPtr Create(float x, float y, const TDialogPhrasePtr& phrase, int width, int centred,
                                    const TBMFontPtr& font, int delay);
    // The same with the village dialog's extra flag, which changes nothing.
    static TDialogPrinterPtr Create(float x, float y, const TDialogPhrasePtr& phrase, int width, int centred,
                                    int flag, const TBMFontPtr& font, int delay);
};

// The drawing colour of a tag kind; dark grey outside spans.
void DialogTagColor(int mode, int& r, int& g, int& b);

// The pause between speakers that the story dialogs share, one frame of it.
// Once the shown phrase's time is over: when the next phrase in `phrases`
// (after the shown one, its first entry) has the same speaker as `author`,
// it is due at once and alpha becomes 1; otherwise (another speaker, or the
// end) alpha falls by alphaSpeed per unit of dt and the next is due once
// alpha is at 0. `nextAuthor` takes the following speaker ("" when none);
// `next` runs when the next phrase is due. False, changing nothing, while
// the phrase still shows or without one (the caller lets alpha rise then).
bool StepSpeakerPause(const TDialogPhrasePtr& phrase, const TList<TDialogPhrase>& phrases, const std::string& author,
                      std::string& nextAuthor, float& alpha, float alphaSpeed, float dt,
                      const std::function<void()>& next);

// A speaker of the village's dialogs with the place of its portrait.
class TAuthor {
public:
    std::string name;
    int x = 0, y = 0;

    // Fills gAuthorSlots; the start-up calls it once.
    static int Init();
    static std::shared_ptr<TAuthor> Create(const std::string& name);
};
using TAuthorPtr = std::shared_ptr<TAuthor>;

// Six portrait places (x, y); the village dialog gives its n-th speaker the n-th.
extern int gAuthorSlots[6][2];

void ResetTypewriter();
