#include "text_fit.h"

#include <algorithm>
#include <cctype>
#include <vector>

#include "dialog_script_file.h"
#include "framework/text/bmfont.h"
#include "framework/text/text_box.h"
#include "platform/text_stream.h"
#include "shell/text/language.h"
#include "shell/text/text_table.h"
#include "shell/text/dialog_script.h"
#include "shell/text/typewriter.h"
#include "shell/visuals/visuals.h"
#include "frontend/game_over/game_over.h"
#include "frontend/persistence/scores_file.h"
#include "frontend/trophies/trophy_popup.h"
#include "village/buildings/build_dialog.h"
#include "village/effects/info_scroll.h"
#include "village/story/dialog_village.h"
#include "village/tutorial.h"

// The bubble picture is 260 x 176 with its body 148 px high; the dialog
// prints 20 px in from its corner and 220 px wide (story_dialog.cpp).
const TTextBox kStoryBubble = {"story bubble", "FONT_COMIC", 220, 220, 122};

// message_box.cpp: DrawTextBox(30, 95, text, width - 50, centred). The
// panel's inset (tools/gen) runs from (24, 60) to (376, 156) with a 2 px
// rim: the text has x 26..374 and y 95..154 of the panel, two lines.
const TLaidBox kMessageBox = {{"message box", "FONT_POPUP", 350, 348, 59}, 1, -4};
// DrawLoadingScreen: DrawTextBox(100, 540, hint, 600, centred). Under the
// Loading sign the hint has one line; a second would sit on the screen's
// bottom edge, so the box ends at y 580.
const TLaidBox kLoadingHint = {{"loading hint", "FONT_COMICS", 600, 600, 40}, 1, 0};
// panel.cpp: the score and coin counters are centred 60 px into the village
// panel, 27 px apart. The icons end 29 px in and the counter box 94 px in, so
// a centred number keeps a pixel clear of both when it is at most 60 wide.
const TLaidBox kVillageCounter = {{"village counter", "FONT_VILLAGE_SCORES", 60, 60, 27}, 1, 0};

// build_dialog.cpp: the name at (100, 307) and the description at (100, 330),
// both 290 wide and centred; the lower inset (tools/gen) runs from (90, 302)
// to (390, 394): the name has one line above the description, which has the
// rest of the inset less its rim.
const TLaidBox kBuildTitle = {{"build dialog's name line", "FONT_BUILD_01", 290, 296, 23}, 1, -8};
const TLaidBox kBuildDescription = {{"build dialog's description", "FONT_BUILD_02", 290, 296, 62}, 1, -8};
// main_menu.cpp: the help line at (265, 468), 300 wide and centred, above
// the greeting at y 500.
const TLaidBox kMenuHelpLine = {{"main menu's help line", "FONT_HI", 300, 300, 32}, 1, 0};

// The quit questions of the main menu and the village, the leave-the-level
// question, the raid lost, and the players': too many players, the delete
// question, a name already taken.
const std::vector<int> kMessageBoxTexts = {23, 56, 69, 55, 59, 60, 42, 24, 25, 43};
const std::vector<int> kMenuHelpTexts = {11, 12, 13, 14};
const std::vector<int> kSystemNoticeTexts = {61, 62, 63, 64, 65, 66, 67, 68, 70, 71, 72, 73, 74, 75, 76, 77};

std::vector<TLaidGroup> TutorialHintBoxes() {
    // Each village pointer: its text, and where its arrow stops (tutorial.cpp,
    // the story script, the panel and the build dialog).
    const struct {
        int pointer, text, x, y;
    } pointers[] = {{1, 18, 650, 520}, {3, 21, 650, 355}, {4, 22, 235, 475}, {5, 26, 650, 404}};
    std::vector<TLaidGroup> out;
    for (const auto& p : pointers) {
        const int room = p.x - 10 - TArrow::kHintMargin;
        const int below = std::min(60, 600 - (p.y + 30));
        TLaidGroup g;
        g.name = "tutorial hint " + std::to_string(p.pointer);
        // Inside the band, which keeps its pads and its rounded end within the room.
        g.laid = {{"tutorial hint", "FONT_HELP", TArrowHint::TextWidth(TArrow::HintWidthAt(p.x)),
                   TArrowHint::TextWidth(std::min(room, TArrow::kHintWidth)), below},
                  2,
                  0};
        g.texts = {p.text};
        out.push_back(g);
    }
    return out;
}

