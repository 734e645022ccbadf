// The player fish in the real gameplay scene: its template, the joystick's layout and the
// flow's switches working together.

#include <string>

#include "game/player/player_controller.h"
#include "game/player/virtual_joystick.h"
#include "game/scenes/first_scene.h"
#include "game/scenes/gameplay_scene.h"
#include "game/state/game_manager.h"
#include "game/state/keys.h"
#include "game/state/object_pooler.h"
#include "game/state/panels_manager.h"
#include "platform/input/input.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/ui_rect.h"
#include "support/game_fixture.h"

namespace game::test {
namespace {

// Loads the real gameplay scene and drives it as a player would, through the Play button and
// pointer events, then checks eating, pickups and steering. The constructor loads the scene and
// runs one frame, which leaves the game on the main menu; a test calls press_play() before it
// expects the fish to take part. Objects are reached through the managers' class-wide instances,
// so these helpers work only after the load.
class GameplaySceneTest : public fb::test::GameTest {
  protected:
    GameplaySceneTest() {
        engine().register_scene(std::string(kFirstSceneName), build_first_scene);
        engine().register_scene(std::string(kGameplaySceneName), build_gameplay_scene);
        store->set(keys::Tutorial, 1);
        engine().load_scene_now(kGameplaySceneName);
        frames(1);
    }
    GameManager& gm() { return *GameManager::Instance; }
    // The main menu's play button, as the player presses it.
    void press_play() {
        // Searched by caption within the main menu panel only, so a "Play" button elsewhere cannot
        // be picked.
        fb::Button* play =
            find_button(*PanelsManager::Instance->PanelsList[panel_index(Panel::MainMenu)], "Play");
        // A failed ASSERT leaves only this helper; the calling test carries on.
        ASSERT_NE(play, nullptr);
        play->click();
        frames(1);
    }
    // Depth-first search that includes the root itself; the first button with the caption wins,
    // and null means there is none.
    static fb::Button* find_button(const fb::SceneObject& root, const std::string& caption) {
        if (auto b = root.get_component<fb::Button>(); b && b->caption() == caption) return b.get();
        for (const fb::SceneObject* child : root.children())
            if (fb::Button* b = find_button(*child, caption)) return b;
        return nullptr;
    }
    fb::SceneObject& fish() { return gm().player_fish(); }
    fb::SceneObject& objective_fish() { return *ObjectPooler::Instance->ObjectiveFish_List[0]; }
    // Puts the fish (and its marker) on the player so its mouth overlaps the player's body.
    void put_on_player(fb::SceneObject& other) { other.set_position(fish().position()); }
};

TEST_F(GameplaySceneTest, TheIdleFishOnTheMenuEatsNothingUntilPlay) {
    for (int i = 0; i < 30; ++i) {
        // Placed again before each frame, so the overlap lasts whatever moves either fish.
        put_on_player(objective_fish());
        frames(1);
    }
    EXPECT_EQ(GameManager::Eaten_ObjectiveFishCount, 0);
    EXPECT_FALSE(objective_fish().is_destroy_pending());

    press_play();
    put_on_player(objective_fish());
    // A fixed step is 0.02 s and a frame 1/60 s, so one frame may pass without a contact check;
    // two cover at least one.
    frames(2);
    EXPECT_EQ(GameManager::Eaten_ObjectiveFishCount, 1);
}

TEST_F(GameplaySceneTest, OneSpeedPickupIsOneBoostThoughBothCollidersTouchIt) {
    press_play();
    PlayerController& pc = gm().player_controller();
    pc.Stopped = true;  // hold it at the origin, under the pickup
    const float speed = pc.Speed;
    fb::SceneObject& speed_up = *gm().PowerUpsList[0];
    ASSERT_EQ(speed_up.tag(), "SpeedUp");
    put_on_player(speed_up);
    frames(2);
    // A boost is worth 2, so counting both colliders would give speed + 4.
    EXPECT_EQ(pc.Speed, speed + 2.0f);
}

TEST_F(GameplaySceneTest, ThePadsRightEdgeSteersTheFishRight) {
    press_play();
    const fb::FloatRect pad =
        gm().Joystick->bgImg->object().get_component<fb::UiRect>()->window_rect();
    // One pixel inside the edge, so the press still lands on the pad.
    const glm::vec2 right_edge{pad.max.x - 1.0f, pad.center().y};
    fb::Input::push_pointer({fb::PointerEvent::Kind::Down, right_edge});
    frames(1);
    const glm::vec3 d = gm().Joystick->InputDirection();
    EXPECT_NEAR(d.x, 1.0f, 0.02f);
    EXPECT_NEAR(d.z, 0.0f, 0.02f);
    // No release is sent, so the stick stays held. A quarter turn of the heading takes five frames
    // at 20 radians per second, and the rest let the fish's body catch up.
    frames(30);
    EXPECT_NEAR(fish().up().x, 1.0f, 1e-3f);
}

}  // namespace
}  // namespace game::test
