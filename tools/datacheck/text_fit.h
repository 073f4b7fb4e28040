// The text-fit check: every text the game lays into a fixed box is laid out
// with that box's own font and wrap width, the way the game does it, and
// must stay inside the box's inner area.
#pragma once

#include <functional>
#include <string>
#include <vector>

// A box the game prints texts into: the font it uses, the width its texts
// are wrapped to and the inner area (from the first line's top left corner)
// they must stay in.
struct TTextBox {
    const char* name;
    const char* font;  // resource id
    int wrap;
    int innerW, innerH;
};

// The story and tutorial bubble (IMAGE_GUI_DIALOG_CLOUD): text from 20 px
// inside its left and top edges, above the tail.
extern const TTextBox kStoryBubble;

// Lays every phrase of the dialog script at scriptPath into the bubble with
// the font read from fontPath, and reports each that does not fit, naming
// the dialog, the phrase, the box and the overflow in pixels. Returns the
// number of texts that do not fit (a missing font or script is one problem).
int CheckStoryBubbles(const std::string& scriptPath, const std::string& fontPath,
                      const std::function<void(const std::string&)>& problem);

// A text to lay into a box, with the name the report gives it
// ("string.dat 23", "load.dat line 4").
struct TFitText {
    std::string id;
    std::string text;
};

// A box laid out by the game's text-box layout (DrawTextBox): texts wrapped
// to `wrap` and aligned by `align` (1 centred, 2 right, else left), from
// the origin of the text column; the inner area runs `left` pixels to its
// left (0 or negative) for innerW across and innerH down.
struct TLaidBox {
    TTextBox box;
    int align;
    int left;
    // A box that grows with its text (an info scroll's paper): its inner
    // height for a text laid `height` high in a font of line height
    // `lineHeight`; null for a box of fixed size.
    int (*grow)(int height, int lineHeight) = nullptr;
};

// The message box (IMAGE_GUI_MESSAGE_BOX, 400 x 230): text in FONT_POPUP
// from (30, 95), 350 wide and centred, inside the panel's inset.
extern const TLaidBox kMessageBox;
// The loading hint: FONT_COMICS from (100, 540), 600 wide and centred, as
// the loading screen wraps it; one line under the Loading sign.
extern const TLaidBox kLoadingHint;
// The village panel's score and coin counters, up to six digits.
extern const TLaidBox kVillageCounter;
// The build dialog's offer: its name (FONT_BUILD_01) and its description
// (FONT_BUILD_02), 290 wide and centred, inside the dialog's lower inset.
extern const TLaidBox kBuildTitle;
extern const TLaidBox kBuildDescription;
// The main menu's help line under the boards (FONT_HI, 300 wide, centred),
// one line above the greeting.
extern const TLaidBox kMenuHelpLine;

// The interface texts shown in message boxes, by number in string.dat.
extern const std::vector<int> kMessageBoxTexts;
// The main menu's help lines of the four boards, by number in string.dat.
extern const std::vector<int> kMenuHelpTexts;
// The texts the game shows in the system's own message box (a save that
// failed and why, damaged saves kept aside or found at start-up, a name
// whose damaged save cannot be kept aside, a data folder or a lock file
// refused, a lock file that cannot be opened), by number in string.dat. They name folders and files of any
// length, and that box draws in the system's font, which the check cannot
// measure; the game wraps their text to fit (WrapNoticeText), so only that
// they exist is checked.
extern const std::vector<int> kSystemNoticeTexts;

// A box the game lays texts into whose size comes from the data or the code:
// the box and the string.dat numbers of the texts shown in it.
struct TLaidGroup {
    std::string name;  // the box's name in reports
    TLaidBox laid;
    std::vector<int> texts;
};

