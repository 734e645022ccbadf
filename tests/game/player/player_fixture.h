#pragma once
// A small sea for the player fish's tests, without the full gameplay scene:
// - the managers (GameManager, PanelsManager, Revive, ObjectPooler) sit on an inactive host,
//   so that none of their own lifecycle steps runs; their class-wide instances are set by hand
//   and only the fields the player's rules use are filled;
// - the joystick on a 1920 x 1080 canvas (one window pixel per canvas unit);
// - a player fish template built the way player_fish.h describes, spawned by the real
//   GameManager::SpawnPlayerFish and released by the real PlayGame;
// - helpers that put fish, power-ups and bacteria where the player fish touches them.

#include <string>

#include "game/fish/indicator_script.h"
#include "game/player/fish_polygon_collider.h"
#include "game/player/player_controller.h"
#include "game/player/player_fish.h"
#include "game/player/virtual_joystick.h"
#include "game/state/game_manager.h"
#include "game/state/object_pooler.h"
#include "game/state/panels_manager.h"
#include "game/state/revive.h"
#include "platform/physics/collider.h"
#include "platform/render/screen.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_rect.h"
#include "platform/ui/world_text.h"
#include "support/game_fixture.h"

namespace game::test {

using fb::Handle;
using fb::SceneObject;

// A convex outline centred on the origin, w wide and h high.
inline std::vector<glm::vec2> box_outline(float w, float h) {
    return {{-w / 2, -h / 2}, {w / 2, -h / 2}, {w / 2, h / 2}, {-w / 2, h / 2}};
}

class PlayerTest : public fb::test::GameTest {
  protected:
    PlayerTest() {
        fb::Screen::set_window_size({1920.0f, 1080.0f});
        build_managers();
        build_joystick();
        build_player_template();
    }

    // ---- the managers, off stage
    void build_managers() {
        offstage = make("offstage");
        offstage->set_active(false);
        gm = offstage->add_component<GameManager>();
        GameManager::Instance = gm;
        panels = offstage->add_component<PanelsManager>();
        PanelsManager::Instance = panels;
        revive = offstage->add_component<Revive>();
        Revive::Instance = revive;
        pooler = offstage->add_component<ObjectPooler>();
        ObjectPooler::Instance = pooler;

        for (int i = 0; i < kPanelCount; ++i) {
            auto panel = make("panel" + std::to_string(i));
            panel->set_active(false);
            panels->PanelsList.add(panel);
        }
        auto indicator = make("indicator", offstage);
        indicator->add_component<IndicatorScript>();
        gm->TargetIndicator = indicator;

        gm->PlayerFishContainer = make("PlayerFishContainer");
        gm->BossFishesContainer = make("BossFishesContainer");
        sea = make("sea");
        gm->PowerUps_Container = make("PowerUps", sea);
        gm->Bacteria_Container = make("Bacteria", sea);
        gm->Ui = make("Ui");
        for (int i = 0; i < 3; ++i) {
            auto card = make("tutorial" + std::to_string(i));
            card->set_active(false);
            gm->Tutorials.add(card);
        }
        gm->StaminaBar = make("stamina bar")->add_component<fb::Image>();
        gm->ObjectiveFillAmount = make("objective bar")->add_component<fb::Image>();
        gm->ObjectiveFillAmount->set_fill_amount(0.0f);
        gm->ObjectiveFishCount_Text = make("objective label")->add_component<fb::Text>();
        gm->CoinsText = make("coins")->add_component<fb::Text>();
        gm->NoThanksButton = make("no thanks", offstage);
        gm->NoThanksText = make("no thanks text", offstage);
        // An open objective, as every level build leaves it: 0 of 8 "Blue".
        set_objective(0, 8);
    }

    // ---- the joystick: a 300 x 150 background centred on the canvas, the knob inside
    void build_joystick() {
        auto canvas = make("canvas");
        canvas->add_component<fb::Canvas>();
        joystick_object = make("joystick", canvas);
        auto bg = joystick_object->add_component<fb::UiRect>();
        bg->set_size_delta({kPadWidth, kPadHeight});
        joystick_object->add_component<fb::Image>();
        auto knob = make("knob", joystick_object);
        knob->add_component<fb::UiRect>()->set_size_delta({60.0f, 60.0f});
        knob->add_component<fb::Image>()->set_raycast_target(false);
        joystick = joystick_object->add_component<VirtualJoystick>();
        joystick->bgImg = joystick_object->get_component<fb::Image>();
        joystick->jsImg = knob->get_component<fb::Image>();
        gm->Joystick = joystick;
        gm->joystickImage = knob;
    }
    // The window point at local (x, y) of the background (y up from its centre).
    static glm::vec2 pad_point(float x, float y) { return {960.0f + x, 540.0f - y}; }
    glm::vec2 knob_position() const {
        return joystick->jsImg->object().get_component<fb::UiRect>()->anchored_position();
    }

