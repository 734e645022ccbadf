// The fixed on-screen joystick: deflection, knob, options, keys when not held.

#include <cmath>
#include <ostream>

#include "platform/ui/button.h"
#include "platform/ui/fixed_joystick.h"
#include "platform/ui/ui_fixture.h"

namespace fb::test {
namespace {

// Drives an on-screen stick through the input queue and checks both the reading and the knob it
// moves. The pad is 200 by 100 at the canvas centre, with a 40 by 40 knob as its child. Each
// helper pushes one pointer event and then runs a frame, because the stick sees the event only
// when the frame delivers it. The pointer's offset from the pad's centre is divided by half the
// pad's size, then shaped by the axis, dead zone and snap options. With no pointer held, the raw
// input axes supply the reading instead.
class FixedJoystickTest : public UiTest {
  protected:
    FixedJoystickTest() {
        pad = box("pad", {0.0f, 0.0f}, {200.0f, 100.0f});
        knob = box("knob", {0.0f, 0.0f}, {40.0f, 40.0f}, pad);
        // The knob lies over the pad, so it is taken out of hit testing and a press on it hits the
        // pad itself.
        knob->get_component<Image>()->set_raycast_target(false);
        stick = pad->add_component<FixedJoystick>();
        stick->set_knob(knob->get_component<UiRect>());
        ui = std::make_unique<UiSystem>(engine());
    }
    // Window point at local (x, y) of the pad (y up from its centre at 960, 540).
    static glm::vec2 at(float x, float y) { return {960.0f + x, 540.0f - y}; }
    void press(float x, float y) {
        pointer(PointerEvent::Kind::Down, at(x, y));
        frames(1);
    }
    void drag(float x, float y) {
        pointer(PointerEvent::Kind::Drag, at(x, y));
        frames(1);
    }
    void release() {
        pointer(PointerEvent::Kind::Up, at(0, 0));
        frames(1);
    }
    glm::vec2 knob_at() const { return knob->get_component<UiRect>()->anchored_position(); }

