/*
 * Turns one script entry into a queue of phrases and plays them in order. NextPhrase drops the
 * shown phrase, takes the new head of the queue and makes a printer for it. Update first runs
 * StepSpeakerPause, which is handed NextPhrase as a callback, and otherwise fades the cloud in,
 * while Draw paints the cloud and the printer's text at the speaker's x. Once Death is set,
 * NextPhrase changes nothing more.
 */
#include "shell/dialogs/story_dialog.h"

#include "framework/core/graphics_state.h"
#include "framework/core/main_loop.h"
#include "framework/resources/res_manager.h"
#include "shell/shell_hooks.h"
#include "shell/text/dialog_script.h"
#include "shell/tutorial_pointer.h"

namespace {

const char kRedrice[] = "Redrice";
const char kEllo[] = "Ello";
const int kTextWidth = 220;
const int kSpeakerChangeDelay = 300;  // ms before the new speaker's first letter

void TutorialCreate(int x, int y, int circle) {
    gShellHooks.TutorialCreate(TUTORIAL_STORY, x, y, circle);
}

void TutorialHide() {
    gShellHooks.TutorialHide();
}

}  // namespace

std::shared_ptr<TDialog_> TDialog_::Create(int id, const TBMFontPtr& font, int redriceX, int elloX, int creaturesY) {
    auto d = std::make_shared<TDialog_>();
    const std::string& text = gDialogText[id - FIRST_DIALOG_ID];
    if (text.empty()) ReportLanguageFault("Story dialog " + std::to_string(id) + " is not in the dialog script");
    // Numbering restarts before the phrases are made, because NextPhrase matches fixed phrase ids
    // within a dialog.
    gPhraseCounter = 0;
    for (const TScriptPhrase& p : SplitPhrases(text, {kRedrice, kEllo}))
        d->Phrases.AddLast(TDialogPhrase::Create(p.text, p.speaker));
    d->img = ResImage("IMAGE_GUI_DIALOG_CLOUD");
    d->Font = font;
    d->RedriceX = redriceX;
    d->ElloX = elloX;
    d->CreaturesY = creaturesY;
    return d;
}

int TDialog_::NextPhrase() {
    if (Death) return 0;
    if (Phrase) {
        Phrases.Remove(Phrase);
        Phrase = nullptr;
        if (PhrasePrinter) PhrasePrinter->Death = 1;
        PhrasePrinter = nullptr;
        TutorialHide();
    }
    if (Phrases.IsEmpty()) {
        Death = gTime;
        TutorialHide();
        return 0;
    }
    Phrase = Phrases.First();
    Phrase->BirthTime = gTime;
    int delay = 0;
    // Author starts empty, so the first phrase also counts as a change of speaker: the cloud fades
    // in from 0 and typing waits 300 ms. At 0.03 per update with dt 1, full opacity takes 34
    // updates.
    if (Phrase->Author != Author) {
        alpha = 0;
        delay = kSpeakerChangeDelay;
    }
    Author = Phrase->Author;
    int x = Author == kEllo ? ElloX : RedriceX;
    PhrasePrinter = TDialogPrinter::Create(static_cast<float>(x), static_cast<float>(CreaturesY), Phrase, kTextWidth,
                                           0, Font, delay);

    // The first level's dialog and the first snow level's point at parts of
    // the screen while they explain them.
    const TRoundInfo round = gShellHooks.Round();
    // The phrase and its printer are already in place here, so leaving early skips just the
    // tutorial pointer.
    if (!round.playing || round.Round != 1) return 0;
    int n = Phrase->id;
    if (round.Stage == 1) {
        switch (n) {
        case 3: TutorialCreate(277, 80, 1); break;
        case 4: TutorialHide(); break;
        // In mode 1 this phrase is retired as soon as it is set up: the nested call marks its
        // printer dead and moves on, so Draw never shows it.
        case 5:
            // The Relaxed mode has no clock to point at.
            if (round.GameMode == 1) return NextPhrase();
            TutorialCreate(-10, 171, 1);
            break;
        case 6:
            TutorialHide();
            TutorialCreate(590, 350, 0);
            break;
        case 7:
            TutorialHide();
            TutorialCreate(270, 178, 0);
            break;
        case 8: TutorialHide(); break;
        default: break;
        }
    } else if (round.Stage == 17) {
        if (n == 6) TutorialCreate(275, 522, 1);
        if (n == 7) TutorialHide();
    }
    return 0;
}

int TDialog_::SkipPhrase() {
    if (!PhrasePrinter) return 0;
    // Each character's time is cut to a quarter and truncated, so 300 becomes 75 and 50 becomes
    // 12. A second skip of the same phrase shortens the times again, 75 to 18.
    for (auto it = PhrasePrinter->chars.FirstLink(); it; it = it->NextLink())
        it->Value()->time = static_cast<int>(static_cast<float>(it->Value()->time) * 0.25f);
    return 0;
}

int TDialog_::Update(float delta) {
    // A true result ends this update before the fade-in below, so the two do not both change alpha
    // in one update.
    if (StepSpeakerPause(Phrase, Phrases, Author, NextAuthor, alpha, alpha_speed, delta, [this] { NextPhrase(); }))
        return 0;
    if (alpha < 1)
        alpha += alpha_speed * delta;
    else
        alpha = 1;
    return 0;
}

int TDialog_::Draw() {
    if (!Phrase) return 0;
    PushGraphicsState();
    SetBMFont(Font);
    int x = Phrase->Author == kEllo ? ElloX : RedriceX;
    SetColor(255, 255, 255);
    SetAlpha(alpha);
    // The cloud starts 20 pixels left of and above the text's origin, which leaves a margin around
    // the first line.
    if (img) DrawImage(img, static_cast<float>(x - 20), static_cast<float>(CreaturesY - 20), 0);
    if (PhrasePrinter) PhrasePrinter->Draw();
    PopGraphicsState();
    return 0;
}

int TDialog_::Remove() {
    Phrases.Clear();
    if (PhrasePrinter) {
        PhrasePrinter->tags.Clear();
        PhrasePrinter->chars.Clear();
        // Out of the effects list at its next update instead of lingering there.
        PhrasePrinter->Death = 1;
        PhrasePrinter = nullptr;
    }
    // With no phrase, Draw returns before it touches the font or the image.
    Phrase = nullptr;
    return 0;
}