    // ---- the player fish template and its spawn
    void build_player_template() {
        auto t = engine().create_template("Guppy");
        t->add_component<fb::RigidBody2D>();
        t->add_component<fb::PolygonCollider>(box_outline(4.0f, 4.0f))->set_trigger(true);
        auto pc = t->add_component<PlayerController>();
        pc->Speed = 3.0f;
        auto head = t->create_child("head");
        head->set_local_position({0.0f, 1.0f, 0.0f});
        head->add_component<fb::PolygonCollider>(box_outline(1.0f, 1.0f))->set_trigger(true);
        auto anchor = t->create_child("number anchor");
        anchor->create_child("number")->add_component<fb::WorldText>();
        gm->PlayerFish_List.add(t);
    }
    // Spawns the fish as the level build does and runs its first frame (on the menu).
    void spawn() {
        gm->SpawnPlayerFish();
        fish = gm->PlayerFishContainer->child(0);
        controller = fish->get_component<PlayerController>();
        frames(1);
    }
    void play() {
        gm->PlayGame();
        frames(1);
    }
    // Spawned and released, not swimming away from what the tests put in its way.
    void spawn_and_play_still() {
        spawn();
        play();
        controller->Speed = 0.0f;
    }
    fb::PolygonCollider& own_collider() { return *fish->get_component<fb::PolygonCollider>(); }
    fb::PolygonCollider& first_child_collider() {
        return *fish->child_ref(0).get_component<fb::PolygonCollider>();
    }

    // ---- what the fish touches, placed on the fish
    // A computer-controlled fish as the population builds it: a trigger circle on the root and
    // the mouth with the eating rule on its first child.
    Handle<SceneObject> enemy(const std::string& name, const std::string& tag,
                              Handle<SceneObject> parent = {}) {
        auto f = make(name, parent ? parent : sea);
        f->set_tag(tag);
        f->set_position(fish->position());
        f->add_component<fb::CircleCollider>(0.3f)->set_trigger(true);
        auto mouth = make("mouth", f);
        mouth->add_component<fb::PolygonCollider>(box_outline(0.3f, 0.3f))->set_trigger(true);
        mouth->add_component<FishPolygonCollider>();
        return f;
    }
    Handle<SceneObject> boss() {
        auto b = enemy("Shark", "Boss", gm->BossFishesContainer);
        make("label anchor", b);  // child 1, as the boss templates have
        return b;
    }
    Handle<SceneObject> pickup(const std::string& tag, Handle<SceneObject> parent) {
        auto p = make(tag, parent);
        p->set_tag(tag);
        p->set_position(fish->position());
        p->add_component<fb::CircleCollider>(0.2f)->set_trigger(true);
        return p;
    }
    Handle<SceneObject> power_up(const std::string& tag) {
        auto p = pickup(tag, gm->PowerUps_Container);
        gm->PowerUpsList.add(p);
        return p;
    }
    // Enough frames for one fixed step and its contacts.
    void touch() { frames(2); }
    // Runs frames until game time t (seconds since the engine started).
    void run_until(double t) {
        while (engine().clock().time() < t) frames(1);
    }

    void set_objective(int eaten, int target, const std::string& kind = "Blue") {
        GameManager::ObjectiveFish_Name = kind;
        GameManager::Eaten_ObjectiveFishCount = eaten;
        GameManager::ObjectiveFishCount = target;
        pooler->ObjectiveFish_List.clear();
        for (int i = 0; i < target; ++i)
            pooler->ObjectiveFish_List.add(make(kind + " listed", offstage));
    }
    float stamina() const { return gm->StaminaBar->fill_amount(); }
    bool panel_shown(Panel p) const { return panels->panel(p).active_self(); }
    int store_int(std::string_view key) { return engine().store().get(key, 0); }

    static constexpr float kPadWidth = 300.0f;
    static constexpr float kPadHeight = 150.0f;

    Handle<SceneObject> offstage, sea, joystick_object, fish;
    Handle<GameManager> gm;
    Handle<PanelsManager> panels;
    Handle<Revive> revive;
    Handle<ObjectPooler> pooler;
    Handle<VirtualJoystick> joystick;
    Handle<PlayerController> controller;
};

}  // namespace game::test
