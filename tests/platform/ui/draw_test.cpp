// What the UI puts into the draw list: images (pictures and plain rectangles, filled),
// labels, world-space labels through the camera mapping, and overlay labels.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/ui/overlay.h"
#include "platform/ui/text.h"
#include "platform/ui/world_text.h"
#include "ui_fixture.h"

namespace fb::test {
namespace {

// The mesh is left empty because these tests read only the transform and fill of the resulting
// draw command, never its triangles.
PictureRef picture(glm::vec2 native) {
    return std::make_shared<Picture>("pic", native, 100.0f, PictureMesh{});
}

// Draws a label at depth 2, set once at its start.
class FrameRate : public ComponentOf<FrameRate> {
  public:
    static constexpr std::string_view kTypeName = "FrameRate";
    std::string label = "FPS :60";

  protected:
    // The depth set here has to outlast this call: on_draw_overlay never sets it, yet the layer
    // test expects the label at kOverlayLayer + 2.
    void on_start() override { Overlay::set_depth(2); }
    void on_draw_overlay() override { Overlay::label({5, 40, 100, 25}, label); }
};
// Draws one label at depth -1 and puts the depth back.
class Banner : public ComponentOf<Banner> {
  public:
    static constexpr std::string_view kTypeName = "Banner";

  protected:
    void on_draw_overlay() override {
        // Since a depth stays in force after the callback that set it, the old value is saved
        // first so that -1 applies to this label alone.
        int kept = Overlay::depth();
        Overlay::set_depth(-1);
        Overlay::label({0, 0, 50, 50}, "under");
        Overlay::set_depth(kept);
    }
};
class Draw : public UiTest {
  protected:
    // Each call runs one more engine frame, so changes made since the last call show up. The
    // reference leads into the UI system's own list, so read it before running another frame.
    const std::vector<DrawCommand>& drawn() {
        frames(1);
        return ui.draw_list().commands();
    }
    // Also runs a frame, through drawn(). Rectangles and pictures are skipped, and the texts keep
    // the order of the draw list.
    std::vector<std::string> texts() {
        std::vector<std::string> out;
        for (const DrawCommand& c : drawn())
            if (c.kind == DrawCommand::Kind::Text) out.push_back(c.text.text);
        return out;
    }
};

TEST_F(Draw, FillAmountIsClampedAndCutsFilledImagesFromTheRight) {
    // Anchor and pivot are both at the bottom left, so at 1 px per unit the full bar spans x 100
    // to 500.
    auto bar = element("bar", {0, 0}, {0, 0}, {100, 100}, {400, 40});
    auto& image = *bar->get_component<Image>();
    image.set_filled(true);
    // NaN compares false with everything, so a clamp made only of comparisons could let it
    // through; the expected amount is 0.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const std::pair<float, float> cases[] = {
        {-1.0f, 0.0f}, {2.0f, 1.0f}, {0.25f, 0.25f}, {nan, 0.0f}};
    for (auto [set, expected] : cases) {
        image.set_fill_amount(set);
        EXPECT_EQ(image.fill_amount(), expected) << "set " << set;
        const auto& list = drawn();
        if (expected == 0.0f) {
            EXPECT_TRUE(list.empty()) << "an empty bar draws nothing";
            continue;
        }
        ASSERT_EQ(list.size(), 1u);
        EXPECT_FLOAT_EQ(list[0].rect.min.x, 100.0f);
        // Only the right edge moves: an amount of 0.25 gives 100 + 400 * 0.25 = 200.
        EXPECT_FLOAT_EQ(list[0].rect.max.x, 100.0f + 400.0f * expected);
    }
    image.set_filled(false);  // the amount is kept but not used
    // The last amount set was NaN, stored as 0, so a full-width bar here shows that the amount is
    // ignored once filling is off.
    EXPECT_FLOAT_EQ(drawn().at(0).rect.max.x, 500.0f);

