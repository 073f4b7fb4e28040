/*
 * Turns a phrase with mark-up into characters that each have a place and a time to appear, then
 * reveals and draws them. TDialogPrinter::Create does the whole layout in stages whose order
 * matters: put in the name and line breaks, take out the tags, measure, wrap, number the
 * positions, and place the characters through AddChar. Afterwards Update reveals characters as
 * gTime passes their times, and Draw finds the colour of each from the spans by its position. The
 * portrait places and the fade between speakers are handled here too.
 */
#include "shell/shell_hooks.h"
#include "shell/text/typewriter.h"

#include <algorithm>
#include <vector>

#include "framework/core/main_loop.h"
#include "platform/graphics.h"
#include "platform/text_stream.h"
#include "shell/audio/sound_manager.h"

int gPhraseCounter = 0;
int gAuthorSlots[6][2] = {};

namespace {

const int kLineBreak = 13;
const int kCharStep = 40;    // ms between two characters
const int kPauseTime = 800;  // ms a pause adds
const int kPhraseTimePerChar = 70;
const int kPhraseTimeBase = 1000;
// The longest tag, "</Yellow>", is nine characters.
const size_t kLongestTag = 9;

// Indexed by the DIALOG_TAG_ values, so the order must match the enum. Entry 0 is never compared,
// since the search in TagAt starts at blue.
const char* const kTagNames[] = {"", "Blue", "Red", "Yellow", "Black", "White", "Sky", "Brown", "Green", "Pause"};

std::string Utf8Of(int cp) {
    std::string s;
    AppendUtf8(s, cp);
    return s;
}

std::string CurrentPlayerName() {
    return gShellHooks.PlayerName();
}

// The phrase with the player's name and line breaks put in, and a closing
// space. The name's characters are marked literal: mark-up in a name is
// printed as it stands.
void ExpandPhrase(const std::string& content, const std::string& name, std::vector<int>& text,
                  std::vector<char>& literal) {
    static const std::vector<int> kName = Utf8ToCodePoints("<Name>");
    std::vector<int> src = Utf8ToCodePoints(content);
    std::vector<int> nameChars = Utf8ToCodePoints(name);
    for (size_t i = 0; i < src.size();) {
        if (src[i] == '<' && src.size() - i >= kName.size() && std::equal(kName.begin(), kName.end(), src.begin() + i)) {
            text.insert(text.end(), nameChars.begin(), nameChars.end());
            literal.insert(literal.end(), nameChars.size(), 1);
            i += kName.size();
        } else if (src[i] == '\\' && i + 1 < src.size() && src[i + 1] == 'n') {
            text.push_back(kLineBreak);
            literal.push_back(0);
            i += 2;
        } else {
            text.push_back(src[i]);
            literal.push_back(0);
            ++i;
        }
    }
    // Ends the last word as a space ends the others, and keeps the text from being empty when the
    // phrase is.
    text.push_back(' ');
    literal.push_back(0);
}

// The tag kind written at text[i] ("<Red>" gives DIALOG_TAG_RED, "</Red>"
// minus it), with the index of its ">" in end; 0 when no tag starts there.
int TagAt(const std::vector<int>& text, const std::vector<char>& literal, size_t i, size_t& end) {
    if (literal[i] || text[i] != '<') return 0;
    // For "</Yellow>" at i the ">" stands at i + 8, just inside this limit; a "<" with no ">"
    // within reach is plain text.
    size_t limit = std::min(text.size(), i + kLongestTag);
    size_t j = i + 1;
    while (j < limit && text[j] != '>' && !literal[j]) ++j;
    if (j >= limit || literal[j] || text[j] != '>') return 0;
    bool closing = j > i + 1 && text[i + 1] == '/';
    std::string name;
    for (size_t k = i + 1 + (closing ? 1 : 0); k < j; ++k) AppendUtf8(name, text[k]);
    for (int mode = DIALOG_TAG_BLUE; mode <= DIALOG_TAG_PAUSE; ++mode) {
        if (name == kTagNames[mode]) {
            end = j;
            // "</Pause>" gives -9, which never equals an open colour, so Create prints it as text.
            return closing ? -mode : mode;
        }
    }
    return 0;
}

// A span or pause found while removing the tags, by character index.
struct TFoundTag {
    int mode;
    size_t first, after;
};

}  // namespace

