/*
 * Builds the eleven opening pages, plays them in turn and hands the screen to the village.
 * ShowComics creates the comics widget, adds it and starts the veil; after that Update steps the
 * music, the visuals, the scene of page 9 and the pages, and TurnPage moves on once the current
 * page reaches state 3. Pages are timed on gTime but the speech on the platform's milliseconds, so
 * stamps of the two must not be mixed. The end comes through StartHiding, which fades first, or
 * Close, which does not; both rely on Finish, which acts once.
 */
#include "frontend/comics/comics.h"

#include <algorithm>

#include "framework/core/graphics_state.h"
#include "framework/core/main_loop.h"
#include "framework/core/mouse.h"
#include "framework/effects/anim_image.h"
#include "framework/resources/res_manager.h"
#include "framework/text/log.h"
#include "framework/widgets/screen_director.h"
#include "framework/widgets/widget_manager.h"
#include "frontend/comics/comics_level.h"
#include "platform/clock.h"
#include "shell/app/resource_binding.h"
#include "shell/audio/sound_manager.h"
#include "shell/text/dialog_script.h"
#include "shell/village_type.h"
#include "shell/visuals/visuals.h"
#include "village/screen/village_screen.h"

namespace {

const char kScope[] = "Comics";
constexpr float kBandMin = 460, kBandMax = 600;
constexpr int kSpeechDelay = 500;
constexpr int kPages = 11;

int Millis() { return static_cast<int>(CurrentMillis()); }

void ComicsLog(const std::string& text) { LogWrite(text, LOG_WARNING, "comics"); }

TPageDataPtr Layer(const char* picture) {
    auto d = std::make_shared<TPageData>();
    if (picture) d->Image = ResImage(picture);
    else d->black = true;
    return d;
}

// The layers of one page of the opening, first layer first; null: black.
TComicsPagePtr OpeningPage(int n) {
    // Indexed by page number from 1, so slot 0 is a filler. The null entries at 5 and 8 give black
    // pages, and page 10 uses the same backdrop as the scene of page 9, so the picture carries
    // over.
    static const char* const kFirst[kPages + 1] = {nullptr,
                                                   "IMAGE_COMICS_INTRO_01",
                                                   "IMAGE_COMICS_INTRO_02",
                                                   "IMAGE_COMICS_INTRO_03",
                                                   "IMAGE_COMICS_INTRO_04",
                                                   nullptr,
                                                   "IMAGE_COMICS_INTRO_06",
                                                   "IMAGE_COMICS_INTRO_07",
                                                   nullptr,
                                                   "IMAGE_COMICS_INTRO_09",
                                                   "IMAGE_COMICS_INTRO_09_BACK",
                                                   "IMAGE_COMICS_INTRO_11"};
    auto page = std::make_shared<TComicsPage>();
    page->id = n;
    page->Data[0] = Layer(kFirst[n]);
    if (n == 5 || n == 6) page->life_time = 7000;
    if (n == 10 || n == 11) page->life_time = 6000;
    if (n == 3) {
        TPageDataPtr planet = Layer("IMAGE_COMICS_INTRO_PLANET");
        planet->angle_speed = -0.04f;
        page->Data.push_back(planet);
    }
    if (n == 10) {
        page->Data[0]->scale_speed = 0;
        TPageDataPtr orbics = Layer("IMAGE_COMICS_ORBICS");
        orbics->x = 370;
        orbics->y = 380;
        orbics->scale = 0.7f;
        orbics->dy = -0.05f;
        orbics->scale_speed = 0.0005f;
        page->Data.push_back(orbics);
        TPageDataPtr particles = Layer("IMAGE_COMICS_PARTICLES");
        particles->x = 370;
        particles->y = 370;
        particles->scale = 0.7f;
        particles->scale_speed = 0.0012f;
        particles->angle_speed = -0.02f;
        page->Data.push_back(particles);
    }
    return page;
}

TButtonWidgetPtr FaceButton(int x, int y, int id, const char* anim, const TWidgetPtr& listener) {
    TButtonWidgetPtr b = CreateButton(x, y, nullptr, "", id, listener, 0, 0);
    b->SetAnim(TAnimImage::Load2(anim, -1));
    if (gWidgetManager) gWidgetManager->AddWidget(b);
    return b;
}

// The village the comics lead into, loaded; false, with a log line, when
// there is none.
bool LoadVillage() {
    if (!gVillage) {
        ComicsLog("the comics have ended but there is no village to show");
        return false;
    }
    gVillage->Load(VILLAGE_DESERT);
    return true;
}

void ShowVillage() {
    if (LoadVillage()) RequestScreen(kScreenVillage, kScreenNone);
}

}  // namespace

