// The auxiliary movers that scenes may attach.

#include <cmath>

#include "game/player/move.h"
#include "game/player/player_movement.h"
#include "game/player/simple_rotation.h"
#include "platform/input/input.h"
#include "platform/math/rotation.h"
#include "platform/physics/collider.h"
#include "support/game_fixture.h"

namespace game::test {
namespace {

// Runs three movers one at a time on bare objects, without a game scene. Each test feeds its
// component a stick position, a key or raw axes, steps frames of 1/60 second and compares the
// result with hand-computed values. A speed of 6 makes one frame worth 0.1.
class MoversTest : public fb::test::GameTest {};

TEST_F(MoversTest, MoveTurnsOneDegreeClockwisePerUnitOfStick) {
    auto stick = make("stick");
    stick->set_local_position({30.0f, 0.0f, 0.0f});
    auto body = make("body");
    auto rb = body->add_component<fb::RigidBody3D>();
    auto self = make("mover");
    auto move = self->add_component<Move>();
    move->joyStick = stick;
    move->PlayerFish = body;
    move->Speed = 6.0f;
    EXPECT_EQ(Move::Instance, move);
    frames(1);
    EXPECT_NEAR(self->local_euler_angles().z, 330.0f, 1e-3f);  // -30 degrees
    // Velocity along the right axis it had when the frame began.
    EXPECT_NEAR(rb->velocity().x, 6.0f / 60.0f, 1e-5f);
}

TEST_F(MoversTest, SimpleRotationTurnsFullyIn144FramesAndMovesAtTwiceItsAngle) {
    auto spinner = make("spinner");
    auto rot = spinner->add_component<SimpleRotation>();
    // No travel during the turning half; 180 degrees in 72 frames is 2.5 degrees per frame.
    rot->speed = 0.0f;
    fb::Input::set_key("space", true);
    frames(72);
    EXPECT_NEAR(spinner->local_euler_angles().z, 180.0f, 1e-2f);
    frames(72);
    const float z = spinner->local_euler_angles().z;
    // A full turn may read just above 0 or just below 360, so the distance to the nearer one is
    // measured.
    EXPECT_NEAR(std::min(z, 360.0f - z), 0.0f, 1e-2f);
    fb::Input::set_key("space", false);

    // At 45 degrees the motion points straight up.
    spinner->set_local_euler_angles({0.0f, 0.0f, 45.0f});
    spinner->set_position(glm::vec3(0.0f));
    rot->speed = 6.0f;
    frames(1);
    // Twice 45 is 90 degrees: cosine 0 leaves x alone, sine 1 puts the whole 0.1 into y.
    EXPECT_NEAR(spinner->position().x, 0.0f, 1e-5f);
    EXPECT_NEAR(spinner->position().y, 0.1f, 1e-5f);
}

TEST_F(MoversTest, PlayerMovementNeverMovesAlongX) {
    auto walker = make("walker");
    auto mover = walker->add_component<PlayerMovement>();
    mover->MovementSpeed = 6.0f;
    fb::Input::set_raw_axis("Horizontal", 1.0f);
    fb::Input::set_raw_axis("Vertical", -0.5f);
    // Ten frames of 0.1 give 1.0 along z and -0.5 along y; the input is not normalised.
    frames(10);
    EXPECT_EQ(walker->position().x, 0.0f);
    EXPECT_NEAR(walker->position().y, -0.5f, 1e-4f);  // vertical input: world y
    EXPECT_NEAR(walker->position().z, 1.0f, 1e-4f);   // horizontal input: world z
    EXPECT_NEAR(glm::dot(walker->forward(), glm::normalize(glm::vec3(0, -0.5f, 1))), 1.0f, 1e-4f);
}

}  // namespace
}  // namespace game::test