std::shared_ptr<TDialogPhrase> TDialogPhrase::Create(const std::string& content, const std::string& author) {
    auto p = std::make_shared<TDialogPhrase>();
    p->id = ++gPhraseCounter;
    p->Content = content;
    p->Author = author;
    // Mark-up is counted here as well: content of 20 characters gives 70 * 20 + 1000 = 2400 ms.
    p->Time = kPhraseTimePerChar * static_cast<int>(Utf8ToCodePoints(content).size()) + kPhraseTimeBase;
    return p;
}

std::shared_ptr<TDialogChar> TDialogChar::Create(const std::string& ch, int x, int y, int id, int time) {
    auto c = std::make_shared<TDialogChar>();
    c->Char = ch;
    c->x = x;
    c->y = y;
    c->id = id;
    c->time = time;
    c->birthtime = gTime;
    return c;
}

int TDialogChar::Update(float) {
    // Does not look at visible: the printer skips characters already shown, otherwise every
    // further update would play the click again.
    if (gTime > birthtime + time) {
        visible = 1;
        PlaySound("SOUND_DIALOG_PRINT", 0, 0);
    }
    return 0;
}

int TDialogChar::Draw() {
    BMDrawText(Char, static_cast<float>(x), static_cast<float>(y));
    return 0;
}

std::shared_ptr<TDialogTag> TDialogTag::Create(int mode, int pos_in, int pos_out) {
    auto t = std::make_shared<TDialogTag>();
    t->mode = mode;
    t->pos_in = pos_in;
    t->pos_out = pos_out;
    return t;
}

void DialogTagColor(int mode, int& r, int& g, int& b) {
    static const int kColors[9][3] = {{20, 20, 20}, {0, 0, 200},    {200, 0, 0},  {255, 150, 0}, {0, 0, 0},
                                      {255, 255, 255}, {80, 200, 255}, {94, 65, 17}, {0, 158, 60}};
    int m = mode >= DIALOG_TAG_BLUE && mode <= DIALOG_TAG_GREEN ? mode : 0;
    r = kColors[m][0];
    g = kColors[m][1];
    b = kColors[m][2];
}

TDialogPrinter::TDialogPrinter() {
    Drawable = 0;
    Over = 1;
}

int TDialogPrinter::Update(float delta) {
    bool waiting = false;
    for (auto it = chars.FirstLink(); it; it = it->NextLink()) {
        const TDialogCharPtr& c = it->Value();
        if (c->visible) continue;
        // Set before the character's own update, so done becomes 1 on the update after the one
        // that showed the last character. A printer without characters is done at its first
        // update.
        waiting = true;
        c->Update(delta);
    }
    done = waiting ? 0 : 1;
    return 0;
}

int TDialogPrinter::Draw() {
    for (auto it = chars.FirstLink(); it; it = it->NextLink()) {
        const TDialogCharPtr& c = it->Value();
        mode = 0;
        for (auto t = tags.FirstLink(); t; t = t->NextLink()) {
            const TDialogTagPtr& tag = t->Value();
            // The end is exclusive: a span from 2 to 4 colours positions 2 and 3.
            if (tag->mode != DIALOG_TAG_PAUSE && c->id >= tag->pos_in && c->id < tag->pos_out) {
                mode = tag->mode;
                break;
            }
        }
        int r, g, b;
        DialogTagColor(mode, r, g, b);
        SetColor(r, g, b);
        if (c->visible) c->Draw();
    }
    return 0;
}

int TDialogPrinter::AddChar(const std::string& ch, int x, int y, int id) {
    // Raised before the character is made: with no delay the first shows after 40 ms, the second
    // after 80, and a third with a pause before it after 80 + 40 + 800 = 920.
    time += kCharStep;
    for (auto t = tags.FirstLink(); t; t = t->NextLink()) {
        if (t->Value()->mode == DIALOG_TAG_PAUSE && t->Value()->pos_in == id) {
            time += kPauseTime;
            tags.RemoveLink(t);
            // Leaves the loop at once, since the link it would step from has just been removed.
            break;
        }
    }
    chars.AddLast(TDialogChar::Create(ch, x, y, id, time));
    return 0;
}

