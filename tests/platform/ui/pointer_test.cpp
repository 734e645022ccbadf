// Pointer routing: which element takes a press, where drags and the release go, and a
// joystick-like handler converting pointer positions into its background (or failing to).

#include <gtest/gtest.h>

#include <cmath>

#include "platform/ui/pointer_handler.h"
#include "ui_fixture.h"

namespace fb::test {
namespace {

// Records "<object> down|drag|up @x,y from px,py".
class Touch : public ComponentOf<Touch>, public PointerHandler {
  public:
    static constexpr std::string_view kTypeName = "Touch";
    // When set, every callback throws before it records anything, so a failing handler leaves no
    // entry in calls().
    bool fail = false;

    void on_pointer_down(const PointerEventData& e) override { note("down", e); }
    void on_pointer_drag(const PointerEventData& e) override { note("drag", e); }
    void on_pointer_up(const PointerEventData& e) override { note("up", e); }

  private:
    // Objects write to one shared list, which makes the order of events across them visible.
    // Coordinates are cut to whole numbers to keep the expected strings exact.
    void note(const char* what, const PointerEventData& e) {
        if (fail) throw std::runtime_error("handler broke");
        auto i = [](float v) { return std::to_string(static_cast<int>(v)); };
        calls().push_back(object().name() + " " + what + " @" + i(e.position.x) + "," +
                          i(e.position.y) + " from " + i(e.press_position.x) + "," +
                          i(e.press_position.y));
    }
};

class Pointer : public UiTest {
  protected:
    // Two overlapping 200 x 200 boxes: "back" at the centre, "front" 100 px to the right,
    // created later so drawn over it; "front" has a child "badge" in its middle.
    Pointer() {
        back = box("back", {0, 0}, {200, 200});
        front = box("front", {100, 0}, {200, 200});
        badge = box("badge", {0, 0}, {50, 50}, front);
        for (auto& o : {back, front, badge}) o->add_component<Touch>();
    }
    // Clears the record first, so the result holds just this press and release. tap() runs the
    // frame that delivers them.
    std::vector<std::string> press_at(glm::vec2 at) {
        calls().clear();
        tap(at);
        return calls();
    }
    Handle<SceneObject> back, front, badge;
};

TEST_F(Pointer, APressGoesToTheTopmostPointerHitElement) {
    // In window pixels "back" covers x 860 to 1060 and "front" 960 to 1160, so x = 1010 lies in
    // both. The centre of "front", 1060, is also the right edge of "back": the inactive case
    // relies on that edge counting as inside.
    const glm::vec2 overlap{1010, 540}, only_back{900, 540}, centre_of_front{1060, 540};
    struct Case {
        const char* name;
        std::function<void()> setup;
        glm::vec2 at;
        std::string taker;  // empty: nobody
    };
    const Case cases[] = {
        {"later sibling wins", [] {}, overlap, "front"},
        {"child over its parent", [] {}, centre_of_front, "badge"},
        {"only the back box is there", [] {}, only_back, "back"},
        {"front ignores hits", [&] { front->get_component<Image>()->set_raycast_target(false); },
         overlap, "back"},
        {"inactive front and its child", [&] { front->set_active(false); }, centre_of_front,
         "back"},
        {"disabled image", [&] { front->get_component<Image>()->set_enabled(false); }, overlap,
         "back"},
        {"nothing under the point", [] {}, {10, 10}, ""},
    };
    for (const Case& c : cases) {
        // Undoes what earlier cases changed on "front", so the cases do not depend on their order.
        front->set_active(true);
        front->get_component<Image>()->set_raycast_target(true);
        front->get_component<Image>()->set_enabled(true);
        c.setup();
        auto got = press_at(c.at);
        if (c.taker.empty()) {
            EXPECT_TRUE(got.empty()) << c.name;
        } else {
            // One down and one up are expected; a second element reacting to the same press would
            // add entries.
            ASSERT_EQ(got.size(), 2u) << c.name;
            EXPECT_EQ(got[0].substr(0, got[0].find(' ')), c.taker) << c.name;
        }
    }
}

TEST_F(Pointer, APressWithoutAHandlerGoesToTheNearestAncestorThatHasOne) {
    badge->get_component<Touch>()->destroy();
    // Destruction completes with the frame, so the handler is gone before the press. The badge
    // keeps its image and is still what the press hits.
    frames(1);
    EXPECT_EQ(press_at({1060, 540}),
              (std::vector<std::string>{"front down @1060,540 from 1060,540",
                                        "front up @1060,540 from 1060,540"}));
}

TEST_F(Pointer, DragAndReleaseGoToThePressingElementEvenOffIt) {
    pointer(PointerEvent::Kind::Down, {900, 540});
    pointer(PointerEvent::Kind::Drag, {1100, 540});  // over "front" now
    pointer(PointerEvent::Kind::Drag, {10, 10});     // off every element
    pointer(PointerEvent::Kind::Up, {10, 20});
    pointer(PointerEvent::Kind::Drag, {900, 540});  // after the release: nobody's
    // The five events are queued together and handled in order within one frame. The press
    // position stays at (900, 540) throughout, however far the pointer moves.
    frames(1);
    EXPECT_EQ(calls(), (std::vector<std::string>{
                           "back down @900,540 from 900,540", "back drag @1100,540 from 900,540",
                           "back drag @10,10 from 900,540", "back up @10,20 from 900,540"}));
    EXPECT_EQ(ui.pressed_object(), nullptr);
}

TEST_F(Pointer, AFailingHandlerEndsAloneAndLaterEventsStillArrive) {
    back->get_component<Touch>()->fail = true;
    pointer(PointerEvent::Kind::Down, {900, 540});
    pointer(PointerEvent::Kind::Up, {900, 540});
    pointer(PointerEvent::Kind::Down, {1010, 540});
    frames(1);
    EXPECT_TRUE(log.contains("error: Touch on 'back', pointer down: handler broke"));
    // The exception on the press does not cancel it: the release still goes to "back" and fails
    // there as well.
    EXPECT_TRUE(log.contains("error: Touch on 'back', pointer up: handler broke"));
    EXPECT_EQ(calls(), (std::vector<std::string>{"front down @1010,540 from 1010,540"}));
    // The last press has no release, so "front" still holds it.
    EXPECT_EQ(ui.pressed_object(), front);
}

TEST_F(Pointer, ADestroyedPressTargetGetsNothingMore) {
    pointer(PointerEvent::Kind::Down, {900, 540});
    // The press must be delivered first, so that "back" is the held target at the time it is
    // destroyed.
    frames(1);
    back->destroy();
    frames(1);
    // Drops the recorded press; anything found later can only come from the drag or the release.
    calls().clear();
    pointer(PointerEvent::Kind::Drag, {950, 540});
    pointer(PointerEvent::Kind::Up, {950, 540});
    frames(1);
    EXPECT_TRUE(calls().empty());
}

// A joystick as the game builds one: the direction is the pointer's place on the background,
// from its pivot, in halves of the background's size, at most 1 long.
class Stick : public ComponentOf<Stick>, public PointerHandler {
  public:
    static constexpr std::string_view kTypeName = "Stick";
    // Must be set before the first pointer event, because steer() dereferences it without a check.
    Handle<UiRect> background;
    glm::vec2 direction{0.0f};
    int failed_conversions = 0;

