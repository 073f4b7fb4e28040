/*
 * Puts a puzzle test in charge of what the game would otherwise take from outside: its clock, its
 * random draws and its folders. TPuzzleHarness hooks itself into the game's globals, so draws and
 * sound requests come back to it and land in lists that the query methods search. TBoxScene builds
 * on the same globals and moves the harness's clock with every frame it runs. OpenPuzzleHud and
 * ClosePuzzleHud are a pair of their own that set and drop the globals behind the puzzle screen.
 */
#include "support/puzzle_harness.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <sstream>

#include "app/app_reset.h"
#include "framework/core/main_loop.h"
#include "framework/effects/particles.h"
#include "framework/resources/res_index.h"
#include "framework/resources/res_manager.h"
#include "framework/text/bmfont.h"
#include "framework/text/log.h"
#include "platform/random.h"
#include "puzzle/blocks/block.h"
#include "puzzle/effects/flying_letters.h"
#include "puzzle/game/game.h"
#include "puzzle/hud/game_interface.h"
#include "puzzle/hud/in_game_interface.h"
#include "puzzle/hud/red_line.h"
#include "puzzle/hud/thermometer.h"
#include "puzzle/world/player.h"
#include "puzzle/world/world.h"
#include "shell/app/resource_binding.h"
#include "shell/audio/sound_manager.h"
#include "shell/visuals/labels.h"
#include "shell/visuals/visuals.h"
#include "support/data_set.h"
#include "village/screen/village_screen.h"