TDialogPrinterPtr TDialogPrinter::Create(float x, float y, const TDialogPhrasePtr& phrase, int width, int centred,
                                         const TBMFontPtr& font, int delay) {
    auto printer = std::make_shared<TDialogPrinter>();
    printer->time = delay;

    std::vector<int> text;
    std::vector<char> literal;
    ExpandPhrase(phrase ? phrase->Content : std::string(), CurrentPlayerName(), text, literal);
    // Moves x from the left edge of the wrapping width to its middle: x 100 with width 300 becomes
    // 250.
    if (centred) x += static_cast<float>(width / 2);
    SetBMFont(font);

    // Take the tags out, remembering where each span and pause stands among
    // the characters that stay.
    std::vector<int> out;
    out.reserve(text.size());
    // Holds indexes into out. "a<Red>bc</Red>d" leaves "abcd" and a red entry with first 1 and
    // after 3, which later becomes the positions 2 to 4 and so colours b and c.
    std::vector<TFoundTag> found;
    int pauses = 0;
    int open = 0;
    size_t openFirst = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        size_t end = i;
        int tag = TagAt(text, literal, i, end);
        if (tag == DIALOG_TAG_PAUSE) {
            found.push_back({DIALOG_TAG_PAUSE, out.size(), out.size()});
            ++pauses;
            i = end;
            continue;
        }
        if (tag > 0 && open == 0) {
            open = tag;
            openFirst = out.size();
            i = end;
            continue;
        }
        if (tag < 0 && -tag == open) {
            found.push_back({open, openFirst, out.size()});
            open = 0;
            i = end;
            continue;
        }
        // Tags that do not fit the open span also land here and are printed character by
        // character. A colour that is never closed loses its opening tag but colours nothing.
        out.push_back(text[i]);
    }

    if (phrase) {
        // "Hi<Pause> you" prints as 7 characters with the closing space, so 490 + 1000 + 800 =
        // 2290 ms. Content is replaced before wrapping and keeps its spaces, but its tags are
        // gone: a second printer made from the same phrase would have no spans or pauses from
        // them.
        phrase->Time = kPhraseTimePerChar * static_cast<int>(out.size()) + kPhraseTimeBase + kPauseTime * pauses;
        std::string printed;
        for (int cp : out) AppendUtf8(printed, cp);
        phrase->Content = printed;
    }

    // Each character measured alone.
    std::vector<int> widths(out.size());
    for (size_t i = 0; i < out.size(); ++i) widths[i] = font ? font->StringWidth(Utf8Of(out[i])) : 0;

    // Wrap word by word: a word runs up to and including its space; when it
    // no longer fits, the space before it becomes a line break.
    size_t n = out.size();
    int w = 0;
    bool lineHoldsWord = false;
    for (size_t start = 0; start < n;) {
        size_t end = start;
        while (end + 1 < n && out[end] != ' ') ++end;
        size_t next = end + 1;
        bool broken = false;
        for (size_t j = start; j <= end;) {
            if (out[j] == kLineBreak) {
                w = 0;
                lineHoldsWord = false;
                next = j + 1;
                broken = true;
                break;
            }
            if (out[j] >= 32) w += widths[j];
            if (w + widths[j] >= width && lineHoldsWord) {
                // A finished word stands before this one, so start - 1 is its closing space.
                // Swapping one character for another keeps the indexes in found and widths valid.
                // The word is then measured again from its start; with lineHoldsWord now false it
                // cannot break twice, and a word wider than the line simply runs over.
                out[start - 1] = kLineBreak;
                w = 0;
                lineHoldsWord = false;
                j = start;
                continue;
            }
            ++j;
        }
        // Without a font all widths are 0, so no line counts as holding a word and nothing is
        // wrapped.
        if (!broken) lineHoldsWord = w > 0;
        start = next;
    }

    // Positions count every character but line breaks; a tag's position is
    // that of the next character at or after where it stood.
    std::vector<int> position(n + 1);
    int counted = 0;
    for (size_t i = 0; i < n; ++i) {
        position[i] = counted + 1;
        if (out[i] != kLineBreak) ++counted;
    }
    position[n] = counted + 1;
    // Must come before the AddChar calls, which look for pauses in this list.
    for (const TFoundTag& f : found) printer->tags.AddLast(TDialogTag::Create(f.mode, position[f.first], position[f.after]));

    // Lay the characters out line by line.
    int lineHeight = font ? font->Height : 0;
    float px = x, py = y;
    for (size_t lineStart = 0; lineStart <= n;) {
        size_t lineEnd = lineStart;
        while (lineEnd < n && out[lineEnd] != kLineBreak) ++lineEnd;
        if (centred) {
            int sum = 0;
            for (size_t k = lineStart; k < lineEnd; ++k)
                if (out[k] >= 32) sum += widths[k];
            px = x - static_cast<float>(sum) / 2.0f;
        }
        for (size_t k = lineStart; k < lineEnd; ++k) {
            if (out[k] < 32) continue;
            printer->AddChar(Utf8Of(out[k]), static_cast<int>(px), static_cast<int>(py), position[k]);
            px += static_cast<float>(widths[k]);
        }
        py += static_cast<float>(lineHeight);
        px = x;
        lineStart = lineEnd + 1;
    }

    return AddVisual(printer);
}

