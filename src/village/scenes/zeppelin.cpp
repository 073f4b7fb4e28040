/*
 * Flies the airship from one village to the snow village and swaps the two on the way. Update
 * first places the ship on a small circle around (startx, starty), then runs the step of the
 * current state: departure, flight, change, arrival and widening, each of which sets the next. The
 * change waits until the black veil is complete, because it replaces the village and its villagers
 * at once. Landing brings the newcomers, the starting money and the next dialog. A crushed airship
 * skips all of this and only draws its picture.
 */
#include "village/scenes/zeppelin.h"

#include <cmath>

#include "framework/core/main_loop.h"
#include "framework/effects/particles.h"
#include "framework/resources/res_manager.h"
#include "platform/random.h"
#include "puzzle/world/player.h"
#include "shell/text/language.h"
#include "shell/visuals/cloud.h"
#include "shell/visuals/count.h"
#include "shell/visuals/visuals.h"
#include "village/buildings/build_dialog.h"
#include "village/buildings/upgrades.h"
#include "village/effects/camp_fire.h"
#include "village/effects/village_emitter.h"
#include "village/screen/panel.h"
#include "village/screen/village_screen.h"
#include "village/story/dialog_village.h"
#include "village/villagers/villager.h"
#include "village/walk/walk_graph.h"

namespace {
using V = TVillageCreature;

// Pairs of clouds with shadow, one in each layer, at x drawn from [lo, hi].
void Clouds(int pairs, int lo, int hi) {
    for (int i = 0; i < pairs; ++i) {
        TCloud::Create(static_cast<float>(Rand(lo, hi)), 0, 0, 1);
        TCloud::Create(static_cast<float>(Rand(lo, hi)), 0, 1, 1);
    }
}

// The black veil is complete: the flight may change the village.
bool Black() { return !gFade || gFade->alpha >= 1.0f; }
}  // namespace

// The airship joins no list here, so the caller has to keep it, update it and draw it. Its smoke
// is made at once but stays paused until Depart.
std::shared_ptr<TZeppelin> TZeppelin::Create() {
    auto z = std::make_shared<TZeppelin>();
    z->Image = ResImage("IMAGE_ZEPPELIN_01");
    z->Shadow = ResImage("IMAGE_ZEPPELIN_SHADOW");
    z->radius = 3;
    z->angle_speed = 1.5f;
    z->startx = z->currentx = -120;
    z->starty = z->currenty = 40;
    z->scale = z->shadow_scale = 0.7f;
    z->speed = 0.001f;
    z->shadowx = 30;
    z->shadowy = 250;
    z->width = 600;
    z->width_speed = -2;
    z->shadow_color = gColorNight ? MakeColor(gColorNight->r, gColorNight->g, gColorNight->b) : MakeColor(10, 10, 30);
    z->Smoke = VillageEmitter("EFFECT_ZEPPELIN_SMOKE", -120, 40);
    if (z->Smoke) z->Smoke->Pause = 1;
    return z;
}

int TZeppelin::Remove() {
    StopEmitter(Smoke);
    StopEmitter(CrushedSmoke);
    // Without these pictures Draw and DrawShadow do nothing.
    Image = Shadow = nullptr;
    return 0;
}

// Looks 0 to 2 change only the picture. Look 3 also sets Crushed, which stops Update; otherwise
// the position written here would be worked out again from startx and starty. An unknown look
// changes nothing.
int TZeppelin::Set(int look) {
    switch (look) {
    case 0: Image = ResImage("IMAGE_ZEPPELIN_01"); break;
    case 1: Image = ResImage("IMAGE_ZEPPELIN_02"); break;
    case 2: Image = ResImage("IMAGE_ZEPPELIN"); break;
    case 3:
        Image = ResImage("IMAGE_ZEPPELIN_CRUSHED");
        // Made only once, so setting the look again adds no second smoke.
        if (!CrushedSmoke) CrushedSmoke = VillageEmitter("EFFECT_PORTAL_SMOKE", -100, 200);
        currentx = -100;
        currenty = 200;
        Crushed = 1;
        break;
    default: break;
    }
    return 0;
}