// Page 9 of sequence 1 has speech (1 + 2) * 1000 + 9 = 3009.
int ComicsDialogId(int id, int page) { return (id + 2) * 1000 + page; }

// ---- A page.

TComicsPage::TComicsPage() : birth_time(gTime) { Data.push_back(std::make_shared<TPageData>()); }

int TComicsPage::Update(float dt) {
    if (state != 0) {
        width += width_speed * dt;
        if (width < kBandMin) width = kBandMin;
        if (width > kBandMax) width = kBandMax;
        for (const TPageDataPtr& d : Data) {
            d->x += d->dx * dt;
            d->y += d->dy * dt;
            d->scale += d->scale_speed * dt;
            d->angle += d->angle_speed * dt;
            if (d->angle > 360) d->angle -= 360;
            if (d->angle < 0) d->angle += 360;
        }
    }
    for (const TPageDataPtr& d : Data) {
        // The state belongs to the page, not to a layer: the first layer to reach 1 ends the
        // fading in, and the layers after it in Data stay at the alpha they had.
        if (state == 1) {
            d->alpha += d->alpha_speed * dt;
            if (d->alpha >= 1) {
                d->alpha = 1;
                state = 2;
            }
        } else if (state == 3) {
            d->alpha -= d->alpha_speed * dt;
            if (d->alpha <= 0) {
                d->alpha = 0;
                state = 4;
            }
        }
    }
    return 0;
}

int TComicsPage::Draw() const {
    for (const TPageDataPtr& d : Data) {
        SetAlpha(d->alpha);
        SetScale(d->scale, d->scale);
        if (d->Image) {
            SetRotation(d->angle);
            DrawImage(d->Image, d->x, d->y);
            SetRotation(0);
        } else if (d->black) {
            SetColor(0, 0, 0);
            DrawRect(0, 0, 800, 600);
            SetColor(255, 255, 255);
            break;
        }
    }
    return 0;
}

// ---- The speech.

std::vector<TDialogPhrasePtr> ComicsPhrases(const std::string& text) {
    gPhraseCounter = 0;
    std::vector<TDialogPhrasePtr> out;
    for (const TScriptPhrase& p : SplitPhrases(text, {"Redrice", "Ello"}))
        out.push_back(TDialogPhrase::Create(p.text, p.speaker));
    return out;
}

// The id serves as an index once FIRST_DIALOG_ID is taken off, so it must lie within the script's
// range. An empty text is logged and still yields a dialog; its first update after the delay finds
// no phrase and removes it.
std::shared_ptr<TComicsDialog> TComicsDialog::Create(int id, int delay, int state) {
    auto d = std::make_shared<TComicsDialog>();
    d->id = id;
    const std::string& text = gDialogText[id - FIRST_DIALOG_ID];
    if (text.empty()) ComicsLog("comics speech " + std::to_string(id) + " is not in the dialog script");
    for (const TDialogPhrasePtr& p : ComicsPhrases(text)) d->Phrases.AddLast(p);
    d->birthtime = Millis() + delay;
    d->Font = gResManager ? gResManager->GetBMFont("FONT_COMICS") : nullptr;
    d->state = state;
    if (gWidgetManager) gWidgetManager->AddWidget(d);
    d->Resize(0, 0, 800, 600);
    return d;
}

bool TComicsDialog::Typed() const {
    if (!PhrasePrinter) return false;
    for (auto it = PhrasePrinter->chars.FirstLink(); it; it = it->NextLink())
        if (!it->Value()->visible) return false;
    return true;
}

// The phrase on show stays in Phrases until NextPhrase drops it, so the last one is the sole entry
// and equals Phrase. A true result thus also means that Phrase is set, which PageDone relies on.
bool TComicsDialog::OnLast() const {
    auto first = Phrases.FirstLink();
    return Phrase && first && first->Value() == Phrase && !first->NextLink();
}