    image.set_picture(picture({64, 64}));
    image.set_filled(true);
    image.set_fill_amount(0.5f);
    // With a picture the fraction travels in the command's fill field, rather than being checked
    // as a shortened rectangle.
    EXPECT_EQ(drawn().at(0).picture.fill, 0.5f);
}

TEST_F(Draw, APictureIsMappedOntoTheElementsWindowRectangle) {
    Screen::set_window_size({960, 540});  // 0.5 px per canvas unit
    auto icon = element("icon", {0, 1}, {0, 1}, {100, -100}, {10, 10});
    auto& image = *icon->get_component<Image>();
    image.set_picture(picture({200, 100}));
    // Replaces the 10 x 10 size given above with the picture's 200 x 100; the rectangle checked
    // below depends on it.
    image.set_native_size();
    EXPECT_EQ(icon->get_component<UiRect>()->size_delta(), glm::vec2(200, 100));
    const auto& list = drawn();
    ASSERT_EQ(list.size(), 1u);
    ASSERT_EQ(list[0].kind, DrawCommand::Kind::Picture);
    const glm::mat3& m = list[0].picture.transform;
    // Window rect: x 50..150, y 50..100 (top left at canvas (100, 980)).
    const std::pair<glm::vec2, glm::vec2> corners[] = {
        {{-100, 50}, {50, 50}}, {{100, -50}, {150, 100}}, {{0, 0}, {100, 75}}};
    // Mesh points are centred with y up, while window y runs down, so the transform scales by 0.5,
    // flips y and moves to the centre (100, 75). For (-100, 50): x = 100 - 50 = 50, y = 75 - 25 =
    // 50.
    for (auto [mesh, window] : corners) {
        glm::vec3 p = m * glm::vec3(mesh, 1.0f);
        EXPECT_NEAR(p.x, window.x, 1e-3f);
        EXPECT_NEAR(p.y, window.y, 1e-3f);
    }
}

TEST_F(Draw, PlainRectanglesLabelsAndTheDrawingOrder) {
    auto panel = box("panel", {0, 0}, {600, 400});
    panel->get_component<Image>()->set_corner_radius(20);
    // Built without an Image, so the label adds a single text command and the total stays at
    // three.
    auto label = element("label", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {300, 60}, panel, false);
    auto& text = *label->add_component<Text>("Level 3");
    text.set_font_size(40);
    text.set_bold(true);
    box("later sibling", {0, 0}, {10, 10});
    auto hidden = box("hidden", {0, 0}, {10, 10});
    hidden->set_active(false);
    // Resized after the elements are built, so the expected values hold only if layout uses the
    // window size at draw time.
    Screen::set_window_size({3840, 2160});  // 2 px per unit

    const auto& list = drawn();
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0].kind, DrawCommand::Kind::Rect);
    // The 600 x 400 panel becomes 1200 x 800 px around the centre (1920, 1080): 1920 - 600 = 1320
    // and 1080 - 400 = 680.
    EXPECT_EQ(list[0].rect.min, glm::vec2(1320, 680));
    EXPECT_EQ(list[0].rect.max, glm::vec2(2520, 1480));
    EXPECT_EQ(list[0].rect.corner_radius, 40.0f);
    EXPECT_EQ(list[1].kind, DrawCommand::Kind::Text);
    EXPECT_EQ(list[1].text.text, "Level 3");
    EXPECT_EQ(list[1].text.min, glm::vec2(1620, 1020));
    EXPECT_EQ(list[1].text.size_px, 80.0f);
    EXPECT_TRUE(list[1].text.bold);
    // A panel's children come before its next sibling, hence panel, label, sibling. The 10-unit
    // box is 20 px wide, so it starts 10 px from the centre.
    EXPECT_EQ(list[2].rect.min, glm::vec2(1910, 1070));  // the later sibling, over both
    for (const auto& c : list) EXPECT_EQ(c.layer, UiSystem::kCanvasLayer);
}

TEST_F(Draw, AnInactivePanelDrawnAheadGoesToTheCommandsAheadAndTakesNoPress) {
    auto panel = box("panel", {0, 0}, {600, 400});
    panel->set_active(false);
    panel->set_drawn_ahead(true);
    auto label = element("label", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {300, 60}, panel, false);
    label->add_component<Text>("Catch Pink Fish");
    // Inactive without a flag of its own, so it is left out even though its parent is drawn ahead.
    box("hidden", {0, 0}, {10, 10}, panel)->set_active(false);
    auto stick = box("stick", {0, 0}, {50, 50}, panel);
    stick->set_active(false);
    stick->set_drawn_ahead(true);
    box("menu", {0, 300}, {100, 100});

    EXPECT_EQ(drawn().size(), 1u) << "only the menu";
    // Reads what the frame run by drawn() above left behind; no new frame is needed.
    const std::vector<DrawCommand>& ahead = ui.draw_list().ahead();
    ASSERT_EQ(ahead.size(), 3u) << "the panel, its label and the stick";
    EXPECT_EQ(ahead[0].kind, DrawCommand::Kind::Rect);
    EXPECT_EQ(ahead[0].rect.min, glm::vec2(660, 340));
    EXPECT_EQ(ahead[1].text.text, "Catch Pink Fish");
    EXPECT_EQ(ahead[2].rect.max - ahead[2].rect.min, glm::vec2(50, 50));
    // The point is the centre of both panel and stick. The menu covers y 190 to 290, so it cannot
    // answer the hit.
    EXPECT_FALSE(ui.hit_test({960, 540})) << "what is drawn ahead is not there to press";

    panel->set_active(true);
    // The active panel and its label join the menu in the normal list, while the stick, still
    // inactive, stays ahead.
    EXPECT_EQ(drawn().size(), 3u);
    EXPECT_EQ(ui.draw_list().ahead().size(), 1u) << "the stick";
}