// main_menu.cpp: the link's box is 250 x 40 at (290, 560), its text
// centred in it; the screen ends at its bottom edge.
const TLaidBox kChangePlayerLink = {{"change-player link", "FONT_HI", 250, 250, 40}, 1, 0};
// level_select.cpp draws IMAGE_LEVEL_FRAME at (0, 0); its upper inset
// (tools/gen) runs from (30, 24) to (370, 122) with a 2 px rim.
const TLaidBox kLevelLockedNote = {{"level select's locked note", "FONT_LEVEL_SELECT", 300, 336, 88}, 1, -18};
const TLaidBox kLevelPickNote = {{"level select's pick note", "FONT_LEVEL_SELECT", 220, 336, 65}, 1, -58};

std::vector<TBoxTexts> InterfaceTextBoxes(const std::string& lang,
                                          const std::function<void(const std::string&)>& problem) {
    const std::string strings = lang + "/string.dat", upgrades = lang + "/upgrades.dat";
    std::vector<TBoxTexts> boxes = {
        {kMessageBox, NumberedTexts(strings, kMessageBoxTexts, problem)},
        {kLoadingHint, ListTexts(lang + "/load.dat", problem)},
        {kVillageCounter, {{"a six-digit score", "999999"}}},
        {kBuildTitle, AlternateTexts(upgrades, true, problem)},
        {kBuildDescription, AlternateTexts(upgrades, false, problem)},
        {kMenuHelpLine, NumberedTexts(strings, kMenuHelpTexts, problem)},
        {kChangePlayerLink, NumberedTexts(strings, {16}, problem)},
        {kLevelLockedNote, NumberedTexts(strings, {32}, problem)},
        {kLevelPickNote, NumberedTexts(strings, {33}, problem)},
    };
    for (const TLaidGroup& g : TutorialHintBoxes()) boxes.push_back({g.laid, NumberedTexts(strings, g.texts, problem)});
    return boxes;
}

TLaidGroup ScrollMessageBox(int scrollWidth, int lineHeight) {
    TLaidGroup g;
    g.name = "info scroll";
    g.laid = {{"info scroll", "FONT_COMIC", scrollWidth - 20, scrollWidth - TScrollBase::kPaperTrim, lineHeight},
              0,
              TScrollBase::kPaperLeft - 10};
    g.texts = {54};
    return g;
}

TLaidBox VillagerScrollBox(int scrollWidth) {
    using S = TCreatureScroll;
    // The thought's room: from its first line down to the paper's end.
    auto room = [](int height, int lineHeight) {
        return static_cast<int>(S::ThoughtPaperLength(height, lineHeight)) - lineHeight - S::kThoughtGap;
    };
    return {{"villager's info scroll", "FONT_COMIC", scrollWidth - S::kTextMargin, scrollWidth - S::kPaperTrim, 0},
            0,
            S::kPaperLeft - S::kThoughtX,
            room};
}

std::vector<TFitText> ThoughtTexts(const std::string& lang, const std::function<void(const std::string&)>& problem) {
    std::vector<TFitText> out;
    for (const std::string& name : TStrings::ThoughtLists()) {
        std::vector<TFitText> list = ListTexts(lang + "/" + name + ".dat", problem);
        out.insert(out.end(), list.begin(), list.end());
    }
    return out;
}

namespace {

// The speakers of the story dialogs, as the dialog script names them.
const std::vector<std::string> kSpeakers = {"Redrice", "Ello"};

// A long player name, for the texts that name the player.
const char kLongestName[] = "Alexandrina";

}  // namespace