// The last phrase is not dropped but stays until the dialog is removed. With phrases A and B, the
// first call shows A, the second removes A and shows B, and a third changes nothing. Death becomes
// 1 when there is no phrase to take, and Update then removes the dialog.
int TComicsDialog::NextPhrase() {
    if (Death) return 0;
    if (OnLast()) return 0;
    if (Phrase) {
        Phrases.Remove(Phrase);
        Phrase = nullptr;
        if (PhrasePrinter) PhrasePrinter->Death = 1;
        PhrasePrinter = nullptr;
    }
    if (Phrases.IsEmpty()) {
        Death = 1;
        return 0;
    }
    skipped = 0;
    Phrase = Phrases.First();
    Phrase->BirthTime = Millis();
    PhrasePrinter = TDialogPrinter::Create(static_cast<float>(x + 10), static_cast<float>(y), Phrase, 780, 1, Font, 0);
    return 0;
}

// Cuts the time of the phrase's characters to a quarter, 400 becoming 100. The skipped flag allows
// this once per phrase, as repeated presses would otherwise quarter the times again; NextPhrase
// clears it.
int TComicsDialog::SkipPhrase() {
    if (!PhrasePrinter || skipped) return 0;
    for (auto it = PhrasePrinter->chars.FirstLink(); it; it = it->NextLink())
        it->Value()->time = static_cast<int>(static_cast<float>(it->Value()->time) * 0.25f);
    skipped = 1;
    return 0;
}

int TComicsDialog::Update(float dt) {
    if (removed_ || Millis() < birthtime) return 0;
    if (gMouse) gMouse->Show();
    // Past its time the phrase gives way to the next and the text is held opaque. On the last
    // phrase this branch runs in every further update, with NextPhrase leaving the phrase in
    // place.
    if (Phrase && Millis() > Phrase->BirthTime + Phrase->Time) {
        NextPhrase();
        alpha = 1;
    } else {
        alpha = std::min(alpha + alpha_speed * dt, 1.0f);
    }
    if (!Phrase) NextPhrase();
    if (Death) Remove();
    return 0;
}

int TComicsDialog::Draw() {
    if (removed_ || Millis() < birthtime || !Phrase || !PhrasePrinter) return 0;
    PushGraphicsState();
    SetBMFont(Font);
    SetColor(255, 255, 255);
    SetAlpha(alpha);
    PhrasePrinter->Draw();
    PopGraphicsState();
    return 0;
}

// The flag is raised before the manager is told, so a call that comes back from the removal
// returns at once. A shared_ptr must own the dialog for shared_from_this to work.
int TComicsDialog::Remove() {
    if (removed_) return 0;
    removed_ = true;
    Death = Millis();
    if (gWidgetManager) gWidgetManager->RemoveWidget(shared_from_this());
    return 0;
}

int TComicsDialog::RemovedFromManager() {
    TWidget::RemovedFromManager();
    if (PhrasePrinter) PhrasePrinter->Death = 1;
    PhrasePrinter = nullptr;
    return 0;
}

// ---- The comics.

TComics::TComics() = default;
TComics::~TComics() = default;

// The scope is loaded before the pages ask for their pictures, and Finish unloads it. Page 1 is
// started here rather than by TurnPage, so it keeps the birth_time of its construction and is
// given its slow shrinking here. An id other than 1 leaves the list empty, with no page and no
// dialog.
std::shared_ptr<TComics> TComics::Create(int id) {
    if (gResManager) {
        gResManager->DrawLoading = DrawLoadingScreen;
        gResManager->ResetLoadingPanel();
        gResManager->LoadingPanelAddScope(kScope);
        gResManager->LoadScope(kScope);
        gResManager->DrawLoading = nullptr;
    }
    auto c = std::make_shared<TComics>();
    c->id = id;
    if (id == 1)
        for (int n = 1; n <= kPages; ++n) c->List.push_back(OpeningPage(n));
    if (!c->List.empty()) {
        c->CurrentPage = c->List.front();
        c->CurrentPage->state = 1;
        c->CurrentPage->Data[0]->scale = 1;
        c->CurrentPage->Data[0]->scale_speed = -0.00025f;
        c->Dialog = TComicsDialog::Create(ComicsDialogId(id, 1), kSpeechDelay, 0);
    }
    return c;
}

int TComics::AddedToManager() {
    TWidgetPtr self = shared_from_this();
    ButtonSkip = FaceButton(700, 550, ButtonSkip_ID, "DIALOG_BT_SKIP", self);
    ButtonClose = FaceButton(750, 550, ButtonClose_ID, "DIALOG_BT_CLOSE", self);
    return 0;
}

int TComics::RemovedFromManager() {
    TWidget::RemovedFromManager();
    List.clear();
    return 0;
}