    // Steers on the press too, so a touch away from the pivot gives a direction before any drag.
    void on_pointer_down(const PointerEventData& e) override { steer(e.position); }
    void on_pointer_drag(const PointerEventData& e) override { steer(e.position); }
    void on_pointer_up(const PointerEventData&) override { direction = glm::vec2(0.0f); }

  private:
    void steer(glm::vec2 at) {
        glm::vec2 local;
        // Returns before touching the direction, so a failed conversion keeps the last good one.
        if (!screen_point_to_local(*background, at, local)) {
            ++failed_conversions;
            return;
        }
        // The local point is measured from the pivot, so a centred pivot is needed for equal reach
        // on both sides: 200 units on a 400-unit background give 2 * 200 / 400 = 1.
        direction = 2.0f * local / background->size();
        // Only longer vectors are normalized. Shorter ones keep their strength, and the zero
        // vector at the pivot would turn into NaN.
        if (glm::length(direction) > 1.0f) direction = glm::normalize(direction);
    }
};

using Joystick = UiTest;

TEST_F(Joystick, PressAndDragConvertIntoTheBackgroundAndAFailedConversionChangesNothing) {
    Screen::set_window_size({960, 540});  // half scale: the 400-unit background is 200 px
    auto bg = element("joystick", {0, 0}, {0.5f, 0.5f}, {300, 300}, {400, 400});
    auto& stick = *bg->add_component<Stick>();
    stick.background = bg->get_component<UiRect>();
    const glm::vec2 pivot{150, 390};
    struct Step {
        PointerEvent::Kind kind;
        glm::vec2 at;
        glm::vec2 direction;
    };
    const float d = std::sqrt(0.5f);
    // Offsets are in pixels at half scale: 100 px are 200 units, a full deflection. The corner
    // gives (1, 1), shortened to (d, d), and 700 px down gives (0, -7), shortened to (0, -1).
    const Step steps[] = {
        {PointerEvent::Kind::Down, pivot, {0, 0}},
        {PointerEvent::Kind::Drag, pivot + glm::vec2(100, 0), {1, 0}},     // right edge
        {PointerEvent::Kind::Drag, pivot + glm::vec2(100, -100), {d, d}},  // top right
        {PointerEvent::Kind::Drag, pivot + glm::vec2(0, 700), {0, -1}},    // far below, off it
    };
    for (const Step& s : steps) {
        pointer(s.kind, s.at);
        // One frame per step, because each step's direction is checked before the next event
        // replaces it.
        frames(1);
        EXPECT_NEAR(stick.direction.x, s.direction.x, 1e-5f);
        EXPECT_NEAR(stick.direction.y, s.direction.y, 1e-5f);
    }
    bg->set_local_scale({0, 0, 1});  // degenerate: the drag cannot be converted
    pointer(PointerEvent::Kind::Drag, pivot);
    frames(1);
    EXPECT_EQ(stick.failed_conversions, 1);
    // Still the result of the last step, the drag far below the background.
    EXPECT_EQ(stick.direction, glm::vec2(0, -1));
    // The release needs no conversion, so it resets the direction even while the background has
    // zero scale.
    pointer(PointerEvent::Kind::Up, pivot);
    frames(1);
    EXPECT_EQ(stick.direction, glm::vec2(0, 0));
}

}  // namespace
}  // namespace fb::test
