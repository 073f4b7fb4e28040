/*
 * Turns a dialog's tagged text into phrases and speakers and plays them on a board that slides in
 * from the left, with a portrait for each speaker. TDialogVillage::Create parses the text and adds
 * the widget, and AddedToManager builds the parts. Update then waits for the birth time, starts
 * the slide, steps the phrases and, once the board has slid out, calls End, which removes the
 * widget and runs the story's end step. TDialogVillageUpdater moves the board and the portrait
 * frames; the dialog places the portraits and buttons after them.
 */
#include "village/story/dialog_village.h"

#include <algorithm>

#include "framework/core/graphics_state.h"
#include "framework/core/main_loop.h"
#include "framework/resources/res_manager.h"
#include "framework/text/log.h"
#include "framework/widgets/widget_manager.h"
#include "platform/input.h"
#include "platform/random.h"
#include "shell/app/resource_binding.h"
#include "shell/audio/sound_manager.h"
#include "shell/text/dialog_script.h"
#include "shell/visuals/impulse.h"
#include "village/story/story_hooks.h"
#include "village/story/story_script.h"
#include "village/villagers/villager.h"
#include "village/village_state.h"

int gVillageDialogActive = 0;
// Hears of a dialog at the start of Create, before anything is built. Null when nobody listens.
TDialogVillageListener* gDialogVillageListener = nullptr;