int TZeppelin::Update(float dt) {
    if (Crushed) return 0;
    // The shadow shows while the airship is over the village's ground.
    const float leftEdge = gVillageType == VILLAGE_DESERT ? -110.0f : -500.0f;
    // A shadow_state of 1 fades the shadow out, 0 fades it in. At its desert start the ship
    // circles around x -120 with radius 3, so it stays left of -110 and shows no shadow. In other
    // villages the state keeps its last value.
    if (gVillageType == VILLAGE_DESERT || gVillageType == VILLAGE_SNOW) {
        shadow_state = currentx < leftEdge ? 1 : 0;
        if (currentx > 800) shadow_state = 1;
        shadow_max_alpha = gVillageType == VILLAGE_DESERT ? 1.0f : 0.6f;
    }
    if (shadow_state == 0) {
        if (shadow_alpha < shadow_max_alpha) shadow_alpha += 0.01f * dt;
    } else if (shadow_alpha > 0) {
        shadow_alpha -= 0.01f * dt;
    }
    // Angle 0 is the top of the circle: with starty 40 and radius 3 the ship is at y 37. At 1.5
    // degrees per unit of dt one round takes 240 units.
    const float rad = angle * static_cast<float>(M_PI) / 180.0f;
    currentx = startx + radius * std::sin(rad);
    currenty = starty - radius * std::cos(rad);
    angle += angle_speed * dt;
    if (angle > 360) angle = 0;
    if (angle < 0) angle = 360;
    // The steps move startx and starty after the position was taken from them, so a move, even the
    // jump in ChangeVillage, shows one update later.
    switch (state) {
    case DEPARTURE: Depart(); break;
    case FLYING_OFF: FlyOff(dt); break;
    case CHANGE: ChangeVillage(); break;
    case ARRIVING: Arrive(dt); break;
    case WIDENING: Widen(dt); break;
    default: break;
    }
    if (Smoke) {
        // Taken from the circling position, so the smoke sways with the ship.
        Smoke->x = currentx - 5;
        Smoke->y = currenty + 93;
    }
    return 0;
}

// Runs for a single update, since it sets the next state itself. It hides the panel and switches
// the player's input off before the flight begins.
void TZeppelin::Depart() {
    gCloudEndX = 2000;
    if (Smoke) Smoke->Pause = 0;
    if (VillageState().PanelStartHiding) VillageState().PanelStartHiding();
    VillageState().UserInputEnable = 0;
    state = FLYING_OFF;
    ScrollVillage(300, 0.5f);
    if (gVillage) gVillage->CloudGenTime = gTime + gVillage->CloudGenSpeed;
    Clouds(21, 1000, 2000);
}

void TZeppelin::FlyOff(float dt) {
    if (Smoke && Smoke->GenSpeed < 10) Smoke->GenSpeed += 0.006f * dt;
    // The ship gathers speed slowly: at 0.001 per unit of dt, dx needs about 1000 units to reach
    // 1, while dy stops growing near 0.1.
    if (dx < 1) dx += speed * dt;
    if (startx <= 1500) {
        if (dy < 0.1f) dy += speed * dt;
    } else {
        dy = 0;
    }
    startx += dx * dt;
    starty += dy * dt;
    // Keeps the ship near x 290 on the screen: at startx 1000 the village is scrolled to -710.
    if (startx > 100) ScrollVillage(290 - startx, 0.1f);
    if (startx > 1000) {
        width += width_speed * dt;
        // From 600 at -2 per unit of dt this takes about 70 units; Widen later undoes it.
        if (width < 460) width = 460;
        // The flag is needed because startx stays above 1000 for the rest of this state, and the
        // time of day must move on only once.
        if (!daytime_flag) {
            daytime_flag = 1;
            if (gVillage) {
                if (gVillage->RainEffect) gVillage->RainEffect->GenerationStop = 1;
                gVillage->State.Data.DayTime = TVillageMode::NIGHT;
                gVillage->NextDayTime();
                gVillage->TimeStop = 0;
            }
        }
    }
    if (startx > 1500 && !fade_flag) {
        fade_flag = 1;
        // The veil needs about 100 units of dt to close, and the ship flies on meanwhile. Without
        // a veil Black holds at once and the change follows in the same update.
        if (gFade) gFade->Init(0, 0.01f, 1.0f);
    }
    // The veil stops at exactly 1; compared as floats, so it is always met.
    if (fade_flag && Black()) state = CHANGE;
}

