#include "text_fit.h"

#include <algorithm>

#include "framework/text/bmfont.h"
#include "shell/text/dialog_script.h"
#include "shell/text/typewriter.h"
#include "shell/visuals/visuals.h"

// The bubble picture is 260 x 176 with its body 148 px high; the dialog
// prints 20 px in from its corner and 220 px wide (story_dialog.cpp).
const TTextBox kStoryBubble = {"story bubble", "FONT_COMIC", 220, 220, 122};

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
    TTextStreamPtr in = TextFileReader::CreateStream(scriptPath, 1, 0);
    if (!in) {
        problem("text fit: the dialog script " + scriptPath + " does not open");
        return 1;
    }
    TTextTable script;
    ReadDialogScript(*in, script);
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