int CheckStoryBubbles(const std::string& scriptPath, const std::string& fontPath,
                      const std::function<void(const std::string&)>& problem) {
    TBMFontPtr font = TBMFont::Load(fontPath);
    if (!font) {
        problem(std::string("text fit: the font ") + kStoryBubble.font + " (" + fontPath + ") does not load");
        return 1;
    }
    TTextTable script;
    if (!ReadDialogScriptFile(scriptPath, script)) {
        problem("text fit: the dialog script " + scriptPath + " does not open");
        return 1;
    }
    int failures = 0;
    for (int n = 0; n < script.Size(); ++n) {
        const std::string& body = script[n];
        if (body.empty()) continue;
        int phraseNo = 0;
        for (const TScriptPhrase& p : SplitPhrases(body, kSpeakers)) {
            ++phraseNo;
            std::string text = p.text;
            for (size_t at; (at = text.find("<Name>")) != std::string::npos;) text.replace(at, 6, kLongestName);
            auto phrase = TDialogPhrase::Create(text, p.speaker);
            TDialogPrinterPtr printer = TDialogPrinter::Create(0, 0, phrase, kStoryBubble.wrap, 0, font, 0);
            int right = 0, bottom = 0;
            for (auto it = printer->chars.FirstLink(); it; it = it->NextLink()) {
                const TDialogChar& c = *it->Value();
                right = std::max(right, c.x + font->StringWidth(c.Char));
                bottom = std::max(bottom, c.y + font->Height);
            }
            printer->Death = 1;
            const int overW = right - kStoryBubble.innerW, overH = bottom - kStoryBubble.innerH;
            if (overW > 0 || overH > 0) {
                ++failures;
                problem("text fit: dialog " + std::to_string(FIRST_DIALOG_ID + n) + " phrase " +
                        std::to_string(phraseNo) + " (" + p.speaker + ") overflows the " + kStoryBubble.name + " (" +
                        std::to_string(kStoryBubble.innerW) + "x" + std::to_string(kStoryBubble.innerH) + ") by " +
                        std::to_string(std::max(overW, 0)) + " px across and " + std::to_string(std::max(overH, 0)) +
                        " px down: \"" + p.text.substr(0, 40) + "\"");
            }
        }
    }
    TVisuals::ClearVisuals();
    return failures;
}

int CheckLaidTexts(const TLaidBox& laid, const std::vector<TFitText>& texts, const std::string& fontPath,
                   const std::function<void(const std::string&)>& problem) {
    TBMFontPtr font = TBMFont::Load(fontPath);
    if (!font) {
        problem(std::string("text fit: the font ") + laid.box.font + " (" + fontPath + ") does not load");
        return 1;
    }
    TBMFontPtr old = gCurrentBMFont;
    SetBMFont(font);
    int failures = 0;
    std::vector<TTextBoxGlyph> glyphs;
    for (const TFitText& t : texts) {
        const int height = LayoutTextBox(0, 0, t.text, laid.box.wrap, laid.align, glyphs);
        int leftmost = 0, right = 0;
        for (const TTextBoxGlyph& g : glyphs) {
            std::string one;
            AppendUtf8(one, g.code);
            leftmost = std::min(leftmost, g.x);
            right = std::max(right, g.x + BMTextWidth(one));
        }
        const int overLeft = laid.left - leftmost;
        const int overRight = right - (laid.left + laid.box.innerW);
        const int innerH = laid.grow ? laid.grow(height, font->Height) : laid.box.innerH;
        const int overW = std::max(overLeft, overRight), overH = height - innerH;
        if (overW > 0 || overH > 0) {
            ++failures;
            problem("text fit: " + t.id + " overflows the " + laid.box.name + " (" + std::to_string(laid.box.innerW) +
                    "x" + std::to_string(innerH) + ") by " + std::to_string(std::max(overW, 0)) +
                    " px across and " + std::to_string(std::max(overH, 0)) + " px down: \"" + t.text.substr(0, 40) +
                    "\"");
        }
    }
    SetBMFont(old);
    return failures;
}