// Runs once, behind the black veil. The snow village is loaded first, then the old villagers are
// cleared, and only then is the first new one made, so that the clearing cannot take him too.
// Without a village screen the villagers and the airship are still set up.
void TZeppelin::ChangeVillage() {
    TVillageMode* v = gVillage.get();
    if (v) {
        v->State.Data.DayTime = TVillageMode::MORNING2;
        v->NextDayTime();
        v->Load(VILLAGE_SNOW);
        v->LoadSnow();
        // A fire still burning in the desert stays there: the snow village
        // gets its own fireplace.
        v->State.DropCampFire();
        v->State.CampFire = TCampFire::Create();
    }
    V::Clear();
    V::Init();
    if (TVillageCreaturePtr orbus = V::CreateRandom(V::ORBUS, gStringText[36])) {
        orbus->ID = V::Orbus_id;
        orbus->x = 115;
        orbus->y = 140;
        orbus->angle = 135;
        orbus->CurrentNode = TNode::Find(115, 140);
        orbus->Brainless = 1;
        if (TUpgradePtr tower = TUpgrade::FindUpgrade("tower01")) {
            // The tower's list and the villager's sweet_home point at each other and are set
            // together; the village data also records the tower as built.
            tower->LivingCreatureList.AddLast(orbus);
            tower->built = 1;
            tower->Hide = 0;
            VillageState().Data.Buildings[TVillageMode::TOWER] = 1;
            orbus->sweet_home = tower;
            orbus->settled = 1;
        }
    }
    // The ship starts again far to the left.
    startx = -1500;
    starty = 300;
    shadowx = 20;
    shadowy = 200;
    dx = 0.9f;
    dy = -0.2f;
    shadow_scale = 0.5f;
    // Set directly instead of through ScrollVillage, so the view is at 1790 at once, with the ship
    // at x 290.
    if (v) v->Scroll_x = 290 - startx;
    // From here the flag holds a time instead of 1: Arrive keeps the screen black until 2000 ms
    // after it.
    fade_flag = gTime;
    state = ARRIVING;
    gCloudStartX = -2000;
    shadow_color = MakeColor(115, 225, 253);
    if (v) {
        v->CloudGenTime = gTime + v->CloudGenSpeed;
        // Snowfall reuses the rain's fields. Its life is drawn as 20 to 50 seconds and
        // RainStartTime as 40 or 50, in steps of ten.
        v->RainEffect = VillageEmitter("EFFECT_SNOW", 0, 0);
        v->RainGenTime = gTime;
        v->RainLifeTime = Rand(2, 5) * 10000;
        v->RainStartTime = Rand(4, 5) * 10000;
    }
    Clouds(61, -2000, 2000);
}

// The ship covers the 1350 pixels from -1500 to -150 in about 1500 units of dt, while starty goes
// from 300 to about 0. It then brakes for some 90 units, coming to rest near x -110, and sinks at
// 0.2 until starty passes 120, about 600 units more.
void TZeppelin::Arrive(float dt) {
    startx += dx * dt;
    starty += dy * dt;
    ScrollVillage(290 - startx, 0.1f);
    if (fade_flag && gTime > fade_flag + 2000) {
        if (gFade) gFade->Init(1.0f, -0.01f, 1.0f);
        // Zeroed so that the veil is started only once; a second Init would make it black again.
        fade_flag = 0;
    }
    if (startx <= -150) return;
    if (dx > 0)
        dx -= 0.01f * dt;
    else
        dx = 0;
    // Sinking starts only when the forward motion has ended.
    dy = dx > 0 ? 0 : 0.2f;
    // While the ship sinks, its shadow draws closer and grows from 0.5 to the ship's own 0.7.
    if (shadowy > 25 && dy != 0) {
        shadowy -= 0.2f * dt;
        if (shadow_scale < scale) shadow_scale += 0.001f * dt;
    }
    if (starty > 120) {
        width_speed = 2;
        state = WIDENING;
        if (Smoke) Smoke->GenerationStop = 1;
    }
}

