// The opening comics: eleven pages of slowly moving pictures in a letterbox
// band, the heroes' speech typed in a strip below, and on page 9 a small
// physics scene the player clicks through. Skip hurries the speech and turns
// pages; Close ends the comics at once. At the end the village is shown.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "framework/text/bmfont.h"
#include "framework/widgets/button_widget.h"
#include "framework/widgets/widget.h"
#include "platform/graphics.h"
#include "platform/list.h"
#include "shell/text/typewriter.h"

class TComicsLevel;

// One picture layer of a page.
class TPageData {
public:
    TImagePtr Image;
    // A black layer: a dark rectangle over the page and nothing of the page
    // drawn above it. A layer whose picture is missing draws nothing instead.
    bool black = false;
    float x = 400, y = 300;
    float dx = 0, dy = 0;
    float scale = 1, scale_speed = 0.0003f;
    float alpha = 0, alpha_speed = 0.01f;
    float angle = 0, angle_speed = 0;
};
using TPageDataPtr = std::shared_ptr<TPageData>;

class TComicsPage {
public:
    std::vector<TPageDataPtr> Data;  // drawn in order; a new page holds one layer
    int id = 0;
    int state = 0;       // 0 still, 1 fading in, 2 shown, 3 fading out, 4 faded out
    int birth_time = 0;  // gTime of creation, then of becoming current
    int life_time = 10000;
    float width = 460, width_speed = 0;  // height of the letterbox band

    TComicsPage();
    int Update(float dt);
    int Draw() const;
};
using TComicsPagePtr = std::shared_ptr<TComicsPage>;

// The speaker phrases of a dialog text, each as the typewriter takes it:
// text outside a Redrice or Ello block is dropped.
std::vector<TDialogPhrasePtr> ComicsPhrases(const std::string& text);

// The speech of one page, timed on the platform clock.
class TComicsDialog : public TWidget {
public:
    int id = 0;
    TList<TDialogPhrase> Phrases;  // still to show, the current one included
    TDialogPhrasePtr Phrase;
    TDialogPrinterPtr PhrasePrinter;
    TBMFontPtr Font;
    int Death = 0;  // 1 once no phrase was left; the removal time once removed
    float alpha = 0, alpha_speed = 0.03f;
    int x = 0, y = 550;
    int birthtime = 0;  // platform ms: nothing updates or draws before it
    int state = 0;
    int skipped = 0;

    int Update(float dt) override;
    int Draw() override;
    int RemovedFromManager() override;
    virtual int NextPhrase();
    virtual int SkipPhrase();
    virtual int Remove();

    // Speech `id` of the dialog script, already in the widget manager.
    static std::shared_ptr<TComicsDialog> Create(int id, int delay, int state);

    // True while it has a phrase to show or showing.
    bool Speaks() const { return Phrase || !Phrases.IsEmpty(); }
    // The current phrase fully typed.
    bool Typed() const;
    // Only the last phrase is left.
    bool OnLast() const;

private:
    bool removed_ = false;
};
using TComicsDialogPtr = std::shared_ptr<TComicsDialog>;

class TComics : public TWidget {
public:
    enum { ButtonSkip_ID = 1, ButtonClose_ID = 2 };

    std::vector<TComicsPagePtr> List;
    int id = 0;
    int showing = 0;
    int hiding = 0;
    TComicsPagePtr CurrentPage, PrevPage;
    TComicsDialogPtr Dialog;
    TButtonWidgetPtr ButtonSkip, ButtonClose;
    std::unique_ptr<TComicsLevel> Level;

    TComics();
    ~TComics() override;

    int Update(float dt) override;
    int Draw() override;
    int SetPosition(int x, int y) override;
    int DePress(int id) override;
    int AddedToManager() override;
    int RemovedFromManager() override;
    virtual int ShowLevel();
    virtual int Close();
    // Takes the comics off the stage and lets their pictures go; false when
    // they were already.
    bool Finish();
    virtual int StartShow();
    virtual int StartHiding();

    // Loads the comics' pictures and builds sequence id; not yet added.
    static std::shared_ptr<TComics> Create(int id);

private:
    void TurnPage();
    void BecomeCurrent(const TComicsPagePtr& page);
    bool PageDone(const TComicsPage& page) const;
    bool closed_ = false;
};
using TComicsPtr = std::shared_ptr<TComics>;

// Plays comics sequence id (1, the opening, is the only one) and shows the
// village at its end; any other id goes straight to the village.
int ShowComics(int id);

// The dialog number of page `page` of sequence `id`.
int ComicsDialogId(int id, int page);