    Handle<SceneObject> pad, knob;
    Handle<FixedJoystick> stick;
    std::unique_ptr<UiSystem> ui;
};

TEST_F(FixedJoystickTest, TheHalfSizeIsFullDeflectionAndTheDirectionNeverExceedsOne) {
    // With a half size of (100, 50), local (-50, 25) reads (-0.5, 0.5). The corner (100, 50) gives
    // (1, 1), which is longer than 1 and is scaled back to about (0.707, 0.707).
    struct Case {
        glm::vec2 local, expected;
    } cases[] = {
        {{0, 0}, {0, 0}},           {{100, 0}, {1, 0}},
        {{-50, 25}, {-0.5f, 0.5f}}, {{100, 50}, {std::sqrt(0.5f), std::sqrt(0.5f)}},
        {{0, -400}, {0, -1}},
    };
    press(0, 0);
    for (const Case& c : cases) {
        drag(c.local.x, c.local.y);
        EXPECT_NEAR(stick->horizontal(), c.expected.x, 1e-4f);
        EXPECT_NEAR(stick->vertical(), c.expected.y, 1e-4f);
        EXPECT_NEAR(knob_at().x, c.expected.x * 100.0f, 1e-2f);
        EXPECT_NEAR(knob_at().y, c.expected.y * 50.0f, 1e-2f);
    }
    EXPECT_TRUE(stick->held());
    release();
    EXPECT_FALSE(stick->held());
    EXPECT_EQ(stick->direction(), glm::vec2(0.0f));
    EXPECT_EQ(knob_at(), glm::vec2(0.0f));
}

TEST_F(FixedJoystickTest, AxesOptionDeadZoneAndKnobRangeShapeTheReading) {
    stick->set_axes(FixedJoystick::Axes::Horizontal);
    stick->set_knob_range(0.5f);
    // The raw reading is (0.5, 1). Its y is dropped before the length is limited; limiting first
    // would shrink x to about 0.447. The knob then sits at 0.5 * 100 * 0.5 = 25.
    press(50, 50);
    EXPECT_EQ(stick->direction(), glm::vec2(0.5f, 0.0f));
    EXPECT_NEAR(knob_at().x, 25.0f, 1e-3f);

    stick->set_axes(FixedJoystick::Axes::Both);
    stick->set_dead_zone(0.2f);
    drag(10, 5);  // length about 0.14
    EXPECT_EQ(stick->direction(), glm::vec2(0.0f));
    drag(30, 0);
    // Beyond the dead zone the reading is not rescaled: 0.3 stays 0.3 instead of restarting from 0
    // at the 0.2 edge.
    EXPECT_NEAR(stick->horizontal(), 0.3f, 1e-4f);
}

TEST_F(FixedJoystickTest, SnappingGivesEightDirections) {
    stick->set_snap_x(true);
    stick->set_snap_y(true);
    struct Case {
        glm::vec2 local, expected;
    } cases[] = {
        {{80, 10}, {1, 0}},     // (0.8, 0.2): 14 degrees off the x axis
        {{60, 40}, {1, 1}},     // (0.6, 0.8): 37 degrees off the y axis, a diagonal
        {{-10, -45}, {0, -1}},  // (-0.1, -0.9): 6 degrees off the y axis
        {{0, 0}, {0, 0}},
    };
    press(0, 0);
    for (const Case& c : cases) {
        drag(c.local.x, c.local.y);
        // Exact comparison works because snapped axes are whole numbers. A snapped diagonal is (1,
        // 1), so its length may exceed 1.
        EXPECT_EQ(stick->direction(), c.expected) << c.local.x << ", " << c.local.y;
    }
}

TEST_F(FixedJoystickTest, TheKeysSteerWhileNoPointerHoldsIt) {
    stick->set_snap_y(true);
    Input::set_raw_axis("Horizontal", 1.0f);
    Input::set_raw_axis("Vertical", 0.5f);
    // The keys give (1, 0.5), length about 1.118, which is limited to (0.894, 0.447). Only y
    // snaps, so x keeps its limited value.
    EXPECT_NEAR(stick->horizontal(), 2.0f / std::sqrt(5.0f), 1e-4f);
    EXPECT_EQ(stick->vertical(), 1.0f);  // 26.6 degrees off x: snapped up
    press(-100, 0);
    EXPECT_EQ(stick->direction(), glm::vec2(-1.0f, 0.0f));  // the pointer wins
}

// A second finger presses buttons while the first steers; on the joystick it takes nothing.
TEST_F(FixedJoystickTest, ASecondFingerPressesButtonsWhileTheFirstHoldsTheJoystick) {
    auto button_object = box("pause", {600, 300}, {100, 100});
    int clicks = 0;
    button_object->add_component<Button>()->add_click_handler([&] { ++clicks; });
    const glm::vec2 button_at{960.0f + 600.0f, 540.0f - 300.0f};
    auto second = [](PointerEvent::Kind kind, glm::vec2 where) {
        Input::push_pointer({kind, where, 1});
    };

    press(0, 0);
    drag(50, 0);
    second(PointerEvent::Kind::Down, button_at);
    // This drag passes over the pad but belongs to the finger that pressed the button, so the
    // stick must stay at 50 / 100 = 0.5.
    second(PointerEvent::Kind::Drag, at(-80, 0));
    second(PointerEvent::Kind::Up, button_at);
    frames(1);
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(stick->held());
    EXPECT_NEAR(stick->horizontal(), 0.5f, 1e-4f);

    second(PointerEvent::Kind::Down, at(-80, 0));
    second(PointerEvent::Kind::Up, at(-80, 0));
    drag(0, 25);
    EXPECT_EQ(stick->direction(), glm::vec2(0.0f, 0.5f));
    EXPECT_EQ(clicks, 1);
    release();
    EXPECT_FALSE(stick->held());
}

}  // namespace
}  // namespace fb::test
