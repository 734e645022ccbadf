// World drawing through the camera: where sprites land in the window, in which order they
// draw, and which ones are left out.

#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "platform/render/screen.h"
#include "platform/render/sprite.h"
#include "platform/render/vector_art.h"
#include "support/engine_fixture.h"

namespace fb::test {
namespace {

// A 100 x 50 px picture at 50 px per unit: 2 x 1 world units.
PictureRef box_picture(const char* name = "Box") {
    return VectorArt({100, 50}, 50.0f)
        .fill_rounded_rect({-50, -25}, {50, 25}, 0, Paint(rgb(0xffffff)))
        .build(name);
}

glm::vec2 apply(const glm::mat3& m, glm::vec2 p) {
    return glm::vec2(m * glm::vec3(p, 1.0f));
}

class WorldDrawing : public EngineTest {
  protected:
    WorldDrawing() : renderer(engine(), list) {
        Screen::set_window_size({800, 600});
        camera_object = make("Main Camera");
        camera_object->set_position({10.0f, -4.0f, -10.0f});
        camera = camera_object->add_component<Camera>();
        camera->set_half_height(3.0f);  // 100 px per world unit in a 600 px tall window
    }
    ~WorldDrawing() override { Screen::reset(); }

    Handle<SpriteRenderer> sprite(const std::string& name, glm::vec3 at,
                                  PictureRef pic = box_picture()) {
        auto o = make(name);
        o->set_position(at);
        return o->add_component<SpriteRenderer>(std::move(pic));
    }
    std::vector<const DrawPicture*> pictures() const {
        std::vector<const DrawPicture*> out;
        for (const DrawCommand& c : list.commands())
            if (c.kind == DrawCommand::Kind::Picture) out.push_back(&c.picture);
        return out;
    }

    DrawList list;
    WorldRenderer renderer;
    Handle<SceneObject> camera_object;
    Handle<Camera> camera;
};

TEST_F(WorldDrawing, WorldPointsMapThroughTheCamera) {
    struct Case {
        glm::vec3 world;
        glm::vec2 window;
    } cases[] = {
        {{10, -4, 0}, {400, 300}},  // the camera's centre is the window's centre
        {{10, -1, 0}, {400, 0}},    // half height up is the top edge: world up is screen up
        {{10, -7, 5}, {400, 600}},  // z does not matter
        {{14, -4, 0}, {800, 300}},  // 4 units right at 100 px per unit
        {{6, -5, 0}, {0, 400}},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(world_to_window(c.world).x, c.window.x, 1e-3f);
        EXPECT_NEAR(world_to_window(c.world).y, c.window.y, 1e-3f);
        const glm::vec3 back = window_to_world(c.window);
        EXPECT_NEAR(back.x, c.world.x, 1e-4f);
        EXPECT_NEAR(back.y, c.world.y, 1e-4f);
    }
}

TEST_F(WorldDrawing, SpriteAtTheCameraCentreLandsInTheWindowCentre) {
    sprite("Fish", {10.0f, -4.0f, 0.0f});
    frames(1);
    const auto pics = pictures();
    ASSERT_EQ(pics.size(), 1u);
    const glm::mat3& m = pics[0]->transform;
    EXPECT_EQ(apply(m, {0, 0}), glm::vec2(400, 300));
    // The picture is 2 x 1 units: 200 x 100 px on screen, its top (mesh y up) above.
    EXPECT_EQ(apply(m, {50, 25}), glm::vec2(500, 250));
    EXPECT_EQ(apply(m, {-50, -25}), glm::vec2(300, 350));
    // The background covers the window first.
    ASSERT_EQ(list.commands().front().kind, DrawCommand::Kind::Rect);
    EXPECT_EQ(list.commands().front().rect.max, glm::vec2(800, 600));
    EXPECT_EQ(list.commands().front().rect.color, camera->background());
}

TEST_F(WorldDrawing, RotationScaleAndFlipShapeTheSprite) {
    auto parent = make("Parent");
    parent->set_local_scale({2.0f, 3.0f, 1.0f});
    parent->set_position({10.0f, -4.0f, 0.0f});
    auto s = sprite("Fish", {10.0f, -4.0f, 0.0f});
    s->object().set_parent(parent, false);
    s->object().set_local_position({0, 0, 0});
    // A quarter turn counter-clockwise: the picture's right points up on screen.
    s->object().set_local_rotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 0, 1)));
    frames(1);
    const glm::mat3 m = pictures().at(0)->transform;
    const glm::vec2 right = apply(m, {50, 0}) - apply(m, {0, 0});
    EXPECT_NEAR(right.x, 0.0f, 1e-3f);
    EXPECT_NEAR(right.y, -200.0f, 1e-3f);  // 1 unit x 2 (parent scale x) up
    const glm::vec2 up = apply(m, {0, 25}) - apply(m, {0, 0});
    EXPECT_NEAR(up.x, -150.0f, 1e-3f);  // 0.5 units x 3 to the left
    EXPECT_NEAR(up.y, 0.0f, 1e-3f);

    s->set_flip_x(true);
    frames(1);
    const glm::vec2 flipped = apply(pictures().at(0)->transform, {50, 0}) - glm::vec2(400, 300);
    EXPECT_NEAR(flipped.y, 200.0f, 1e-3f);
}