// Goes from 460 back to 600 in about 70 units of dt. Everything below the early return happens
// once, because the state becomes LANDED.
void TZeppelin::Widen(float dt) {
    width += width_speed * dt;
    if (width <= 600) return;
    width = 600;
    state = LANDED;
    CreateCreatures();
    if (gVillage) {
        if (gVillage->State.UpgradeDialog) gVillage->State.UpgradeDialog->PrepareUpgrades();
        if (const auto& p = gVillage->Panel) {
            if (p->Button_TROPHY) p->Button_TROPHY->locked = 0;
            if (p->Button_PLAY) p->Button_PLAY->locked = 0;
        }
    }
    // The new village starts with a purse of its own, whatever was left.
    if (gPlayer) gPlayer->money = 500;
    // Start, target and current amount are set alike, so the counter has nothing left to count up
    // or down.
    if (const auto& money = VillageState().Money) {
        money->StartAmmount = money->TargetAmmount = 500;
        money->Ammount = 500;
    }
}

// Makes the two newcomers and sends every villager but Orbus walking. ConstantMove[1] and [2] hold
// the target, and [0] is set to 1 in the second loop: the yellow one goes from (-100, 250) to (60,
// 140).
int TZeppelin::CreateCreatures() {
    const struct {
        int colour, text, id;
        float x, y;
        int tx, ty;
    } newcomers[] = {{V::YELLOW, 34, V::Ell_id, -100, 250, 60, 140}, {V::RED, 35, V::Red_id, -70, 250, 80, 140}};
    for (const auto& n : newcomers) {
        TVillageCreaturePtr c = V::CreateRandom(n.colour, gStringText[n.text]);
        if (!c) continue;
        c->ID = n.id;
        c->x = n.x;
        c->y = n.y;
        c->ConstantMove[1] = n.tx;
        c->ConstantMove[2] = n.ty;
    }
    if (gCreatureList)
        for (const TVillageCreaturePtr& c : *gCreatureList) {
            // ChangeVillage has already given him his place and his home.
            if (c->ID == V::Orbus_id) continue;
            c->Hide(0);
            c->Unhide(Rand(200, 500), 0);
            c->Brainless = 1;
            c->angle = 90;
            c->CurrentNode = TNode::Find(static_cast<int>(c->x), static_cast<int>(c->y));
            c->ConstantMove[0] = 1;
        }
    TDialogVillage::Create(2001, 2000, 0);
    return 0;
}

// The shadow hangs at an offset from the ship: with the ship at (-120, 37), offsets of 30 and 250
// put it at (-90, 287) before scaling. Alpha goes back to 1 so that the ship drawn next is not
// faded.
int TZeppelin::DrawShadow() {
    if (shadow_alpha <= 0 || !Shadow) return 0;
    const float k = gVillage ? gVillage->Closing_scale : 1.0f;
    SetAlpha(shadow_alpha);
    SetScale(shadow_scale * k, shadow_scale * k);
    DrawImage(Shadow, (currentx + shadowx) * k, (currenty + shadowy) * k);
    SetAlpha(1);
    return 0;
}

int TZeppelin::Draw() {
    // The shadow is drawn first so that it lies beneath the ship; a crushed ship casts none.
    if (!Crushed) DrawShadow();
    if (!Image) return 0;
    const float k = gVillage ? gVillage->Closing_scale : 1.0f;
    SetScale(scale * k, scale * k);
    DrawImage(Image, currentx * k, currenty * k);
    SetScale(1, 1);
    return 0;
}