TEST_F(Draw, WorldLabelsFollowTheirObjectThroughTheCamera) {
    auto fish = make("fish");
    auto& label = *fish->add_component<WorldText>("Lv 4");
    label.set_offset({0, 1, 0});
    // Gives the label's centre after a fresh frame. An empty list yields (-1, -1) instead of an
    // invalid index, so the caller's comparison fails cleanly.
    auto centre_of = [&] {
        const auto& list = drawn();
        EXPECT_EQ(list.size(), 1u);
        return list.empty() ? glm::vec2(-1) : (list[0].text.min + list[0].text.max) * 0.5f;
    };
    // Default view: origin at the window centre, 108 px per world unit.
    EXPECT_EQ(centre_of(), glm::vec2(960, 432));
    fish->set_position({2, -3, 0});
    // The offset lifts the label to world (2, -2): 960 + 2 * 108 = 1176 and 540 + 2 * 108 = 756.
    EXPECT_EQ(centre_of(), glm::vec2(1176, 756));
    EXPECT_EQ(ui.draw_list().commands()[0].text.size_px, 54.0f);  // 0.5 world units

    ui.set_world_to_screen([](const glm::vec3& w) { return glm::vec2(w.x * 10, -w.y * 10); });
    // The replaced mapping sends the same world point (2, -2) to (20, 20).
    EXPECT_EQ(centre_of(), glm::vec2(20, 20));
    fish->set_active(false);
    EXPECT_TRUE(drawn().empty());
}

TEST_F(Draw, WorldLabelsComeBeforeTheCanvasAndOverlayLabelsAfterIt) {
    make("fish")->add_component<WorldText>("world");
    auto title = element("title", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {300, 60}, {}, false);
    title->add_component<Text>("canvas");

    make("fps")->add_component<FrameRate>();
    make("banner")->add_component<Banner>();

    // "under" comes last although its layer is lower: overlay labels are listed as they were
    // issued, and the layer field carries the depth.
    EXPECT_EQ(texts(), (std::vector<std::string>{"world", "canvas", "FPS :60", "under"}));
    const auto& list = ui.draw_list().commands();
    EXPECT_EQ(list[0].layer, UiSystem::kWorldTextLayer);
    EXPECT_EQ(list[2].layer, Overlay::kOverlayLayer + 2);
    EXPECT_EQ(list[2].text.min, glm::vec2(5, 40));
    EXPECT_EQ(list[2].text.max, glm::vec2(105, 65));
    EXPECT_EQ(list[3].layer, Overlay::kOverlayLayer - 1);  // drawn under the frame rate
    EXPECT_LT(UiSystem::kWorldTextLayer, UiSystem::kCanvasLayer);
    // Keeps the ranges apart: 499 layers above the canvas layer still lie below an overlay depth
    // of -100.
    EXPECT_LT(UiSystem::kCanvasLayer + 499, Overlay::kOverlayLayer - 100);
    // The list starts afresh every frame.
    EXPECT_EQ(texts().size(), 4u);
}

// The walk skips subtrees without UI elements: elements that arrive later under such a
// subtree, move in from outside the canvas, or go away must still be drawn or dropped.
TEST_F(Draw, ElementsThatArriveMoveOrLeaveLaterAreDrawnExactlyWhileTheyAreThere) {
    auto swarm = make("swarm", canvas_object());  // a plain subtree, like the fish
    auto fish = make("fish", swarm);
    EXPECT_TRUE(drawn().empty());

    auto label = fish->add_component<Text>();
    label->set_text("late");
    fish->add_component<UiRect>()->set_size_delta({100, 40});
    EXPECT_EQ(texts(), std::vector<std::string>{"late"});

    auto outside = make("outside");
    box("card", {0, 0}, {10, 10}, outside);
    EXPECT_EQ(drawn().size(), 1u);  // not under the canvas
    // Moving the parent brings the card in with it, so the swarm must notice UI elements that were
    // created elsewhere.
    outside->set_parent(swarm);
    EXPECT_EQ(drawn().size(), 2u);

    engine().destroy(*label);
    EXPECT_EQ(drawn().size(), 2u);  // removed at the end of the frame that drew it
    EXPECT_EQ(drawn().size(), 1u);
    // Detaching takes the card out of the canvas, and the fish's UiRect draws nothing by itself.
    outside->set_parent(nullptr);
    EXPECT_TRUE(drawn().empty());
    EXPECT_TRUE(swarm->has_ui_elements());  // the fish's UiRect is still there
    fish->destroy();
    // Destruction takes effect during a frame, so one must run before the flags are checked.
    frames(1);
    EXPECT_FALSE(swarm->has_ui_elements());
    // The flag clears all the way up; the Canvas component itself does not count as a UI element.
    EXPECT_FALSE(canvas_object()->has_ui_elements());
}

}  // namespace
}  // namespace fb::test