// Takes the buttons along, to offsets other than those AddedToManager used: at (0, 0) Skip ends at
// (728, 555) and Close at (760, 555).
int TComics::SetPosition(int px, int py) {
    TWidget::SetPosition(px, py);
    if (ButtonSkip) ButtonSkip->SetPosition(px + 728, py + 555);
    if (ButtonClose) ButtonClose->SetPosition(px + 760, py + 555);
    return 0;
}

int TComics::ShowLevel() {
    Level = TComicsLevel::Create();
    return 0;
}

int TComics::StartShow() {
    if (gFade) gFade->InitOut(1, -0.02f, 1);
    showing = 1;
    return 0;
}

int TComics::StartHiding() {
    if (Dialog) Dialog->Remove();
    if (gWidgetManager) {
        if (ButtonClose) gWidgetManager->RemoveWidget(ButtonClose);
        if (ButtonSkip) gWidgetManager->RemoveWidget(ButtonSkip);
    }
    // The director fades; the comics act on black in their own update, right
    // after stepping the veil, so the page's mini-level stops in that update.
    std::weak_ptr<TWidget> self = weak_from_this();
    // The weak reference keeps a pending request from holding the comics alive. Finish returns
    // false when Close has already ended them, and the village is then not loaded a second time.
    RequestScreen(kScreenVillage, kScreenNone, {0.04f, TScreenPhase::kAskersUpdate}, [self] {
        auto comics = std::dynamic_pointer_cast<TComics>(self.lock());
        if (comics && comics->Finish()) LoadVillage();
    });
    hiding = 1;
    return 0;
}

// The flag goes up first, so a nested or later call returns false. The local self keeps the comics
// alive while the manager lets go of them, and the scope is unloaded after the scene is torn down.
bool TComics::Finish() {
    if (closed_) return false;
    closed_ = true;
    TWidgetPtr self = shared_from_this();
    if (gWidgetManager) gWidgetManager->RemoveWidget(self);
    if (Level) {
        Level->Clear();
        Level = nullptr;
    }
    if (gResManager) gResManager->UnLoadScope(kScope);
    return true;
}

int TComics::Close() {
    if (Finish()) ShowVillage();
    return 0;
}

void TComics::BecomeCurrent(const TComicsPagePtr& page) {
    const TPageDataPtr& first = page->Data[0];
    switch (page->id) {
        case 2: first->scale_speed = 0.00015f; break;
        case 4: first->scale_speed = 0.0002f; break;
        case 5: page->life_time = 7000; break;
        case 6:
            first->scale_speed = 0.0003f;
            page->life_time = 7000;
            break;
        case 7: first->scale_speed = 0.0002f; break;
        case 8: first->scale_speed = 0; break;
        // The buttons are hidden for the length of the scene. Meanwhile Update steps the level
        // instead of the pages, so this page waits at alpha 0 and its life_time plays no part.
        case 9:
            if (ButtonSkip) ButtonSkip->SetHided(1);
            if (ButtonClose) ButtonClose->SetHided(1);
            ShowLevel();
            StopMusic();
            first->scale_speed = 0;
            first->alpha_speed = 0.004f;
            break;
        // The band starts at the height of the scene's open band, 600, and shrinks by 2 per unit
        // of dt, reaching the lower limit of 460 after 70 units.
        case 10:
            if (ButtonSkip) ButtonSkip->SetHided(0);
            if (ButtonClose) ButtonClose->SetHided(0);
            first->scale_speed = 0;
            page->width = 600;
            page->width_speed = -2;
            break;
        case 11:
            first->y = 230;
            first->scale = 1;
            first->scale_speed = 0.0003f;
            first->dy = 0.07f;
            page->life_time = 6000;
            break;
        default: break;
    }
}

// Both the life_time and the speech must be over: a page begun at 20000 with 7000 to live is not
// done before 27001. A speech still in its starting delay has phrases but no current one, so
// OnLast holds the page. The order of the tests matters, because p may be null and is read only
// after OnLast was true.
bool TComics::PageDone(const TComicsPage& page) const {
    if (gTime <= page.birth_time + page.life_time) return false;
    // A speech without a single phrase would hold its page for ever.
    if (!Dialog || !Dialog->Speaks()) return true;
    const TDialogPhrasePtr& p = Dialog->Phrase;
    return Dialog->OnLast() && Dialog->Typed() && Millis() > p->BirthTime + p->Time;
}