namespace {

struct TArea {
    int left, top, right, bottom;
};

// How far `inner` runs past `outer` on its worst side; 0 when inside.
int Outside(const TArea& inner, const TArea& outer) {
    return std::max({0, outer.left - inner.left, outer.top - inner.top, inner.right - outer.right,
                     inner.bottom - outer.bottom});
}

bool Overlap(const TArea& a, const TArea& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

std::string Str(const TArea& a) {
    return "(" + std::to_string(a.left) + ", " + std::to_string(a.top) + ")-(" + std::to_string(a.right) + ", " +
           std::to_string(a.bottom) + ")";
}

}  // namespace

int CheckScoreRanks(const std::string& fontPath, int rankX, int rankWidth, int nameX,
                    const std::function<void(const std::string&)>& problem) {
    TBMFontPtr font = TBMFont::Load(fontPath);
    if (!font) {
        problem("text fit: the high scores' font (" + fontPath + ") does not load");
        return 1;
    }
    constexpr int kRankGap = 4;
    int nameInk = nameX;
    for (int c = '0'; c <= 'z'; ++c)
        if (std::isalnum(c))
            if (const TBMCharPtr ch = font->FindChar(c)) nameInk = std::min(nameInk, nameX + ch->xoffset);
    TBMFontPtr old = gCurrentBMFont;
    SetBMFont(font);
    int failures = 0;
    std::vector<TTextBoxGlyph> glyphs;
    for (int rank = 1; rank <= 8; ++rank) {
        LayoutTextBox(rankX, 0, std::to_string(rank), rankWidth, 2, glyphs);
        int rankInk = rankX;
        for (const TTextBoxGlyph& g : glyphs)
            if (const TBMCharPtr ch = font->FindChar(g.code)) rankInk = std::max(rankInk, g.x + ch->xoffset + ch->width);
        if (nameInk - rankInk < kRankGap) {
            ++failures;
            problem("text fit: the high scores' rank " + std::to_string(rank) + " ends at x " + std::to_string(rankInk) +
                    ", " + std::to_string(nameInk - rankInk) + " px from its name's ink at x " +
                    std::to_string(nameInk) + " (at least " + std::to_string(kRankGap) + ")");
        }
    }
    SetBMFont(old);
    return failures;
}

int CheckPlacedFigures(const std::function<std::string(const std::string&)>& fileOf,
                       const std::function<bool(const std::string&, int&, int&)>& imageSize,
                       const std::function<void(const std::string&)>& problem) {
    int failures = 0;
    auto misfit = [&](const std::string& what) {
        ++failures;
        problem("text fit: " + what);
    };
    // The coin figure: the widest the panel's counter shows, six digits.
    const std::string scoresFile = fileOf("FONT_COMPLETE_SCORES");
    if (TBMFontPtr font = scoresFile.empty() ? nullptr : TBMFont::Load(scoresFile)) {
        const int y = TUpgradeDialog::CoinFigureY(font);
        TArea ink{TUpgradeDialog::kCoinFigureX, y + 1000, TUpgradeDialog::kCoinFigureX, y - 1000};
        int x = TUpgradeDialog::kCoinFigureX;
        for (char d : std::string("999999"))
            if (const TBMCharPtr c = font->FindChar(d)) {
                ink.left = std::min(ink.left, x + c->xoffset);
                ink.right = std::max(ink.right, x + c->xoffset + c->width);
                ink.top = std::min(ink.top, y + c->yoffset);
                ink.bottom = std::max(ink.bottom, y + c->yoffset + c->height);
                x += c->xadvance;
            }
        const TArea plate{TUpgradeDialog::kCoinPlateLeft, TUpgradeDialog::kCoinPlateTop,
                          TUpgradeDialog::kCoinPlateRight, TUpgradeDialog::kCoinPlateBottom};
        if (const int over = Outside(ink, plate))
            misfit("the build dialog's coin figure " + Str(ink) + " overflows its plate " + Str(plate) + " by " +
                   std::to_string(over) + " px");
    } else {
        misfit("the build dialog's coin figure: no font FONT_COMPLETE_SCORES");
    }
    // The high scores' ranks beside their names.
    const std::string highScoresFile = fileOf("FONT_HIGH_SCORES");
    if (highScoresFile.empty())
        misfit("the high scores: no font FONT_HIGH_SCORES");
    else
        failures += CheckScoreRanks(highScoresFile, TScores::kRankX, TScores::kRankWidth, TScores::kNameX, problem);
    // The skips left, centred on their point, on the sign's parchment (the
    // board at (130, 60), 540 x 520, inside its 14 px frame).
    const TArea parchment{144, 74, 656, 563};
    for (const char* id : {"IMAGE_SKIP1", "IMAGE_SKIP2", "IMAGE_SKIP3"}) {
        int w = 0, h = 0;
        const std::string file = fileOf(id);
        if (file.empty() || !imageSize(file, w, h)) {
            misfit(std::string("the game-over sign's skips left: no picture ") + id);
            continue;
        }
        const TArea label{TGameOver::kSkipsLeftX - w / 2, TGameOver::kSkipsLeftY - h / 2,
                          TGameOver::kSkipsLeftX - w / 2 + w, TGameOver::kSkipsLeftY - h / 2 + h};
        if (const int over = Outside(label, parchment))
            misfit(std::string("the game-over sign's skips left (") + id + ") " + Str(label) +
                   " overflows its parchment " + Str(parchment) + " by " + std::to_string(over) + " px");
    }
    // The story board's text column beside the portraits, board-relative.
    int boardW = 0, boardH = 0, frameW = 0, frameH = 0;
    const std::string board = fileOf("DIALOG_FRAME_01"), frame = fileOf("DIALOG_FRAME_02");
    if (board.empty() || frame.empty() || !imageSize(board, boardW, boardH) || !imageSize(frame, frameW, frameH)) {
        misfit("the story board: no picture DIALOG_FRAME_01 or DIALOG_FRAME_02");
        return failures;
    }
    // tools/gen: the board's inset runs from (36, 36) to 36 px short of its
    // right edge and 50 px short of its bottom edge.
    const TArea inset{36, 36, boardW - 36, boardH - 50};
    const TArea column{kVillageDialogTextX, kVillageDialogTextY, kVillageDialogTextX + kVillageDialogTextWidth,
                       inset.bottom};
    if (const int over = Outside(column, inset))
        misfit("the story board's text column " + Str(column) + " overflows its inset " + Str(inset) + " by " +
               std::to_string(over) + " px");
    // The portraits, board-relative, around the board resting in the middle
    // of the screen: clear of the text, the board, each other and the edges.
    TAuthor::Init();  // the slots of three speakers and more, as the start-up fills them
    const TArea boardArea{0, 0, boardW, boardH};
    const TArea screen{boardW / 2 - 400, boardH / 2 - 300, boardW / 2 + 400, boardH / 2 + 300};
    // The trophy pop-up a phrase of the board opens, at rest beside it: clear
    // of the board, its portraits and the screen's edges, with room for the
    // bounce (up to 4 px) of its slide and of the board's.
    constexpr int kBounce = 4;
    const std::string popupFile = fileOf("DIALOG_FRAME_04");
    int popupW = 0, popupH = 0;
    const bool popupShown = !popupFile.empty() && imageSize(popupFile, popupW, popupH);
    const int popupX = TTrophyWidget::SHOWN_X - (400 - boardW / 2), popupY = TTrophyWidget::TOP_Y - (300 - boardH / 2);
    const TArea popup{popupX - kBounce, popupY, popupX + popupW + kBounce, popupY + popupH};
    if (!popupShown) {
        misfit("the trophy pop-up: no picture DIALOG_FRAME_04");
    } else {
        const TArea bouncingBoard{-kBounce, 0, boardW + kBounce, boardH};
        if (Overlap(popup, bouncingBoard))
            misfit("the story board " + Str(boardArea) + " is covered by the trophy pop-up at " + Str(popup));
        if (const int over = Outside(popup, screen))
            misfit("the trophy pop-up " + Str(popup) + " runs off the screen by " + std::to_string(over) + " px");
    }
    for (int n = 1; n <= VILLAGE_DIALOG_PORTRAITS; ++n) {
        std::vector<TArea> placed;
        for (int k = 0; k < n; ++k) {
            int dx = 0, dy = 0;
            PortraitFrameOffset(n, k, dx, dy);
            const TArea portrait{dx, dy, dx + frameW, dy + frameH};
            const std::string which = "portrait " + std::to_string(k + 1) + " of " + std::to_string(n) + " at " +
                                      Str(portrait);
            if (Overlap(portrait, column))
                misfit("the story board's text column " + Str(column) + " is covered by " + which);
            if (Overlap(portrait, boardArea)) misfit("the story board " + Str(boardArea) + " is covered by " + which);
            if (popupShown && Overlap(portrait, popup)) misfit("the trophy pop-up " + Str(popup) + " covers " + which);
            if (const int over = Outside(portrait, screen))
                misfit("the story board's " + which + " runs off the screen by " + std::to_string(over) + " px");
            for (size_t j = 0; j < placed.size(); ++j)
                if (Overlap(portrait, placed[j]))
                    misfit("the story board's " + which + " covers portrait " + std::to_string(j + 1));
            placed.push_back(portrait);
        }
    }
    return failures;
}

namespace {

// Reads the text table at `path`; false (reported) when it does not open.
bool ReadTable(const std::string& path, TTextTable& table, const std::function<void(const std::string&)>& problem) {
    TTextStreamPtr in = TextFileReader::CreateStream(path, 1, 0);
    if (!in) {
        problem("text fit: the text table " + path + " does not open");
        return false;
    }
    ReadTextTable(*in, table, path);
    return true;
}

}  // namespace

std::vector<TFitText> NumberedTexts(const std::string& path, const std::vector<int>& ids,
                                    const std::function<void(const std::string&)>& problem) {
    std::vector<TFitText> out;
    TTextTable table;
    if (!ReadTable(path, table, problem)) return out;
    const std::string name = path.substr(path.find_last_of('/') + 1);
    for (int id : ids) {
        if (table[id].empty()) {
            problem("text fit: " + name + " has no text " + std::to_string(id));
            continue;
        }
        // "%s" stands for a player's name: measured at its widest, eight W's.
        std::string text = table[id];
        for (size_t at = text.find("%s"); at != std::string::npos; at = text.find("%s", at + 8))
            text.replace(at, 2, "WWWWWWWW");
        out.push_back({name + " " + std::to_string(id), text});
    }
    return out;
}

std::vector<TFitText> AlternateTexts(const std::string& path, bool odd,
                                     const std::function<void(const std::string&)>& problem) {
    std::vector<TFitText> out;
    TTextTable table;
    if (!ReadTable(path, table, problem)) return out;
    const std::string name = path.substr(path.find_last_of('/') + 1);
    for (int id = odd ? 1 : 2; id < table.Size(); id += 2)
        if (!table[id].empty()) out.push_back({name + " " + std::to_string(id), table[id]});
    return out;
}

std::vector<TFitText> ListTexts(const std::string& path, const std::function<void(const std::string&)>& problem) {
    std::vector<TFitText> out;
    TTextStreamPtr in = TextFileReader::CreateStream(path, 1, 0);
    if (!in) {
        problem("text fit: the list " + path + " does not open");
        return out;
    }
    const std::string name = path.substr(path.find_last_of('/') + 1);
    int line = 0;
    for (const std::string& text : ReadWordList(*in)) {
        ++line;
        if (!text.empty()) out.push_back({name + " line " + std::to_string(line), text});
    }
    return out;
}
