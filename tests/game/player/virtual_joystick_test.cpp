// The game's own joystick: where a press points, where the knob goes, the drag time.

#include <cmath>
#include <limits>

#include "platform/input/input.h"
#include "player_fixture.h"

namespace game::test {
namespace {

using Kind = fb::PointerEvent::Kind;

fb::PointerEventData at(glm::vec2 window_point, Kind kind = Kind::Drag) {
    fb::PointerEventData e;
    e.kind = kind;
    e.position = window_point;
    return e;
}

class VirtualJoystickTest : public PlayerTest {};

struct PressCase {
    const char* name;
    glm::vec2 local;  // from the background's centre, y up
    glm::vec3 direction;
    glm::vec2 knob;
};

TEST_F(VirtualJoystickTest, APressPointsAtMostFullDeflectionAndTheKnobFollowsAtAThird) {
    const float w = kPadWidth, h = kPadHeight;
    const float diag = std::sqrt(0.5f);
    const PressCase cases[] = {
        {"centre", {0, 0}, {0, 0, 0}, {0, 0}},
        {"middle of the right edge", {w / 2, 0}, {1, 0, 0}, {w / 3, 0}},
        {"middle of the bottom edge", {0, -h / 2}, {0, 0, -1}, {0, -h / 3}},
        {"top-right corner", {w / 2, h / 2}, {diag, 0, diag}, {diag * w / 3, diag * h / 3}},
        {"outside, far left", {-2 * w, 0}, {-1, 0, 0}, {-w / 3, 0}},
        {"a quarter in, down-right", {w / 4, -h / 4}, {0.5f, 0, -0.5f}, {w / 6, -h / 6}},
    };
    frames(1);
    for (const PressCase& c : cases) {
        SCOPED_TRACE(c.name);
        joystick->on_pointer_down(at(pad_point(c.local.x, c.local.y), Kind::Down));
        const glm::vec3 d = joystick->InputDirection();
        EXPECT_NEAR(d.x, c.direction.x, 1e-4f);
        EXPECT_EQ(d.y, 0.0f);
        EXPECT_NEAR(d.z, c.direction.z, 1e-4f);
        EXPECT_LE(glm::length(d), 1.0f + 1e-6f);
        EXPECT_NEAR(knob_position().x, c.knob.x, 1e-3f);
        EXPECT_NEAR(knob_position().y, c.knob.y, 1e-3f);
    }
}

TEST_F(VirtualJoystickTest, ReleaseCentresButKeepsTheDragTime) {
    set_frame_time(0.25);
    frames(1);
    joystick->on_pointer_down(at(pad_point(kPadWidth / 2, 0), Kind::Down));
    joystick->on_pointer_drag(at(pad_point(0, kPadHeight / 2)));
    // A point that cannot be converted still counts its frame time and changes nothing else.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    joystick->on_pointer_drag(at({nan, nan}));
    EXPECT_EQ(joystick->InputDirection(), glm::vec3(0, 0, 1));
    EXPECT_FLOAT_EQ(joystick->movment, 0.75f);

    joystick->on_pointer_up(at(pad_point(0, kPadHeight / 2), Kind::Up));
    EXPECT_EQ(joystick->InputDirection(), glm::vec3(0.0f));
    EXPECT_EQ(knob_position(), glm::vec2(0.0f));
    EXPECT_FLOAT_EQ(joystick->movment, 0.75f);
}

TEST_F(VirtualJoystickTest, PressesOnTheKnobReachTheJoystickThroughTheUi) {
    // The fixture's UiSystem routes the queued pointer events.
    fb::Input::set_multi_touch(true);
    frames(1);
    EXPECT_FALSE(fb::Input::multi_touch());  // its start leaves one touch only

    // The knob sits over the centre; it takes no hits, so the background gets the press.
    fb::Input::push_pointer({Kind::Down, pad_point(0, 0)});
    fb::Input::push_pointer({Kind::Drag, pad_point(-kPadWidth / 2, 0)});
    frames(1);
    EXPECT_EQ(joystick->InputDirection(), glm::vec3(-1, 0, 0));
    EXPECT_NEAR(knob_position().x, -kPadWidth / 3, 1e-3f);
    EXPECT_FLOAT_EQ(joystick->movment, 2.0f / 60.0f);

    fb::Input::push_pointer({Kind::Up, pad_point(-kPadWidth / 2, 0)});
    frames(1);
    EXPECT_EQ(joystick->InputDirection(), glm::vec3(0.0f));
}

TEST_F(VirtualJoystickTest, KeysSteerThroughTheSameStickWhileNoFingerHoldsIt) {
    set_frame_time(0.25);
    frames(1);
    // Arrow keys (or WASD, or a controller's stick) to the upper right: the knob moves as a
    // drag there would, and each frame counts as drag time.
    fb::Input::set_raw_axis("Horizontal", 1.0f);
    fb::Input::set_raw_axis("Vertical", 1.0f);
    frames(2);
    const float diag = std::sqrt(0.5f);
    EXPECT_NEAR(joystick->InputDirection().x, diag, 1e-4f);
    EXPECT_NEAR(joystick->InputDirection().z, diag, 1e-4f);
    EXPECT_NEAR(knob_position().x, diag * kPadWidth / 3, 1e-3f);
    EXPECT_FLOAT_EQ(joystick->movment, 0.5f);

    // A finger on the stick wins over the keys.
    joystick->on_pointer_down(at(pad_point(-kPadWidth / 2, 0), Kind::Down));
    frames(1);
    EXPECT_EQ(joystick->InputDirection(), glm::vec3(-1, 0, 0));
    joystick->on_pointer_up(at(pad_point(-kPadWidth / 2, 0), Kind::Up));

    // Letting go of the keys is a release.
    fb::Input::set_raw_axis("Horizontal", 0.0f);
    fb::Input::set_raw_axis("Vertical", 0.0f);
    frames(1);
    EXPECT_EQ(joystick->InputDirection(), glm::vec3(0.0f));
    EXPECT_EQ(knob_position(), glm::vec2(0.0f));
}

}  // namespace
}  // namespace game::test