void TComics::TurnPage() {
    PrevPage = CurrentPage;
    auto at = std::find(List.begin(), List.end(), CurrentPage);
    if (at == List.end() || at + 1 == List.end()) {
        StartHiding();
        PrevPage = nullptr;
        return;
    }
    // The old page is frozen rather than faded out: as PrevPage it lies at its present alpha under
    // the page fading in.
    CurrentPage->state = 0;
    CurrentPage = *(at + 1);
    CurrentPage->birth_time = gTime;
    CurrentPage->state = 1;
    BecomeCurrent(CurrentPage);
    if (Dialog) Dialog->Remove();
    Dialog = TComicsDialog::Create(ComicsDialogId(id, CurrentPage->id), kSpeechDelay, 0);
}

int TComics::Update(float dt) {
    UpdateMusic(dt);
    TVisuals::UpdateVisuals(dt);
    // The veil is stepped here when the visuals list does not hold it, so that it moves in either
    // case but not twice in one update.
    if (gFade && !gVisualsList.Contains(gFade)) gFade->Update(dt);
    // At black the update ends before the level and the pages are touched, since Finish gives them
    // up.
    if (hiding && ScreenChangeAtBlack()) return 0;
    // The pages stand still while the scene runs. When it reaches state 4, page 9 is made opaque
    // and put in state 3, so the loops below turn to page 10 within this same update.
    if (Level) {
        Level->Update(dt);
        Level->CheckEnd();
        if (Level->state != 4) return 0;
        Level->Clear();
        Level = nullptr;
        if (CurrentPage) {
            CurrentPage->Data[0]->alpha = 1;
            CurrentPage->state = 3;
        }
        PlaySound("SOUND_COMICS_EXPLOSION");
    }
    for (const TComicsPagePtr& page : List) {
        page->Update(dt);
        if (page->state == 2 && PageDone(*page)) page->state = 3;
    }
    if (hiding) return 0;
    for (const TComicsPagePtr& page : List) {
        // A current page that faded out within one update (a layer nearly
        // clear when it was told to go) turns as well, rather than hold the
        // comics on an empty band.
        if (page->state != 3 && !(page == CurrentPage && page->state == 4)) continue;
        TurnPage();
        break;
    }
    return 0;
}

// Skip works in stages. With phrases A and B, a press while A is being typed hurries it, one after
// A is typed shows B, and one after B is typed turns the page without waiting for its life_time.
// Before the speech has started there is no phrase and Skip does nothing.
int TComics::DePress(int pressed) {
    if (hiding) return 0;
    if (pressed == ButtonClose_ID) return StartHiding();
    if (pressed != ButtonSkip_ID || !Dialog || !Dialog->Phrase) return 0;
    if (Dialog->Typed()) Dialog->NextPhrase();
    else Dialog->SkipPhrase();
    if (Dialog->Typed() && Dialog->OnLast() && CurrentPage) CurrentPage->state = 3;
    return 0;
}

int TComics::Draw() {
    if (Level) {
        Level->Draw();
    } else if (CurrentPage) {
        PushGraphicsState();
        const int w = static_cast<int>(CurrentPage->width);
        // The band is centred on y = 300: at 460 high it runs from 70 to 530, where the speech
        // strip begins, and at 600 it fills the screen.
        SetViewport(0, static_cast<int>(300 - CurrentPage->width / 2), 800, w);
        SetBlend(ALPHABLEND);
        SetColor(255, 255, 255);
        if (PrevPage) PrevPage->Draw();
        CurrentPage->Draw();
        SetScale(1, 1);
        SetViewport(0, 530, 800, 70);
        if (Dialog) Dialog->Draw();
        PopGraphicsState();
    }
    // Back to the whole screen, so that the veil and the other visuals are not cut to the speech
    // strip.
    SetViewport(0, 0, 800, 600);
    TVisuals::DrawVisuals();
    TVisuals::DrawVisuals_Over();
    return 0;
}

int ShowComics(int id) {
    if (id != 1) {
        ComicsLog("there are no comics numbered " + std::to_string(id) + "; the village is shown instead");
        ShowVillage();
        return 0;
    }
    TComicsPtr comics = TComics::Create(id);
    if (gWidgetManager) gWidgetManager->AddWidget(comics);
    comics->Resize(0, 0, 800, 600);
    // The buttons this call places are made in AddedToManager, so the comics have to be added
    // first.
    comics->SetPosition(0, 0);
    comics->StartShow();
    PlayMusic("MUSIC_MENU", 1);
    return 0;
}