TEST_F(WorldDrawing, SortingOrderThenCreationOrder) {
    auto a = sprite("A", {10, -4, 0}, box_picture("A"));
    auto b = sprite("B", {10, -4, 0}, box_picture("B"));
    auto c = sprite("C", {10, -4, 0}, box_picture("C"));
    a->set_sorting_order(3);
    c->set_sorting_order(-1);
    b->set_color(rgb(0xff0000, 128));
    frames(1);
    std::vector<std::string> order;
    for (const DrawPicture* p : pictures()) order.push_back(p->picture->name());
    EXPECT_EQ(order, (std::vector<std::string>{"C", "B", "A"}));
    EXPECT_EQ(pictures()[1]->tint, rgb(0xff0000, 128));
}

TEST_F(WorldDrawing, LeavesOutWhatCannotBeSeen) {
    sprite("Shown", {10, -4, 0});
    sprite("Hidden", {10, -4, 0})->set_visible(false);
    sprite("Disabled", {10, -4, 0})->set_enabled(false);
    sprite("Inactive", {10, -4, 0})->object().set_active(false);
    sprite("No picture", {10, -4, 0}, nullptr);
    sprite("Far away", {100, 50, 0});
    sprite("Just in view", {14.5f, -4, 0});  // its left half reaches into the window
    auto gone = sprite("Destroyed", {10, -4, 0});
    gone->object().destroy();
    frames(1);  // removed at the end of this frame
    frames(1);
    EXPECT_EQ(renderer.drawn_count(), 2u);
    EXPECT_EQ(renderer.sprite_count(), 7u);
    // Each frame starts a fresh list.
    EXPECT_EQ(pictures().size(), 2u);
}

TEST_F(WorldDrawing, SpritesInactiveOnlyBecauseOfObjectsDrawnAheadAreDrawnAhead) {
    auto panel = make("Panel");
    panel->set_active(false);
    panel->set_drawn_ahead(true);
    auto child = [&](const std::string& name, glm::vec3 at) {
        auto s = sprite(name, at);
        s->object().set_parent(panel.get(), false);
        s->object().set_local_position(at);
        return s;
    };
    child("Fish", {10, -4, 0});
    child("Far fish", {100, 50, 0});
    child("Hidden fish", {10, -4, 0})->object().set_active(false);
    auto shown_next = child("Pointer", {11, -4, 0});
    shown_next->object().set_active(false);
    shown_next->object().set_drawn_ahead(true);
    sprite("Elsewhere", {10, -4, 0})->object().set_active(false);
    sprite("Shown", {10, -4, 0});
    frames(1);
    EXPECT_EQ(pictures().size(), 1u) << "only the active sprite is drawn";
    ASSERT_EQ(list.ahead().size(), 2u) << "the fish and the pointer, both in view";
    EXPECT_EQ(list.ahead()[0].picture.transform, pictures()[0]->transform)
        << "placed as it would be drawn";

    panel->set_active(true);
    frames(1);
    EXPECT_EQ(pictures().size(), 2u);
    EXPECT_EQ(list.ahead().size(), 1u) << "the pointer, still inactive";
}

TEST_F(WorldDrawing, CopiesOfTemplatesDraw) {
    auto tpl = engine().create_template("Fish");
    tpl->add_component<SpriteRenderer>(box_picture());
    engine().instantiate(tpl)->set_position({10, -4, 0});
    engine().instantiate(tpl)->set_position({11, -4, 0});
    frames(1);
    EXPECT_EQ(renderer.drawn_count(), 2u);  // the template itself is not in the scene
}

TEST_F(WorldDrawing, NothingWithoutACamera) {
    sprite("Fish", {10, -4, 0});
    camera_object->destroy();
    frames(2);
    EXPECT_TRUE(list.commands().empty());
    EXPECT_EQ(world_to_window({0, 0, 0}), glm::vec2(400, 300));  // the default view
}

}  // namespace
}  // namespace fb::test