TDialogPrinterPtr TDialogPrinter::Create(float x, float y, const TDialogPhrasePtr& phrase, int width, int centred,
                                         int, const TBMFontPtr& font, int delay) {
    return Create(x, y, phrase, width, centred, font, delay);
}

int TAuthor::Init() {
    // Portrait frames (140 px) beside a story board of 210 px, 6 px apart
    // and clear of it: a column of three on its left, the rest in a row
    // above it, so no frame covers another, the board or its text.
    static const int kSlots[6][2] = {{-146, -111}, {-146, 35}, {-146, 181}, {0, -146}, {146, -146}, {292, -146}};
    // In the column 140 px of frame and 6 px of gap take y from -111 to 35 and then 181; its right
    // edge, -146 + 140 = -6, stays 6 px off the board.
    for (int i = 0; i < 6; ++i) {
        gAuthorSlots[i][0] = kSlots[i][0];
        gAuthorSlots[i][1] = kSlots[i][1];
    }
    return 0;
}

std::shared_ptr<TAuthor> TAuthor::Create(const std::string& name) {
    auto a = std::make_shared<TAuthor>();
    a->name = name;
    return a;
}

// Zeroes the portrait places too, so TAuthor::Init has to run again before they are used.
void ResetTypewriter() {
    gPhraseCounter = 0;
    for (auto& slot : gAuthorSlots) slot[0] = slot[1] = 0;
}

bool StepSpeakerPause(const TDialogPhrasePtr& phrase, const TList<TDialogPhrase>& phrases, const std::string& author,
                      std::string& nextAuthor, float& alpha, float alphaSpeed, float dt,
                      const std::function<void()>& next) {
    if (!phrase || !(gTime > phrase->BirthTime + phrase->Time)) return false;
    auto second = phrases.FirstLink() ? phrases.FirstLink()->NextLink() : nullptr;
    nextAuthor = second ? second->Value()->Author : std::string();
    if (nextAuthor != author) {
        if (alpha > 0) {
            // The frame that brings alpha to 0 or below does not call next; the following one
            // does. With steps of 0.04, alpha 0.1 goes to 0.06, 0.02 and -0.02, and the fourth
            // frame sets it to 0 and moves on.
            alpha -= alphaSpeed * dt;
        } else {
            alpha = 0;
            next();
        }
    } else {
        next();
        // Set after next, so alpha ends at 1 whatever the callback does to it. The phrase, list
        // and author are references the callback may change, and none of them is read after it.
        alpha = 1;
    }
    return true;
}