namespace {

std::string Upper(std::string s) {
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

bool SameId(const std::string& a, const std::string& b) { return Upper(a) == Upper(b); }

}  // namespace

TPuzzleHarness::TPuzzleHarness() : clock_(static_cast<uint32_t>(kStart)) {
    ResetAllGlobals();
    // With no start offset the fake clock and gTime begin at the same number, which SetTime then
    // keeps in step.
    gStartTime = 0;
    gTime = kStart;

    // Every id of the program folder is known; effects are blank (no file is
    // read), the rest loads on demand only where a test asks for it.
    if (TDataSetScope::Available(LUMO_GAME_DIR)) {
        data_ = std::make_unique<TDataSetScope>(LUMO_GAME_DIR);
        if (data_->Entered()) {
            LoadResourceDescriptions("res.xml");
            // Each effect gets an object of its own, since EffectId tells effects apart by address
            // alone.
            for (const TResPtr& r : gResManager->Resources)
                if (std::string(r->Kind()) == "effect") r->Data = std::make_shared<TEffect>();
        }
    }
    // Without the program folder there are no descriptions; an empty manager lets lookups find
    // nothing instead of meeting a null.
    if (!gResManager) gResManager = std::make_shared<TResManager>();

    gGame = std::make_shared<TGame>();
    gPlayer = std::make_shared<TPlayer>();
    gWorld = std::make_shared<TWorld>();
    gGameInterface = std::make_shared<TGameInterface>();

    // The hook and the tap below hold this harness's address, so the destructor has to take both
    // out.
    SetRandHook([this](int lo, int hi) { return Draw(lo, hi); });
    gSoundTap = [this](const std::string& id, int allowDuplicate, int stop) {
        sounds_.push_back({id, allowDuplicate, stop});
    };
    LogOpen(logDir_.Path());
}

// The log is closed while its temporary folder still exists, as members go only after this body.
// The tap and the hook are cleared before the globals are reset, so nothing that the reset sets
// off can reach the harness. The data set is left last, when the globals have been reset.
TPuzzleHarness::~TPuzzleHarness() {
    LogClose();
    gSoundTap = nullptr;
    SetRandHook(nullptr);
    ResetAllGlobals();
    data_.reset();
}

int TPuzzleHarness::Now() const { return gTime; }

// Moves both clocks together, the fake one holding gTime plus gStartTime: with gStartTime 0,
// Advance(400) from 100000 sets each to 100400.
void TPuzzleHarness::SetTime(int ms) {
    gTime = ms;
    clock_->Set(static_cast<uint32_t>(ms + gStartTime));
}

void TPuzzleHarness::Advance(int ms) { SetTime(gTime + ms); }

// Values join the end of the queue, so a second call adds to what is left of the first.
void TPuzzleHarness::ScriptRand(std::initializer_list<int> values) {
    script_.insert(script_.end(), values.begin(), values.end());
}

void TPuzzleHarness::ScriptRand(const std::vector<int>& values) {
    script_.insert(script_.end(), values.begin(), values.end());
}

void TPuzzleHarness::Seed(uint32_t seed) { generator_.seed(seed); }

// Bounds are recorded before the value is chosen, so scripted and generated draws both show in
// RandRanges. A scripted 350 for a draw of 0 to 99 comes back as 99 and counts one misfit.
// Scripted draws leave the generator untouched, so the sequence of a seed starts only when the
// script runs out.
int TPuzzleHarness::Draw(int lo, int hi) {
    ranges_.emplace_back(lo, hi);
    if (!script_.empty()) {
        int v = script_.front();
        script_.pop_front();
        if (v < lo || v > hi) {
            ++misfits_;
            v = std::clamp(v, lo, hi);
        }
        return v;
    }
    return std::uniform_int_distribution<int>(lo, hi)(generator_);
}

int TPuzzleHarness::Played(const std::string& id) const {
    return static_cast<int>(
        std::count_if(sounds_.begin(), sounds_.end(), [&](const TSoundCall& c) { return !c.stop && SameId(c.id, id); }));
}

int TPuzzleHarness::Stopped(const std::string& id) const {
    return static_cast<int>(
        std::count_if(sounds_.begin(), sounds_.end(), [&](const TSoundCall& c) { return c.stop && SameId(c.id, id); }));
}

std::vector<std::string> TPuzzleHarness::PlayedIds() const {
    std::vector<std::string> out;
    for (const TSoundCall& c : sounds_)
        if (!c.stop) out.push_back(c.id);
    return out;
}

// Finds the resource whose data is this very object, not an equal one. The id comes back in upper
// case, whatever the resource's own spelling.
std::string TPuzzleHarness::EffectId(const TEffectPtr& effect) const {
    if (!effect || !gResManager) return std::string();
    for (const TResPtr& r : gResManager->Resources)
        if (std::string(r->Kind()) == "effect" && r->Data == TResObject(effect)) return Upper(r->Name);
    return std::string();
}

std::vector<std::string> TPuzzleHarness::EmitterIds(const TList<TEmitter>& emitters) const {
    std::vector<std::string> out;
    // A null emitter still takes a place, as "", so positions match those of the list.
    for (const TEmitterPtr& e : emitters) out.push_back(e ? EffectId(e->Config) : std::string());
    return out;
}

int TPuzzleHarness::CountOf(const std::vector<std::string>& ids, const std::string& id) const {
    return static_cast<int>(std::count_if(ids.begin(), ids.end(), [&](const std::string& s) { return SameId(s, id); }));
}

std::vector<std::string> TPuzzleHarness::InterfaceEmitters() const {
    return gGameInterface ? EmitterIds(gGameInterface->Emitters) : std::vector<std::string>();
}

std::string TPuzzleHarness::FlyingText() const {
    std::string text;
    for (const auto& c : Visuals<TFlyingChar>())
        if (c->xPlode != 2) text += c->Char;
    return text;
}

std::vector<std::string> TPuzzleHarness::Labels() const {
    std::vector<std::string> out;
    for (const auto& l : Visuals<TAdvancedMessageLabel>()) out.push_back(l->text);
    return out;
}

// Reads the file beside the open log, which goes on undisturbed; a file that cannot be opened
// gives "".
std::string TPuzzleHarness::LogText() const {
    std::ifstream in(logDir_.File("log.xml"));
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Misfits go back to zero too, but the generator keeps its state and the next draw still takes the
// next scripted value.
void TPuzzleHarness::ClearRecords() {
    sounds_.clear();
    ranges_.clear();
    misfits_ = 0;
}

// ---- TBoxScene ----

TBoxScene::TBoxScene(TPuzzleHarness& harness) : h_(harness) {
    // A world or engine that is already there is kept; only its gravity and critical line are
    // changed.
    if (!gWorld) gWorld = std::make_shared<TWorld>();
    if (!gWorld->Physics) gWorld->Physics = std::make_shared<TPhysEngine>();
    gWorld->Physics->GRAVITY = 0;
    gWorld->CriticalLine = 200;
}

TBlockPtr TBoxScene::Box(int cls, float x, float y, int released) {
    TBlockPtr b = TBlock::Create(x, y, 0, 0);
    if (!b) return nullptr;
    b->class_ = cls;
    b->Released = released;
    // The group carries its own copy of the class and released state, so both are set to agree.
    if (b->Group) {
        b->Group->class_ = cls;
        b->Group->Released = released;
    }
    b->RenderX = x;
    b->RenderY = y;
    // The engine finds touching bodies by the circles of its last step: one
    // step places the new box there; its contacts are left for the frames.
    if (gWorld && gWorld->Physics) {
        gWorld->Physics->Update();
        // The step above may have found contacts for any box, so all listed ones are cleared, not
        // just the new one. Adding a box in mid-test therefore wipes the others' contacts until
        // the next Frame.
        for (const TBlockPtr& other : gBlockList) {
            ClearBlockContacts(*other);
            if (other->Group) other->Group->ParaziteOnBoard = other->Group->ParaziteOnBoardTime = 0;
        }
    }
    return b;
}

TBlockPtr TBoxScene::Bonus(int bonusClass, float x, float y) {
    TBlockPtr b = Box(TBlock::BONUS, x, y);
    b->bonus_class = bonusClass;
    return b;
}

TBlockPtr TBoxScene::Boss(int bossClass, int armor, float x, float y) {
    TBlockPtr b = Box(TBlock::BOSS, x, y);
    b->boss_class = bossClass;
    // A boss starts undamaged, its armor equal to its maximum.
    b->armor = b->max_armor = armor;
    if (b->Group) b->Group->boss_class = bossClass;
    return b;
}

// The physics step comes first so that the box update works on this frame's contacts; the clock
// moves last, so the first frame still runs at the old time.
void TBoxScene::Frame(int n, float dt, int stepMs) {
    for (int i = 0; i < n; ++i) {
        if (gWorld && gWorld->Physics) gWorld->Physics->Update();
        TBlock::UpdateBlocks(dt);
        h_.Advance(stepMs);
    }
}

// Runs whole frames and may overshoot: 100 ms in steps of 18 takes 6 frames and ends at 108.
// stepMs must be above zero, or the end is never reached.
void TBoxScene::Run(int ms, float dt, int stepMs) {
    const int end = gTime + ms;
    while (gTime < end) Frame(1, dt, stepMs);
}

// Moves the whole group with no physics step, so contacts at the new place wait for the next
// Frame. A box without a group stays put.
void TBoxScene::Shift(const TBlockPtr& box, float dx, float dy) {
    if (box && box->Group) box->Group->Translate(dx, dy);
}

bool TBoxScene::Listed(const TBlockPtr& box) { return gBlockList.Contains(box); }

void OpenPuzzleHud() {
    // The loaders go in before the Init scope is loaded, and the resources are bound only after
    // it. The relative res.xml is looked up in the working folder.
    InstallEffectLoader();
    InstallBMFontLoader();
    LoadResourceDescriptions("res.xml");
    gResManager->LoadScope("Init");
    GetInitResources();
    gParticleImage = gResManager->GetImage("IMAGE_FLASH");
    ResetVisualsGlobals();
    gGame = std::make_shared<TGame>();
    gPlayer = std::make_shared<TPlayer>();
    gWorld = std::make_shared<TWorld>();
    gRedLine = std::make_shared<TRedLine>();
    gThermometer = std::make_shared<TThermometer>();
    gInGameInterface = std::make_shared<TInGameInterface>();
    gVillageType = 1;
}

// Interface parts are let go before the world, player and game, and the bound resources after all
// of them.
void ClosePuzzleHud() {
    ResetVisualsGlobals();
    gParticleImage = nullptr;
    gGameInterface = nullptr;
    gInGameInterface = nullptr;
    gRedLine = nullptr;
    gThermometer = nullptr;
    gWorld = nullptr;
    gPlayer = nullptr;
    gGame = nullptr;
    gVillageType = 0;
    ResetResourceBinding();
}