// The tutorial hints: FONT_HELP, right-aligned, wrapped as the arrow wraps
// them and measured inside their dark band, in the room left of where each
// pointer's arrow stops: from the screen's margin to 10 px left of the arrow,
// less the band's pads and rounded end, and down to 60 px or the screen's
// bottom edge.
std::vector<TLaidGroup> TutorialHintBoxes();
// A building's info scroll with nobody inside: the message in FONT_COMIC,
// wrapped to the scroll's width less 20 and measured on its paper (5 px in
// from the scroll's left edge, 11 px narrower), one line of lineHeight high.
TLaidGroup ScrollMessageBox(int scrollWidth, int lineHeight);
// A villager's info scroll: its thought in FONT_COMIC, wrapped and laid as
// the scroll lays it, on the paper the scroll unrolls for that thought.
TLaidBox VillagerScrollBox(int scrollWidth);
// Every villager's thought of the language folder `lang`, by list and line.
std::vector<TFitText> ThoughtTexts(const std::string& lang, const std::function<void(const std::string&)>& problem);

// The main menu's "Change player" link (FONT_HI, 250 wide and centred, from
// (290, 560) down to the screen's bottom edge).
extern const TLaidBox kChangePlayerLink;
// Level select's two notes in its panel's upper inset (FONT_LEVEL_SELECT):
// a locked level's, from (50, 32) 300 wide, and the one shown before a level
// is picked, from (90, 55) 220 wide; both centred.
extern const TLaidBox kLevelLockedNote;
extern const TLaidBox kLevelPickNote;

// A box and the shipped texts laid into it.
struct TBoxTexts {
    TLaidBox box;
    std::vector<TFitText> texts;
};

// Every fixed box of the interface with the texts the language folder `lang`
// (string.dat, load.dat, upgrades.dat) puts in it; the info scroll, whose
// size comes from its picture, is not among them.
std::vector<TBoxTexts> InterfaceTextBoxes(const std::string& lang,
                                          const std::function<void(const std::string&)>& problem);

// Lays each text into the box with the font read from fontPath and reports
// each that does not fit, naming the text, the box and the overflow in
// pixels. Returns the number of texts that do not fit (a font that does not
// load is one problem).
int CheckLaidTexts(const TLaidBox& laid, const std::vector<TFitText>& texts, const std::string& fontPath,
                   const std::function<void(const std::string&)>& problem);

// Figures and pictures the game puts at fixed points of a box drawn with
// them: the build dialog's coin figure in its dark plate, the high scores'
// ranks clear of their names, the skips left on the game-over sign's
// parchment, the story board's text column beside its portraits (for one to
// six speakers, none may cover it) and the trophy pop-up beside the board,
// clear of it and its portraits. `fileOf` gives
// the file of a resource id in the program folder ("" when there is none),
// `imageSize` a picture's size. Each misfit is reported naming the box and
// by how much; returns their number (a missing font or picture is one).
int CheckPlacedFigures(const std::function<std::string(const std::string&)>& fileOf,
                       const std::function<bool(const std::string&, int&, int&)>& imageSize,
                       const std::function<void(const std::string&)>& problem);

// The high scores' rank column (each rank 1 to 8 right-aligned in a box
// rankWidth wide from rankX) beside the names from nameX, in the font at
// fontPath: each rank's ink, outline included, must end at least 4 px before
// the ink of any name's first letter or digit. Reports each that does not;
// returns their number (a font that does not load is one).
int CheckScoreRanks(const std::string& fontPath, int rankX, int rankWidth, int nameX,
                    const std::function<void(const std::string&)>& problem);

// Reads the numbered texts `ids` of the text table at path (string.dat's
// layout); a missing file or an empty entry is reported.
std::vector<TFitText> NumberedTexts(const std::string& path, const std::vector<int>& ids,
                                    const std::function<void(const std::string&)>& problem);
// Every numbered text of the table at path whose number is odd (odd) or
// even (!odd): upgrades.dat keeps each offer's name at an odd number and
// its description at the next.
std::vector<TFitText> AlternateTexts(const std::string& path, bool odd,
                                     const std::function<void(const std::string&)>& problem);
// Reads every line of the word list at path (load.dat's layout).
std::vector<TFitText> ListTexts(const std::string& path, const std::function<void(const std::string&)>& problem);
