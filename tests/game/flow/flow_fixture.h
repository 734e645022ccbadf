#pragma once
// The real gameplay scene behind the consent scene, as the app registers them (Consent at
// index 0, Gameplay at 1). `start(...)` stores the keys a test needs, loads the gameplay
// scene and runs its first frame, so every start step (the level build, the start routing)
// has run.

#include <stdexcept>
#include <string>

#include "game/player/player_controller.h"
#include "game/scenes/first_scene.h"
#include "game/scenes/gameplay_scene.h"
#include "game/state/game_manager.h"
#include "game/state/keys.h"
#include "game/state/object_pooler.h"
#include "game/state/panels_manager.h"
#include "platform/physics/collider.h"
#include "platform/ui/button.h"
#include "support/game_fixture.h"

namespace game::test {

class FlowTest : public fb::test::GameTest {
  public:
    FlowTest() {
        engine().register_scene(std::string(kFirstSceneName), build_first_scene);
        engine().register_scene(std::string(kGameplaySceneName), build_gameplay_scene);
    }

    // Level `level`; tutorial finished unless `tutorial`; boss tutorial pending.
    void start(int level = 0, bool tutorial = false) {
        store->set(keys::LevelNumber, level);
        store->set(keys::Tutorial, tutorial ? 0 : 1);
        load_now();
    }
    // Builds the gameplay scene now and runs its first frame (the start steps).
    void load_now() {
        engine().load_scene_now(kGameplaySceneName);
        frames(1);
    }
    // Through the consent scene, as a later launch of the app does.
    void launch() {
        store->set(keys::isConsentYes, 1);
        engine().load_scene_now(kFirstSceneName);
        frames(2);  // the consent scene's frame asks for the gameplay scene; then its start
    }
    // Game time passes in frames of 1/60 s.
    void seconds(double s) { frames(static_cast<int>(s * 60.0 + 0.5)); }

    GameManager& gm() { return GameManager::Instance.checked(); }
    ObjectPooler& pooler() { return ObjectPooler::Instance.checked(); }
    PanelsManager& panels() { return PanelsManager::Instance.checked(); }
    fb::SceneObject& panel(Panel p) { return panels().panel(p); }
    fb::SceneObject& player() { return gm().player_fish(); }
    PlayerController& controller() { return gm().player_controller(); }
    bool first_child_collider_enabled() {
        return player().child_ref(0).get_component<fb::PolygonCollider>()->enabled();
    }
    // The Button on a panel's object or below it whose caption reads `caption`.
    static fb::Button* find_button(const fb::SceneObject& root, const std::string& caption) {
        if (auto b = root.get_component<fb::Button>(); b && b->caption() == caption) return b.get();
        for (const fb::SceneObject* child : root.children())
            if (fb::Button* b = find_button(*child, caption)) return b;
        return nullptr;
    }
    fb::Button& button(fb::SceneObject& root, const std::string& caption) {
        fb::Button* b = find_button(root, caption);
        if (!b) throw std::runtime_error("no button \"" + caption + "\" under " + root.name());
        return *b;
    }
    void press(fb::SceneObject& root, const std::string& caption) { button(root, caption).click(); }
};

}  // namespace game::test
