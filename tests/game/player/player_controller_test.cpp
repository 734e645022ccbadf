// Steering: heading and turn, the rectangle, the stop, the tutorial hand-over, the camera,
// the spare fixed-joystick operations, and the fish's own collider waiting for Play.

#include <cmath>
#include <numbers>

#include "game/player/camera_script.h"
#include "platform/input/input.h"
#include "platform/math/rotation.h"
#include "platform/ui/fixed_joystick.h"
#include "player_fixture.h"

namespace game::test {
namespace {

class PlayerControllerTest : public PlayerTest {
  protected:
    float heading_yaw() const { return fb::euler_angles(controller->dummy->rotation()).y; }
};

TEST_F(PlayerControllerTest, TheHeadingTurnsAtTwentyRadiansPerSecond) {
    spawn_and_play_still();
    ASSERT_NEAR(heading_yaw(), 0.0f, 1e-3f);  // a new fish heads up

    const float per_frame_deg = 20.0f / 60.0f * 180.0f / std::numbers::pi_v<float>;
    joystick->set_InputDirection({0.3f, 0.0f, 0.0f});  // right; the length does not matter
    frames(1);
    EXPECT_NEAR(heading_yaw(), per_frame_deg, 1e-2f);
    frames(3);
    EXPECT_NEAR(heading_yaw(), 4 * per_frame_deg, 1e-2f);
    frames(1);
    EXPECT_NEAR(heading_yaw(), 90.0f, 1e-2f);  // arrived: no overshoot

    // Exactly opposite still turns at the full rate; a released stick keeps the heading.
    joystick->set_InputDirection({-1.0f, 0.0f, 0.0f});
    frames(1);
    const float yaw = heading_yaw();
    EXPECT_NEAR(std::abs(yaw - 90.0f), per_frame_deg, 1e-2f);
    joystick->set_InputDirection(glm::vec3(0.0f));
    frames(5);
    EXPECT_NEAR(heading_yaw(), yaw, 1e-3f);
}

struct SteerCase {
    const char* name;
    glm::vec3 stick;
    glm::vec3 swims;  // the fish's up axis and its way
};

TEST_F(PlayerControllerTest, AFishSwimsTheWayItIsSteered) {
    const SteerCase cases[] = {
        {"right", {1, 0, 0}, {1, 0, 0}},
        {"down", {0, 0, -1}, {0, -1, 0}},
        {"left", {-1, 0, 0}, {-1, 0, 0}},
        {"up-right", {0.7071f, 0, 0.7071f}, {0.7071f, 0.7071f, 0}},
    };
    spawn();
    play();
    for (const SteerCase& c : cases) {
        SCOPED_TRACE(c.name);
        joystick->set_InputDirection(c.stick);
        frames(30);  // long enough for any turn to finish
        const glm::vec3 before = fish->position();
        frames(6);
        const glm::vec3 moved = fish->position() - before;
        EXPECT_NEAR(fish->up().x, c.swims.x, 1e-3f);
        EXPECT_NEAR(fish->up().y, c.swims.y, 1e-3f);
        EXPECT_NEAR(glm::length(moved), controller->Speed * 6.0f / 60.0f, 1e-4f);
        EXPECT_NEAR(glm::dot(glm::normalize(moved), c.swims), 1.0f, 1e-4f);
        fish->set_position(glm::vec3(0.0f));
    }
}

TEST_F(PlayerControllerTest, TheFishCoversThreeQuartersOfTheRemainingTurnEachFrame) {
    spawn_and_play_still();
    joystick->set_InputDirection({1, 0, 0});
    frames(1);
    const float yaw = heading_yaw();
    // 0.75 of the heading's turn, clockwise on screen: a rotation about z by -0.75 * yaw.
    EXPECT_NEAR(fb::euler_angles(fish->rotation()).z, 360.0f - 0.75f * yaw, 1e-2f);
}

TEST_F(PlayerControllerTest, TheRectangleIsEnforcedBeforeTheMove) {
    spawn();
    play();
    fish->set_position({20.0f, -30.0f, 0.0f});
    frames(1);
    // Clamped to (14, -14), then one frame's swim up.
    EXPECT_NEAR(fish->position().x, 14.0f, 1e-4f);
    EXPECT_NEAR(fish->position().y, -14.0f + 3.0f / 60.0f, 1e-4f);

    // At the top edge the fish ends a frame beyond it and is pulled back the next.
    fish->set_position({0.0f, 14.0f, 0.0f});
    frames(1);
    EXPECT_NEAR(fish->position().y, 14.0f + 3.0f / 60.0f, 1e-4f);
}

TEST_F(PlayerControllerTest, AStoppedFishSitsAtTheOriginButStillTurns) {
    gm->PlayerFishContainer->set_position({2.0f, 1.0f, 0.0f});
    spawn();  // stopped on the menu
    joystick->set_InputDirection({1, 0, 0});
    fish->set_position({5.0f, 5.0f, 0.0f});
    frames(10);
    EXPECT_EQ(fish->local_position(), glm::vec3(0.0f));
    EXPECT_NEAR(heading_yaw(), 90.0f, 1e-2f);
    EXPECT_NEAR(fish->up().x, 1.0f, 1e-3f);

    // Released, it swims; released stick or not, it never stops by itself.
    controller->Stopped = false;
    joystick->set_InputDirection(glm::vec3(0.0f));
    frames(6);
    EXPECT_NEAR(fish->position().x, 2.0f + 3.0f * 6.0f / 60.0f, 1e-3f);
}

TEST_F(PlayerControllerTest, TheFirstTutorialCardGivesWayAfterTwoSecondsOfDraggingOnlyAfterPlay) {
    spawn();
    gm->Tutorials[0]->set_active(true);
    set_frame_time(0.25);
    frames(1);
    const fb::PointerEventData drag;
    for (int i = 0; i < 7; ++i) joystick->on_pointer_drag(drag);  // 1.75 s
    frames(1);
    EXPECT_FALSE(controller->joystcikMoved);
    joystick->on_pointer_drag(drag);  // 2.0 s: enough, at exactly 2
    frames(1);
    EXPECT_TRUE(controller->joystcikMoved);
    // Not before Play: the card stays.
    EXPECT_TRUE(gm->Tutorials[0]->active_self());
    EXPECT_FALSE(gm->Tutorials[1]->active_self());
    EXPECT_EQ(log.count("Inside"), 0u);

    gm->PlayGame();
    frames(3);
    EXPECT_FALSE(gm->Tutorials[0]->active_self());
    EXPECT_TRUE(gm->Tutorials[1]->active_self());
    EXPECT_EQ(log.count("Inside"), 1u);  // once: card 0 is gone
}

struct CameraCase {
    const char* name;
    glm::vec3 fish;
    glm::vec2 camera;
};

TEST_F(PlayerControllerTest, TheCameraFollowsTheFishInsideItsOwnRectangle) {
    spawn();
    auto cam = make("camera");
    cam->set_position({0.0f, 0.0f, -10.0f});
    auto script = cam->add_component<CameraScript>();
    script->XPositionmin = -5.0f;
    script->XPositionmax = 5.0f;
    script->YPositionmin = -3.0f;
    script->YPositionmax = 3.0f;
    const CameraCase cases[] = {
        {"inside", {3.0f, 2.0f, 0.0f}, {3.0f, 2.0f}},
        {"beyond the top-right", {12.0f, 9.0f, 0.0f}, {5.0f, 3.0f}},
        {"beyond the bottom-left", {-13.0f, -4.0f, 0.0f}, {-5.0f, -3.0f}},
    };
    for (const CameraCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The stopped fish sits at its container's origin: move the container.
        gm->PlayerFishContainer->set_position(c.fish);
        frames(1);
        EXPECT_NEAR(cam->position().x, c.camera.x, 1e-4f);
        EXPECT_NEAR(cam->position().y, c.camera.y, 1e-4f);
        EXPECT_EQ(cam->position().z, -10.0f);
    }
}

TEST_F(PlayerControllerTest, TheOwnColliderWaitsForPlay) {
    spawn();
    // On the menu neither collider takes part: a fish swimming over the idle player is not eaten.
    EXPECT_FALSE(first_child_collider().enabled());
    EXPECT_FALSE(own_collider().enabled());
    EXPECT_EQ(fish->tag(), "Player");
    set_objective(0, 3);
    auto prey = enemy("Blue", "Blue");
    frames(10);
    EXPECT_TRUE(prey);
    EXPECT_FALSE(prey->is_destroy_pending());
    EXPECT_EQ(GameManager::Eaten_ObjectiveFishCount, 0);

    gm->PlayGame();
    frames(1);
    EXPECT_TRUE(own_collider().enabled());
    controller->Speed = 0.0f;
    touch();
    EXPECT_EQ(GameManager::Eaten_ObjectiveFishCount, 1);
    EXPECT_FALSE(prey);
}

TEST_F(PlayerControllerTest, TheSpareOperationsSteerWithTheFixedJoystick) {
    spawn_and_play_still();
    controller->Stopped = true;  // the spare operations alone move it
    auto stick_object = make("fixed stick", joystick_object);
    stick_object->add_component<fb::UiRect>()->set_size_delta({100.0f, 100.0f});
    auto fixed = stick_object->add_component<fb::FixedJoystick>();
    controller->fixedJoystick = fixed;

    // Stick right, key up: (1 + 0, 0 + 1) normalised, 0.05 along it in world axes. (The fixed
    // stick itself also reads the keys while no pointer holds it.)
    fb::PointerEventData press;
    press.position = pad_point(50.0f, 0.0f);
    fixed->on_pointer_down(press);
    fb::Input::set_raw_axis("Vertical", 1.0f);
    const glm::vec3 before = fish->position();
    controller->UpdateMovePlayer();
    const glm::vec3 moved = fish->position() - before;
    EXPECT_NEAR(moved.x, 0.05f * std::sqrt(0.5f), 1e-5f);
    EXPECT_NEAR(moved.y, 0.05f * std::sqrt(0.5f), 1e-5f);

    controller->UpdateLookPlayer();
    EXPECT_NEAR(fish->forward().x, 1.0f, 1e-4f);
}

}  // namespace
}  // namespace game::test
