#pragma once
// The smallest sea the fish components need: a GameManager holding the spot list and the
// player fish container, and helpers to make fish and things that touch them. The
// GameManager sits on an inactive object, so its own level building never runs; the tests set
// exactly the fields the fish read.

#include <string>

#include "game/state/game_manager.h"
#include "platform/core/log.h"
#include "platform/physics/collider.h"
#include "support/game_fixture.h"

namespace game::test {

class FishTest : public fb::test::GameTest {
  protected:
    FishTest() {
        fb::Log::set_stderr_enabled(false);  // a flee logs a line at every contact step
        set_frame_time(0.02);                // one fixed step (one contact step) per frame
        auto holder = make("GameManager");
        holder->set_active(false);
        gm = holder->add_component<GameManager>();
        GameManager::Instance = gm;
        gm->PlayerFishContainer = make("PlayerFishContainer");
    }
    ~FishTest() override { fb::Log::set_stderr_enabled(true); }

    // A computer-controlled fish's root: a circle trigger and the given components.
    template <class... Components>
    fb::Handle<fb::SceneObject> fish(const std::string& tag, glm::vec3 at, float radius = 0.5f) {
        auto o = make("Fish");
        o->set_tag(tag);
        o->set_position(at);
        o->add_component<fb::CircleCollider>(radius)->set_trigger(true);
        (o->add_component<Components>(), ...);
        return o;
    }

    // Something that touches: a trigger circle on a body, with a tag.
    fb::Handle<fb::SceneObject> toucher(const std::string& tag, glm::vec3 at, float radius = 50.0f,
                                        const fb::Handle<fb::SceneObject>& parent = {}) {
        auto o = make(tag + "Toucher", parent);
        o->set_tag(tag);
        o->set_position(at);
        o->add_component<fb::CircleCollider>(radius)->set_trigger(true);
        o->add_component<fb::RigidBody2D>();
        return o;
    }

    // A spot of the spot list that the scene gave, at a fixed place.
    fb::Handle<fb::SceneObject> scene_spot(glm::vec3 at) {
        auto o = make("SceneSpot");
        o->set_position(at);
        gm->MoveSpots_List.add(o);
        return o;
    }

    fb::Handle<GameManager> gm;
};

}  // namespace game::test