namespace {

// In the order their opening tags are tested.
const TVillageSpeaker kSpeakers[] = {
    {"Redrice", "DIALOG_REDRICE", 32, 32, 2},          {"Ello", "DIALOG_ELLO", 37, 37, 3},
    {"NamelessOne", "DIALOG_NAMELESSONE", 23, 25, 5},  {"Orbus", "DIALOG_ORBUS", 23, 25, 5},
    {"Brownie1", "DIALOG_BROWNIE_FULL", 19, 8, 1},     {"Brownie2", "DIALOG_BROWNIE", 21, 5, 1},
    {"Brownie3", "DIALOG_BROWNIE_GOOD", 23, 22, 5},    {"Snowball", "DIALOG_YETI", 16, 16, 4},
    {"Mechanicus", "DIALOG_MECHANICUS", 23, 22, 5},    {"Parazite", "DIALOG_PARAZITE", 24, 24, 5},
    {"Empty", nullptr, 0, 0, 5},
};
// The speaker without a portrait: its phrases are printed, but SortedPortraitSpeakers leaves it
// out.
const char kEmpty[] = "Empty";

const TDialogTrophyRow kTrophyRows[] = {
    {4, 1014, 1, "TROPHY_KEY", "Key"},
    {6, 1020, 1, "TROPHY_CLOVER", "Clover"},
    {7, 1024, 3, "TROPHY_MESSAGE", "Message"},
    {9, 1028, 1, "TROPHY_STONE_01", "stone_01"},
    {10, 1030, 1, "TROPHY_STONE_02_2", "stone_02"},
    {11, 1031, 1, "TROPHY_STONE_03_2", "stone_03"},
    {15, 1038, 1, "TROPHY_ZEP_DRAWING", "zep_drawing"},
    {17, 1047, 3, "TROPHY_ENGINE_STONE", "engine_stone"},
    {20, 2011, 1, "TROPHY_RETORT", "retort"},
    {23, 2014, 1, "TROPHY_RING", "ring"},
    {31, 2022, 1, "TROPHY_RAY", "ray"},
};

// Board layout.
constexpr int kSideDx = -80, kSideDy = -1;
// Offsets from the board's top left corner, used both by Layout and by the dialog's Update during
// the slide.
constexpr int kSkipDx = 310, kCloseDx = 350, kButtonsDy = 160;
constexpr int kPortraitInset = 10;  // a portrait sits this far left of and above its frame
constexpr int kFirstLetterDelay = 300;

// The size is tested first because the unsigned subtraction would wrap for a string shorter than
// the tail.
bool EndsWith(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

}  // namespace

// Gives a pointer into the static table, so it stays valid; null for an unknown name.
const TVillageSpeaker* FindVillageSpeaker(const std::string& name) {
    for (const TVillageSpeaker& s : kSpeakers)
        if (name == s.name) return &s;
    return nullptr;
}

// An unknown name gets 5, the highest rank in the table, and so sorts with the last speakers.
int VillageSpeakerRank(const std::string& name) {
    const TVillageSpeaker* s = FindVillageSpeaker(name);
    return s ? s->rank : 5;
}

// Reads one character at a time and looks for a tag at the end of the buffer. "<Ello>Hi</Ello>"
// gives the author Ello and the phrase "Hi". Text between phrases is dropped, and a phrase whose
// closing tag does not come within the limit adds its author but no phrase.
TVillageDialogBody ParseVillageDialog(const std::string& text) {
    TVillageDialogBody body;
    const size_t n = std::min(text.size(), static_cast<size_t>(VILLAGE_DIALOG_MAX_BODY));
    if (text.size() > n)
        LogWrite("A village dialog body is longer than " + std::to_string(n) + " characters; the rest is left out",
                 LOG_ERROR, "");
    std::string buffer, speaker, closing;
    bool inside = false;
    for (size_t i = 0; i < n; ++i) {
        buffer += text[i];
        if (!inside) {
            for (const TVillageSpeaker& s : kSpeakers) {
                if (!EndsWith(buffer, std::string("<") + s.name + ">")) continue;
                inside = true;
                speaker = s.name;
                closing = std::string("</") + s.name + ">";
                // An author is listed once, in the order of first appearance, which later decides
                // between speakers of equal rank.
                if (std::find(body.authors.begin(), body.authors.end(), speaker) == body.authors.end())
                    body.authors.push_back(speaker);
                // Drops the opening tag and whatever stood before it, so the buffer now collects
                // the phrase alone.
                buffer.clear();
                break;
            }
        } else if (EndsWith(buffer, closing)) {
            // The buffer still ends with the closing tag: "Hi</Ello>" has 9 characters, the tag 7,
            // so the first 2 are kept.
            body.phrases.push_back({speaker, buffer.substr(0, buffer.size() - closing.size())});
            buffer.clear();
            inside = false;
        }
    }
    return body;
}

std::vector<std::string> SortedPortraitSpeakers(const std::vector<std::string>& authors) {
    std::vector<std::string> out;
    for (const std::string& a : authors)
        if (a != kEmpty) out.push_back(a);
    // Stable, so equal ranks keep their order of appearance. Orbus, Snowball, Brownie2 (5, 4, 1)
    // become Brownie2, Snowball, Orbus.
    std::stable_sort(out.begin(), out.end(), [](const std::string& a, const std::string& b) {
        return VillageSpeakerRank(a) < VillageSpeakerRank(b);
    });
    return out;
}

void PortraitFrameOffset(int n, int k, int& dx, int& dy) {
    // Left of the board and clear of it, centred on its height.
    if (n == 1) {
        dx = -146;
        dy = 35;
    } else if (n == 2) {
        // The two frames lie evenly around the single frame's height: (-38 + 108) / 2 = 35.
        dx = -146;
        dy = k == 0 ? -38 : 108;
    } else {
        // Keeps k inside the slot table whatever the caller passes.
        k = std::clamp(k, 0, VILLAGE_DIALOG_PORTRAITS - 1);
        dx = gAuthorSlots[k][0];
        dy = gAuthorSlots[k][1];
    }
}

const TDialogTrophyRow* DialogTrophyRows(int& count) {
    count = static_cast<int>(sizeof(kTrophyRows) / sizeof(kTrophyRows[0]));
    return kTrophyRows;
}

// ---- the portrait ----

TDialogVillageCreaturePtr TDialogVillageCreature::Create(const std::string& name) {
    auto c = std::make_shared<TDialogVillageCreature>();
    c->name = name;
    c->MouseSensetive = 0;
    c->Enable = 0;  // its dialog updates it
    // An unknown name, or a speaker without an animation, leaves Image null, and Draw then shows
    // nothing, not even the glow.
    if (const TVillageSpeaker* s = FindVillageSpeaker(name)) {
        if (s->anim) {
            c->Image = TAnimImage::Load2(s->anim, -1);
            c->x = static_cast<float>(s->x);
            c->y = static_cast<float>(s->y);
        }
    }
    c->Glow = ResImage("DIALOG_GLOW");
    // The glow picture sets the widget's size; the face sits inside it at the speaker's own x and
    // y.
    c->_width = ImageWidth(c->Glow);
    c->_height = ImageHeight(c->Glow);
    gWidgetManager->AddWidget(c);
    return c;
}

int TDialogVillageCreature::SetActive(int a) {
    active = a;
    return 0;
}

// BlinkTime is the earliest start of a blink, and its end is fixed at BlinkTime + BlinkLifeTime. A
// blink that starts late is therefore shorter, not later.
int TDialogVillageCreature::BlinkUpdate() {
    if (Blink) {
        // The tests run in order and the last true one wins. At 150 before the end the first two
        // hold and frame 2 stays; in the last 100 the third sets frame 1 again.
        if (gTime > BlinkTime + BlinkLifeTime - 300) BlinkFrame = 1;
        if (gTime > BlinkTime + BlinkLifeTime - 200) BlinkFrame = 2;
        if (gTime > BlinkTime + BlinkLifeTime - 100) BlinkFrame = 1;
    }
    if (gTime > BlinkTime && !Blink && Rand(0, 15) == 0) Blink = 1;
    if (gTime > BlinkTime + BlinkLifeTime && Blink) {
        Blink = 0;
        // The next blink can start 2000 to 6000 after this one ended.
        BlinkTime = gTime + Rand(2000, 6000);
    }
    return 0;
}

int TDialogVillageCreature::Update(float dt) {
    BlinkUpdate();
    // Glow states: 0 fades out, 1 rises to full, 2 sinks to 0.4 and goes back to 1, so a speaking
    // portrait pulses between 0.4 and 1.
    if (state == 0) {
        glow_alpha = std::max(0.0f, glow_alpha - glow_speed * dt);
    } else if (state == 1) {
        glow_alpha += glow_speed * dt;
        if (glow_alpha >= 1) {
            glow_alpha = 1;
            state = 2;
        }
    } else if (state == 2) {
        glow_alpha -= 0.01f * dt;
        if (glow_alpha <= 0.4f) {
            glow_alpha = 0.4f;
            state = 1;
        }
    }
    if (active) {
        // Here alpha is the strength of the grey cover, not of the portrait: it goes to 0 for the
        // speaker and to 1 for the others, in about 33 units of dt.
        alpha = std::max(0.0f, alpha - 0.03f * dt);
        // Started from state 0 alone, as setting it every frame would undo the step to state 2 and
        // hold the glow at full.
        if (state == 0) state = 1;
    } else {
        alpha = std::min(1.0f, alpha + 0.03f * dt);
        state = 0;
    }
    return 0;
}

int TDialogVillageCreature::Draw() {
    if (!Image || !Image->Image) return 0;
    PushGraphicsState();
    SetAlpha(1);
    SetColor(255, 255, 255);
    DrawImage(Image->Image, x, y, Blink ? BlinkFrame : 0);
    if (alpha > 0) {
        SetColor(120, 120, 120);
        SetAlpha(alpha);
        // Frame 3 is laid in grey over the face, dimming a portrait that is not speaking.
        DrawImage(Image->Image, x, y, 3);
    }
    if (Glow) {
        SetBlend(LIGHTBLEND);
        SetAlpha(glow_alpha);
        DrawImage(Glow, 0, 0, 0);
    }
    PopGraphicsState();
    return 0;
}

int TDialogVillageCreature::RemovedFromManager() {
    Image = nullptr;
    Glow = nullptr;
    return 0;
}

// ---- the slide ----

TDialogVillageUpdaterPtr TDialogVillageUpdater::Create(const std::shared_ptr<TDialogVillage>& dialog) {
    auto u = std::make_shared<TDialogVillageUpdater>();
    // Held weakly, since the dialog holds its updater; two strong pointers would keep both alive
    // after the manager lets go.
    u->Dialog = dialog;
    return u;
}

namespace {

// A bouncing mover gets its impulse held back (started 0); StartBounce releases it once the mover
// has stopped at its target.
TAccelObjectPtr Mover(float target, float accel, bool bounce) {
    auto a = std::make_shared<TAccelObject>();
    a->Target = target;
    a->SpeedAccel = accel;
    if (bounce) {
        a->ObjectImpulse = TImpulse::CreateImpulse(4, 0.6f, 0.15f, 1);
        a->ObjectImpulse->started = 0;
    }
    return a;
}

// Can be called every frame: it does nothing for a null mover, one still moving or one made
// without a bounce.
void StartBounce(const TAccelObjectPtr& a) {
    if (a && a->Stopped && a->ObjectImpulse) a->ObjectImpulse->started = 1;
}

}  // namespace

// Lays the dialog out twice: first at rest, to read each part's target, then off screen, where the
// slide begins. With a board 400 wide, rest is x 200 and a lone portrait frame's target is 200 -
// 146 = 54; they start at -400 and -546.
int TDialogVillageUpdater::StartShow() {
    TDialogVillagePtr d = Dialog.lock();
    if (!d) return 0;
    Stage = 1;
    state = 1;
    if (sound) {
        StopSound("SOUND_SLIDE_OUT");
        PlaySound("SOUND_SLIDE_IN", 0, 1);
    }
    const float restX = static_cast<float>(400 - d->FrameW() / 2);
    const float restY = static_cast<float>(300 - d->FrameH() / 2);
    d->Layout(restX, restY);
    Frame01Accel = Mover(d->_x, 0.5f, true);
    Frame03Accel = d->Frame03 ? Mover(d->Frame03->_x, 0.5f, true) : nullptr;
    for (int k = 0; k < d->PortraitCount(); ++k) Frame02Accel[k] = Mover(d->Frame02[k]->_x, 0.2f, true);
    d->Layout(static_cast<float>(-d->FrameW()), restY);
    // Each further portrait starts another 100 to the left, so they come in one behind the other.
    for (int k = 0; k < d->PortraitCount(); ++k) d->Frame02[k]->_x -= 100.0f * static_cast<float>(k);
    return 0;
}

int TDialogVillageUpdater::UpdateShowing(float dt) {
    TDialogVillagePtr d = Dialog.lock();
    if (!d) return 0;
    StartBounce(Frame01Accel);
    StartBounce(Frame03Accel);
    Frame01Accel->Update(dt, d->_x, 1);
    if (Frame03Accel && d->Frame03) Frame03Accel->Update(dt, d->Frame03->_x, 1);
    // The portraits wait until the board has come as far as x -200.
    if (Stage == 1 && d->_x >= -200) Stage = 2;
    if (Stage < 2) return 0;
    for (int k = 0; k < d->PortraitCount(); ++k) {
        if (!Frame02Accel[k]) continue;
        if (Frame02Accel[k]->Stopped) {
            StartBounce(Frame02Accel[k]);
            // The mover stays stopped on later frames, so this flag keeps the landing sound to one
            // per portrait.
            if (!sounds[k]) {
                sounds[k] = 1;
                if (sound) PlaySound("SOUND_BRICK_FALL", 0, 1);
            }
        }
        Frame02Accel[k]->Update(dt, d->Frame02[k]->_x, 1);
    }
    return 0;
}

// Takes the targets from an off-screen layout, as StartShow does from the resting one. Layout
// overwrites the positions, so the frames' x values are saved first and put back at the end; the y
// values are the same in both layouts.
int TDialogVillageUpdater::StartHiding() {
    TDialogVillagePtr d = Dialog.lock();
    if (!d) return 0;
    Stage = 1;
    state = 2;
    if (sound) {
        StopSound("SOUND_SLIDE_IN");
        PlaySound("SOUND_SLIDE_OUT", 0, 1);
    }
    float frameX[VILLAGE_DIALOG_PORTRAITS] = {};
    for (int k = 0; k < d->PortraitCount(); ++k) frameX[k] = d->Frame02[k]->_x;
    const float sideX = d->Frame03 ? d->Frame03->_x : 0;
    const float restY = static_cast<float>(300 - d->FrameH() / 2);
    d->Layout(static_cast<float>(-d->FrameW()), restY);
    Frame01Accel = Mover(d->_x, 0.8f, false);
    Frame03Accel = d->Frame03 ? Mover(d->Frame03->_x, 0.8f, false) : nullptr;
    for (int k = 0; k < d->PortraitCount(); ++k) Frame02Accel[k] = Mover(d->Frame02[k]->_x, 1.0f, false);
    // Puts the board back at its resting place, from where it slides out; the frames and the side
    // piece then get their saved x back.
    d->Layout(static_cast<float>(400 - d->FrameW() / 2), restY);
    for (int k = 0; k < d->PortraitCount(); ++k) d->Frame02[k]->_x = frameX[k];
    if (d->Frame03) d->Frame03->_x = sideX;
    return 0;
}

int TDialogVillageUpdater::UpdateHiding(float dt) {
    TDialogVillagePtr d = Dialog.lock();
    if (!d) return 0;
    // The portraits leave one after another, then the board.
    while (Stage <= VILLAGE_DIALOG_PORTRAITS) {
        // Stage counts from 1, so stage 1 moves portrait 0. Unused slots are passed in the same
        // update: with two portraits, the stages after 2 take no time.
        const int k = Stage - 1;
        if (k >= d->PortraitCount() || !Frame02Accel[k]) {
            ++Stage;
            continue;
        }
        Frame02Accel[k]->Update(dt, d->Frame02[k]->_x, -1);
        // A frame parked on screen (the far slots) counts as gone once there.
        if (d->Frame02[k]->_x < 0 || Frame02Accel[k]->Stopped) ++Stage;
        // One portrait moves per update, and the board waits until all have gone.
        return 0;
    }
    Frame01Accel->Update(dt, d->_x, -1);
    if (Frame03Accel && d->Frame03) Frame03Accel->Update(dt, d->Frame03->_x, -1);
    // The dialog's Update sees this Death and calls End.
    if (Frame01Accel->IsDeath()) Death = 1;
    return 0;
}

int TDialogVillageUpdater::Update(float dt) {
    if (state == 1) return UpdateShowing(dt);
    if (state == 2) return UpdateHiding(dt);
    return 0;
}

// ---- the dialog ----

TDialogVillagePtr TDialogVillage::Create(int id, int delay, int locked) {
    if (gDialogVillageListener) gDialogVillageListener->Requested({id, delay, locked, gTime});
    auto d = std::make_shared<TDialogVillage>();
    d->id = id;
    d->locked = locked;
    // The id must belong to the dialog script: FIRST_DIALOG_ID is entry 0.
    const std::string& body = gDialogText[id - FIRST_DIALOG_ID];
    // A missing text is logged but the dialog is still made; with no phrases, Update ends it at
    // once and the story's end step still runs.
    if (body.empty()) LogWrite("Village dialog " + std::to_string(id) + " is not in the dialog script", LOG_ERROR, "");
    // Set back before the phrases are made, so that the count starts anew for each dialog.
    gPhraseCounter = 0;
    const TVillageDialogBody parsed = ParseVillageDialog(body);
    for (const std::string& a : parsed.authors) d->AddAuthor(a);
    for (const TVillageDialogBody::Phrase& p : parsed.phrases)
        d->Phrases.AddLast(TDialogPhrase::Create(p.text, p.speaker));
    d->Font = gFontComic;
    d->alpha = 0;
    d->alpha_speed = 0.03f;
    d->birthtime = gTime + delay;
    // Without a manager the dialog has its phrases but no buttons, frames or portraits, as
    // AddedToManager makes those.
    if (!gWidgetManager) return d;
    gWidgetManager->AddWidget(d);
    // Has to follow AddWidget, since the button is made in AddedToManager.
    if (d->ButtonClose) d->ButtonClose->locked = locked;
    // Stays unseen until Update finds the birth time reached.
    d->SetVisible(0);
    return d;
}

int TDialogVillage::Clear() {
    if (!gWidgetManager) return 0;
    for (const TWidgetPtr& w : gWidgetManager->WidgetsList) {
        auto d = std::dynamic_pointer_cast<TDialogVillage>(w);
        if (!d) continue;
        // Marked as ended before it is removed, so End can no longer run: a cleared dialog does
        // not move the story on.
        d->ended_ = true;
        gWidgetManager->RemoveWidget(d);
    }
    return 0;
}

std::shared_ptr<TAuthor> TDialogVillage::GetAuthor(const std::string& name) {
    for (const auto& a : Authors)
        if (a->name == name) return a;
    return nullptr;
}

std::shared_ptr<TAuthor> TDialogVillage::AddAuthor(const std::string& name) {
    auto a = TAuthor::Create(name);
    Authors.AddLast(a);
    return a;
}

// Gives 1 when a belongs after b, and 0 for equal ranks.
int TDialogVillage::SortAuthors(const std::shared_ptr<TAuthor>& a, const std::shared_ptr<TAuthor>& b) {
    return VillageSpeakerRank(a->name) > VillageSpeakerRank(b->name) ? 1 : 0;
}

void TDialogVillage::SortAuthorList() {
    std::vector<std::shared_ptr<TAuthor>> v(Authors.begin(), Authors.end());
    std::stable_sort(v.begin(), v.end(), [](const std::shared_ptr<TAuthor>& a, const std::shared_ptr<TAuthor>& b) {
        // The arguments are swapped to turn "a after b" into the "a before b" that stable_sort
        // expects. Equal ranks give false both ways, as a strict order must.
        return SortAuthors(b, a) == 1;
    });
    Authors.Clear();
    for (const auto& a : v) Authors.AddLast(a);
}

int TDialogVillage::FrameW() const { return ImageWidth(Img); }
int TDialogVillage::FrameH() const { return ImageHeight(Img); }

// Must give the same number as the target StartShow reads from Layout, because Update compares the
// two with !=. A board 500 wide with one portrait gives 400 - 250 - 146 = 4.
float TDialogVillage::RestingFrameX(int k) const {
    int dx = 0, dy = 0;
    PortraitFrameOffset(portraits_, k, dx, dy);
    return static_cast<float>(400 - FrameW() / 2 + dx);
}

// Places everything but the portraits themselves, which follow their frames in Update. The updater
// also uses it to measure targets.
void TDialogVillage::Layout(float x, float y) {
    _x = x;
    _y = y;
    if (Frame03) {
        Frame03->_x = x + kSideDx;
        Frame03->_y = y + kSideDy;
    }
    for (int k = 0; k < portraits_; ++k) {
        int dx = 0, dy = 0;
        PortraitFrameOffset(portraits_, k, dx, dy);
        Frame02[k]->_x = x + static_cast<float>(dx);
        Frame02[k]->_y = y + static_cast<float>(dy);
    }
    if (ButtonSkip) ButtonSkip->SetPosition(static_cast<int>(x) + kSkipDx, static_cast<int>(y) + kButtonsDy);
    if (ButtonClose) ButtonClose->SetPosition(static_cast<int>(x) + kCloseDx, static_cast<int>(y) + kButtonsDy);
}

int TDialogVillage::AddedToManager() {
    TWidgetPtr self = shared_from_this();
    ButtonSkip = CreateFaceButton("DIALOG_BT_SKIP", ButtonSkip_ID, self);
    ButtonClose = CreateFaceButton("DIALOG_BT_CLOSE", ButtonClose_ID, self);
    ButtonClose->LockedImage = ResImage("DIALOG_BT_CLOSE_LOCKED");
    Img = ResImage("DIALOG_FRAME_01");
    const int w = FrameW(), h = FrameH();
    // The base version is called because the override would lay out parts that are not made yet.
    // Img must be loaded by now, as the size comes from it.
    TWidget::Resize(-w / 2, 300 - h / 2, w, h);
    // Counts authors, not portraits, so an "Empty" speaker beside one other also brings the side
    // piece.
    if (Authors.Count() > 1) Frame03 = CreateImageWidget(ResImage("DIALOG_FRAME_03"), 0, 0, 1);
    SortAuthorList();
    std::vector<std::string> names;
    for (const auto& a : Authors) names.push_back(a->name);
    std::vector<std::string> speakers = SortedPortraitSpeakers(names);
    if (speakers.size() > VILLAGE_DIALOG_PORTRAITS) {
        LogWrite("Village dialog " + std::to_string(id) + " names " + std::to_string(speakers.size()) +
                     " speakers; the first six get portraits",
                 LOG_ERROR, "");
        speakers.resize(VILLAGE_DIALOG_PORTRAITS);
    }
    // Once the loop below has run, each slot under portraits_ holds a frame and a portrait;
    // Layout, Update and the updater rely on that without testing for null.
    portraits_ = static_cast<int>(speakers.size());
    for (int k = 0; k < portraits_; ++k) {
        Frame02[k] = CreateImageWidget(ResImage("DIALOG_FRAME_02"), 0, 0, 1);
        Creatures[k] = TDialogVillageCreature::Create(speakers[k]);
    }
    Layout(_x, _y);
    return 0;
}

// Takes a plain function pointer, so the lambdas passed in cannot capture; the flag carries their
// value.
void TDialogVillage::ForEachPart(void (*apply)(TWidget&, int), int flag) {
    for (int k = 0; k < portraits_; ++k) {
        if (Frame02[k]) apply(*Frame02[k], flag);
        if (Creatures[k]) apply(*Creatures[k], flag);
    }
    if (Frame03) apply(*Frame03, flag);
    if (ButtonSkip) apply(*ButtonSkip, flag);
    if (ButtonClose) apply(*ButtonClose, flag);
}

int TDialogVillage::SetVisible(int v) {
    TWidget::SetVisible(v);
    ForEachPart([](TWidget& w, int f) { w.SetVisible(f); }, v);
    return 0;
}

int TDialogVillage::SetHided(int h) {
    TWidget::SetHided(h);
    ForEachPart([](TWidget& w, int f) { w.SetHided(f); }, h);
    // Portraits stay out of the manager's updates; their dialog updates them.
    for (int k = 0; k < portraits_; ++k)
        if (Creatures[k]) Creatures[k]->Enable = 0;
    return 0;
}

int TDialogVillage::Resize(int x, int y, int w, int h) {
    TWidget::Resize(x, y, w, h);
    SortAuthorList();
    Layout(_x, _y);
    return 0;
}

int TDialogVillage::SetPosition(int x, int y) {
    TWidget::SetPosition(x, y);
    SortAuthorList();
    Layout(_x, _y);
    return 0;
}

int TDialogVillage::RemovedFromManager() {
    gVillageDialogActive = 0;
    // The parts are widgets of their own in the manager and would outlive the dialog if they were
    // not taken out here.
    if (ButtonSkip) gWidgetManager->RemoveWidget(ButtonSkip);
    if (ButtonClose) gWidgetManager->RemoveWidget(ButtonClose);
    for (int k = 0; k < portraits_; ++k) {
        if (Frame02[k]) gWidgetManager->RemoveWidget(Frame02[k]);
        if (Creatures[k]) gWidgetManager->RemoveWidget(Creatures[k]);
    }
    if (Frame03) gWidgetManager->RemoveWidget(Frame03);
    return 0;
}

// Runs the end step at most once. The local pointer keeps the dialog alive after the manager drops
// it, as id is read afterwards. The end step comes last, so it starts with this dialog already
// removed.
void TDialogVillage::End() {
    if (ended_) return;
    ended_ = true;
    TWidgetPtr keep = shared_from_this();
    gWidgetManager->RemoveWidget(keep);
    RunDialogEnd(id);
}

int TDialogVillage::DePress(int button) {
    if (button == ButtonSkip_ID) {
        // Between phrases and during the slides there is no phrase, and the button does nothing.
        // Otherwise a press hurries a phrase still printing, and a press after it is done goes to
        // the next.
        if (!Phrase) return 0;
        if (PhrasePrinter && PhrasePrinter->done)
            NextPhrase();
        else
            SkipPhrase();
    } else if (button == ButtonClose_ID) {
        if (ButtonClose && ButtonClose->locked) return 0;
        // Death holds the time the hiding began; once set, neither this button nor NextPhrase
        // starts it again.
        if (Death == 0) {
            Death = gTime;
            StartHiding();
        }
    }
    return 0;
}

int TDialogVillage::NextPhrase() {
    if (Death != 0) return 0;
    if (Phrase) {
        // The phrase just shown leaves the list, so First below is the next one and an empty list
        // means the dialog is over.
        Phrases.Remove(Phrase);
        if (PhrasePrinter) PhrasePrinter->Death = 1;
        Phrase = nullptr;
        PhrasePrinter = nullptr;
    }
    if (Phrases.IsEmpty()) {
        Death = gTime;
        StartHiding();
        return 0;
    }
    Phrase = Phrases.First();
    Phrase->BirthTime = gTime;
    alpha = 0;
    Author = Phrase->Author;
    for (int k = 0; k < portraits_; ++k) {
        Creatures[k]->SetActive(0);
        // "Empty" matches no portrait, so all of them dim while its phrase is printed.
        if (Creatures[k]->name == Author) Creatures[k]->SetActive(1);
    }
    PhrasePrinter = TDialogPrinter::Create(kVillageDialogTextX, kVillageDialogTextY, Phrase, kVillageDialogTextWidth, 0,
                                          1, Font, kFirstLetterDelay);
    for (const TDialogTrophyRow& row : kTrophyRows) {
        // Stage, dialog and phrase must all match: the Key appears with phrase 1 of dialog 1014 in
        // stage 4, and not when that dialog runs in another stage.
        if (row.stage != CurrentStage() || row.dialog != id || row.phrase != Phrase->id) continue;
        if (gStoryHooks.ShowTrophyWidget) Trophy = gStoryHooks.ShowTrophyWidget(row.image);
        if (gStoryHooks.TrophyEnable) gStoryHooks.TrophyEnable(row.name);
    }
    return 0;
}

int TDialogVillage::SkipPhrase() {
    if (!PhrasePrinter) return 0;
    // Each press cuts the letters' times to a quarter, rounded down: 400 becomes 100, and a second
    // press makes it 25.
    for (const auto& c : PhrasePrinter->chars) c->time = static_cast<int>(static_cast<float>(c->time) * 0.25f);
    return 0;
}

int TDialogVillage::StartShow() {
    Updater = TDialogVillageUpdater::Create(std::static_pointer_cast<TDialogVillage>(shared_from_this()));
    Updater->StartShow();
    return 0;
}

// The new updater replaces the one that slid the dialog in, so hiding can begin before the slide
// is over. The phrases and the printer go at once, and a trophy on show is released here, whether
// the dialog ran out or was closed.
int TDialogVillage::StartHiding() {
    Updater = TDialogVillageUpdater::Create(std::static_pointer_cast<TDialogVillage>(shared_from_this()));
    Updater->StartHiding();
    Phrases.Clear();
    if (PhrasePrinter) {
        PhrasePrinter->chars.Clear();
        PhrasePrinter->tags.Clear();
        PhrasePrinter->Death = 1;
    }
    PhrasePrinter = nullptr;
    Phrase = nullptr;
    if (Trophy) {
        PlaySound("SOUND_TROPHY", 0, 0);
        if (gStoryHooks.ReleaseTrophyWidget) gStoryHooks.ReleaseTrophyWidget(Trophy);
        Trophy = nullptr;
    }
    fade_state = 2;
    return 0;
}

int TDialogVillage::Update(float dt) {
    if (ended_) return 0;
    gVillageDialogActive = 1;
    // Until the delay is over the board is kept off screen and the story's input and panel are
    // left alone.
    if (gTime < birthtime) {
        _x = static_cast<float>(-FrameW());
        _y = 300;
        for (int k = 0; k < portraits_; ++k) {
            Creatures[k]->SetPosition(static_cast<int>(Frame02[k]->_x), static_cast<int>(Frame02[k]->_y));
            Creatures[k]->Update(dt);
        }
        return 0;
    }
    if (!Visible) SetVisible(1);
    // A villager being dragged is dropped, as the input is switched off just below.
    if (gDraggedCreature) gDraggedCreature->ForceDrop();
    // The flag makes this happen once per dialog, not every frame.
    if (!panel) {
        if (VillageState().HidePanel) VillageState().HidePanel();
        VillageState().UserInputEnable = 0;
        panel = 1;
    }
    if (!Started && Phrases.IsEmpty()) {
        // Nothing to say: the story goes on at once.
        End();
        return 0;
    }
    if (KeyHit(KEY_SPACE)) DePress(ButtonSkip_ID);
    // Runs once, and makes the Updater that the lines below use without a test.
    if (!Started) {
        Started = 1;
        StartShow();
        Fadeable = 1;
        fade_state = 1;
        VillageState().UserInputEnable = 0;
    }
    Updater->Update(dt);
    if (Updater->IsHiding() && Updater->IsDeath()) {
        End();
        return 0;
    }
    if (ButtonSkip) ButtonSkip->SetPosition(static_cast<int>(_x) + kSkipDx, static_cast<int>(_y) + kButtonsDy);
    if (ButtonClose) ButtonClose->SetPosition(static_cast<int>(_x) + kCloseDx, static_cast<int>(_y) + kButtonsDy);
    for (int k = 0; k < portraits_; ++k) {
        Creatures[k]->SetPosition(static_cast<int>(Frame02[k]->_x) - kPortraitInset,
                                  static_cast<int>(Frame02[k]->_y) - kPortraitInset);
        Creatures[k]->Update(dt);
    }
    // The text waits until the last portrait frame stands exactly at rest. With no portraits it
    // does not wait for the board.
    if (portraits_ > 0 && Frame02[portraits_ - 1]->_x != RestingFrameX(portraits_ - 1)) return 0;
    if (!StepSpeakerPause(Phrase, Phrases, Author, NextAuthor, alpha, alpha_speed, dt, [this] { NextPhrase(); }))
        alpha = std::min(1.0f, alpha + alpha_speed * dt);
    // Fetches the first phrase. While hiding there is no phrase either, but NextPhrase then
    // returns at once because Death is set.
    if (!Phrase) NextPhrase();
    if (PhrasePrinter) PhrasePrinter->Update(dt);
    return 0;
}

int TDialogVillage::Draw() {
    if (gTime < birthtime) return 0;
    PushGraphicsState();
    SetAlpha(1);
    SetColor(255, 255, 255);
    // Draws the board and its text; the frames, portraits and buttons are separate widgets.
    if (Img) DrawImage(Img, 0, 0, 0);
    if (Phrase && PhrasePrinter) {
        SetBMFont(Font);
        PhrasePrinter->Draw();
    }
    PopGraphicsState();
    return 0;
}

// The listener stays registered and is told to reset itself.
void ResetDialogVillageGlobals() {
    gVillageDialogActive = 0;
    if (gDialogVillageListener) gDialogVillageListener->Reset();
}
