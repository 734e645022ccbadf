#include "game/scenes/gameplay_scene.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "game/art/art.h"
#include "game/fish/indicator_script.h"
#include "game/flow/fps.h"
#include "game/flow/game_manager.h"
#include "game/flow/object_pooler.h"
#include "game/flow/panels_manager.h"
#include "game/flow/settings_anim.h"
#include "game/meta/fish_shop.h"
#include "game/meta/revive.h"
#include "game/meta/shop_rows.h"
#include "game/player/camera_script.h"
#include "game/player/player_controller.h"
#include "game/player/virtual_joystick.h"
#include "platform/audio/audio_source.h"
#include "platform/core/scene_object.h"
#include "platform/math/rotation.h"
#include "platform/physics/collider.h"
#include "platform/render/sprite.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/panel_slide.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_rect.h"
#include "platform/ui/world_text.h"

namespace game {

namespace {

using fb::Handle;
using fb::SceneObject;

// ---------------------------------------------------------------- tuning
//
// The sea. Fish are placed at x in [-10, 10], y in [-10, 9] by the level build and wander
// inside [-15, 15] (Patrol's defaults), so the player's rectangle matches the wander square:
// every fish can be reached and nothing swims where the player cannot follow.
constexpr float kPlayerMaxX = 15.0f;
constexpr float kPlayerMaxY = 14.5f;
// The camera shows 5 units above and below its centre (10 units of sea on a screen's
// height: a 0.8-unit player fish is clearly visible on a phone, and there is room to see
// fish coming). Its rectangle keeps the player's rectangle on screen from 16:9 (8.9 units to
// each side) to 21:9 (11.7), while the backdrop (44 x 32) still covers the widest view.
constexpr float kCameraHalfHeight = 5.0f;
constexpr float kCameraMaxX = 8.0f;
constexpr float kCameraMaxY = 9.5f;
constexpr float kSeaHalfWidth = 22.0f;
constexpr float kSeaHalfHeight = 16.0f;
// 120 copies per batch: the first chunk fills the sea with 100 fish (a lively screen, one
// fish per ~9 square units of the wander square) and leaves 20 to top it up as the player
// eats; in tutorial mode the first 120 are all of the tutorial kind, so the first level is
// easy to finish. All copies are made at the level build, so play never creates fish.
constexpr int kAmountToPool = 120;
// Starting speeds of the six playable fish (world units per second). The wanderers swim at
// 1, so even the first fish catches them; better fish are a little faster. A speed pickup
// adds 2 for ten seconds and then resets every fish to the common base of 2.
constexpr float kPlayerSpeeds[6] = {2.0f, 2.2f, 2.4f, 2.6f, 2.8f, 3.0f};
// The boss pointer hides once the pointer is within 4 units of the boss: by then the boss is
// on screen (the view reaches 5 units up and 8.9 to the side) and the arrow would only cover
// the fish it points at.
constexpr float kPointerHideDistance = 4.0f;

// Sizes in world units: an ordinary fish is 1 long, the player starts at 0.8 (scale 0.1) and
// grows to 2 (scale 0.25), the boss (scale 0.2) is 3.2 long, so a grown player can face it.
constexpr float kFishLength = 1.0f;
constexpr float kPlayerLength = 0.8f;
constexpr float kBossLength = 3.2f;
constexpr float kPlayerSpawnScale = 0.1f;
constexpr float kBossScale = 0.2f;

// The pictures of fish face up: their heading is their up axis, as the movers expect.
constexpr float kBodyTurnDegrees = 0.0f;

// UI, in canvas units of a 1920 x 1080 reference (the canvas expands on wider screens, so
// corner-anchored elements move to the corners of 21:9 phones and desktop windows alike).
constexpr float kMargin = 40.0f;
// The frame-rate label takes the top-left corner (5..105 window pixels across, 40..65 down):
// elements in that corner start right of it.
constexpr float kFpsClearance = 170.0f;
// The joystick's right edge (it is 380 across, 40 in from the bottom-left corner).
constexpr float kJoystickRight = 40.0f + 380.0f;
constexpr glm::vec2 kButtonSize{420.0f, 130.0f};
constexpr float kButtonText = 56.0f;
constexpr float kTitleText = 80.0f;
constexpr float kBodyText = 48.0f;
constexpr fb::Rgba kWhite{255, 255, 255, 255};
constexpr fb::Rgba kInk{20, 32, 48, 255};
constexpr fb::Rgba kDim{4, 18, 36, 210};
constexpr fb::Rgba kCard{16, 58, 96, 255};
constexpr fb::Rgba kPrimary{255, 176, 48, 255};
constexpr fb::Rgba kSecondary{72, 164, 232, 255};
constexpr fb::Rgba kDanger{232, 88, 72, 255};
constexpr fb::Rgba kBarBack{8, 24, 40, 200};
constexpr fb::Rgba kStaminaFill{96, 220, 120, 255};
constexpr fb::Rgba kObjectiveFill{255, 208, 64, 255};
constexpr fb::Rgba kNumberOutline{8, 22, 40, 230};
constexpr fb::Rgba kShopBackground{6, 30, 56, 255};

float longest_side(const fb::PictureRef& picture) {
    const glm::vec2 size = picture->world_size();
    return std::max({size.x, size.y, 1e-3f});
}

// ---------------------------------------------------------------- small scene components

// Turns the boss pointer's arrow in the plane of the screen towards where the indicator
// looks, and hides it while there is no boss to point at.
class PointerArrow : public fb::ComponentOf<PointerArrow> {
  public:
    static constexpr std::string_view kTypeName = "PointerArrow";

  protected:
    void on_frame() override {
        SceneObject& indicator = object().parent().checked();
        auto sprite = object().get_component<fb::SpriteRenderer>();
        auto script = indicator.get_component<IndicatorScript>();
        const bool has_target = script && script->Target != nullptr;
        if (sprite) sprite->set_visible(has_target);
        const glm::vec3 look = indicator.forward();
        if (!has_target || std::abs(look.x) + std::abs(look.y) < 1e-4f) return;
        const float degrees = glm::degrees(std::atan2(-look.x, look.y));
        object().set_rotation(fb::angle_axis(degrees, {0.0f, 0.0f, 1.0f}));
        // The arrow circles the player at a fixed distance, on the side of the boss, so that
        // it never hides the fish or its number.
        const glm::vec2 towards = glm::normalize(glm::vec2(look.x, look.y));
        object().set_position(indicator.position() + glm::vec3(towards * kOrbit, 0.0f));
    }

  private:
    static constexpr float kOrbit = 1.0f;
};

// A dark outline round the number over a fish: four dark copies of the label (child 0) a
// little offset, drawn before it, so the white digits read over any fish and any water.
// The copies live on the label's parent, whose components register (and draw) before the
// label's.
class NumberOutline : public fb::ComponentOf<NumberOutline> {
  public:
    static constexpr std::string_view kTypeName = "NumberOutline";

  protected:
    void on_frame() override {
        if (object().child_count() == 0) return;
        auto label = object().child(0)->get_component<fb::WorldText>();
        if (!label) return;
        // The copies' sizes are in this object's units; the label's in its own.
        const float ratio =
            label->object().lossy_scale().y / std::max(std::abs(object().lossy_scale().y), 1e-6f);
        const float step = 0.06f * label->font_size() * label->object().lossy_scale().y;
        const glm::vec2 offsets[4] = {{-1, -1}, {1, -1}, {-1, 1}, {1, 1}};
        int i = 0;
        for (const auto& copy : object().get_components<fb::WorldText>()) {
            copy->set_text(label->text());
            copy->set_font_size(label->font_size() * ratio);
            copy->set_box_size(label->box_size() * ratio);
            copy->set_offset(glm::vec3(offsets[i % 4] * step, 0.0f) + label->offset());
            ++i;
        }
    }
};

// Swaps a sprite between two pictures: the tail wiggle of a swimming fish.
class TailWiggle : public fb::ComponentOf<TailWiggle> {
  public:
    static constexpr std::string_view kTypeName = "TailWiggle";
    fb::PictureRef first;
    fb::PictureRef second;
    float period = 0.3f;

  protected:
    void on_frame() override {
        m_clock += frame_time();
        if (m_clock < period) return;
        m_clock = 0.0f;
        m_second = !m_second;
        if (auto sprite = object().get_component<fb::SpriteRenderer>())
            sprite->set_picture(m_second ? second : first);
    }

  private:
    float m_clock = 0.0f;
    bool m_second = false;
};

// A decorative bubble rising through the sea, starting again at the bottom.
class BubbleRise : public fb::ComponentOf<BubbleRise> {
  public:
    static constexpr std::string_view kTypeName = "BubbleRise";
    float speed = 0.6f;

  protected:
    void on_frame() override {
        glm::vec3 p = object().position();
        p.y += speed * frame_time();
        p.x += 0.15f * std::sin(p.y * 1.7f) * frame_time();
        if (p.y > kPlayerMaxY) p.y = -kPlayerMaxY;
        object().set_position(p);
    }
};

// Releases the decorative bubbles once the sea is first shown (the in-game screen's first
// activation, whether through Play or resumed play).
class BubbleStarter : public fb::ComponentOf<BubbleStarter> {
  public:
    static constexpr std::string_view kTypeName = "BubbleStarter";

  protected:
    void on_start() override { GameManager::Instance->Spawn_Bubbles(); }
};

// Lays the shop's selection buttons out in rows (the UI has no layout groups).
class ShopGrid : public fb::ComponentOf<ShopGrid> {
  public:
    static constexpr std::string_view kTypeName = "ShopGrid";
    int columns = 3;
    glm::vec2 cell{230.0f, 230.0f};

  protected:
    void on_start() override { arrange(); }
    void on_frame() override { arrange(); }

  private:
    void arrange() {
        const auto& children = object().children();
        for (std::size_t i = 0; i < children.size(); ++i) {
            auto rect = children[i]->get_component<fb::UiRect>();
            if (!rect) continue;
            const int col = static_cast<int>(i) % columns;
            const int row = static_cast<int>(i) / columns;
            rect->set_anchors({0.0f, 1.0f}, {0.0f, 1.0f});
            rect->set_pivot({0.5f, 0.5f});
            rect->set_anchored_position({cell.x * (static_cast<float>(col) + 0.5f),
                                         -cell.y * (static_cast<float>(row) + 0.5f)});
        }
    }
};

// ---------------------------------------------------------------- UI helpers

struct Ui {
    fb::Engine& engine;

    Handle<SceneObject> rect(const Handle<SceneObject>& parent, std::string name, glm::vec2 anchor,
                             glm::vec2 pivot, glm::vec2 pos, glm::vec2 size) const {
        Handle<SceneObject> o =
            parent ? parent->create_child(std::move(name)) : engine.create_object(std::move(name));
        auto r = o->add_component<fb::UiRect>();
        r->set_anchors(anchor, anchor);
        r->set_pivot(pivot);
        r->set_anchored_position(pos);
        r->set_size_delta(size);
        return o;
    }
    // Covers the parent's whole rectangle.
    Handle<SceneObject> fill(const Handle<SceneObject>& parent, std::string name) const {
        Handle<SceneObject> o = parent->create_child(std::move(name));
        auto r = o->add_component<fb::UiRect>();
        r->set_anchors({0.0f, 0.0f}, {1.0f, 1.0f});
        r->set_size_delta({0.0f, 0.0f});
        return o;
    }
    static Handle<fb::Image> image(const Handle<SceneObject>& o, fb::Rgba color,
                                   fb::PictureRef picture = {}, bool hit = false) {
        auto img = o->add_component<fb::Image>();
        img->set_color(color);
        if (picture) img->set_picture(std::move(picture));
        img->set_raycast_target(hit);
        return img;
    }
    static Handle<fb::Text> text(const Handle<SceneObject>& o, std::string s, float size,
                                 fb::Rgba color = kWhite, bool bold = false,
                                 fb::TextAlign align = fb::TextAlign::Center) {
        auto t = o->add_component<fb::Text>(std::move(s));
        t->set_font_size(size);
        t->set_color(color);
        t->set_bold(bold);
        t->set_align(align);
        return t;
    }
    Handle<fb::Text> label(const Handle<SceneObject>& parent, std::string name, std::string s,
                           glm::vec2 anchor, glm::vec2 pos, glm::vec2 size, float font,
                           bool bold = false) const {
        return text(rect(parent, std::move(name), anchor, {0.5f, 0.5f}, pos, size), std::move(s),
                    font, kWhite, bold);
    }
    // A rounded button with a caption; `bindings` run on a click, in order.
    Handle<fb::Button> button(const Handle<SceneObject>& parent, std::string name,
                              const std::string& caption, glm::vec2 anchor, glm::vec2 pos,
                              fb::Rgba color, glm::vec2 size = kButtonSize) const {
        Handle<SceneObject> o = rect(parent, std::move(name), anchor, {0.5f, 0.5f}, pos, size);
        auto img = image(o, color, {}, true);
        img->set_corner_radius(size.y * 0.3f);
        auto b = o->add_component<fb::Button>();
        if (!caption.empty()) text(fill(o, "Caption"), caption, kButtonText, kInk, true);
        return b;
    }
    // A full-screen panel; modal panels dim the game and take every press behind them.
    Handle<SceneObject> panel(const Handle<SceneObject>& canvas, std::string name,
                              bool modal) const {
        Handle<SceneObject> p = fill(canvas, std::move(name));
        if (modal) image(p, kDim, {}, true);
        p->set_active(false);
        return p;
    }
    // A centred card on a modal panel.
    Handle<SceneObject> card(const Handle<SceneObject>& panel, glm::vec2 size) const {
        Handle<SceneObject> c = rect(panel, "Card", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, 0.0f}, size);
        image(c, kCard, {}, true)->set_corner_radius(48.0f);
        return c;
    }
};

// ---------------------------------------------------------------- world helpers

glm::vec2 ellipse_point(float half_x, float half_y, int i, int n, glm::vec2 centre = {0, 0}) {
    const float a = 6.2831853f * static_cast<float>(i) / static_cast<float>(n);
    return centre + glm::vec2(half_x * std::cos(a), half_y * std::sin(a));
}

// A fish outline along the up axis (the heading): half_len ahead and behind, half_width wide.
std::vector<glm::vec2> fish_outline(float half_len, float half_width) {
    std::vector<glm::vec2> points;
    for (int i = 0; i < 10; ++i) points.push_back(ellipse_point(half_width, half_len, i, 10));
    return points;
}

// A sprite child showing `picture` `length` world units long under a root of world scale
// `root_scale`, with the tail wiggle when a second frame exists.
Handle<SceneObject> add_body(const Handle<SceneObject>& root, const std::string& picture,
                             const std::string& second, float length, float root_scale,
                             int sorting_order) {
    Handle<SceneObject> body = root->create_child("Body");
    fb::PictureRef pic = art::picture(picture);
    auto sprite = body->add_component<fb::SpriteRenderer>(pic);
    sprite->set_sorting_order(sorting_order);
    body->set_local_scale(glm::vec3(length / (longest_side(pic) * root_scale)));
    body->set_local_rotation(fb::angle_axis(kBodyTurnDegrees, {0.0f, 0.0f, 1.0f}));
    if (!second.empty()) {
        auto wiggle = body->add_component<TailWiggle>();
        wiggle->first = pic;
        wiggle->second = art::picture(second);
    }
    return body;
}

// The number over a fish: child 1 of the fish, whose child 0 carries the label. The label
// object undoes the fish's scale so that the text is `font` world units high at that scale.
void add_number_label(const Handle<SceneObject>& root, float root_scale, float font) {
    Handle<SceneObject> holder = root->create_child("Number");
    for (int i = 0; i < 4; ++i) {
        auto outline = holder->add_component<fb::WorldText>("");
        outline->set_bold(true);
        outline->set_color(kNumberOutline);
    }
    holder->add_component<NumberOutline>();
    Handle<SceneObject> label = holder->create_child("Label");
    label->set_local_scale(glm::vec3(1.0f / root_scale));
    auto text = label->add_component<fb::WorldText>("0");
    text->set_font_size(font);
    text->set_box_size({2.0f, 1.0f});
    text->set_bold(true);
    text->set_color(kWhite);
}

// An ordinary fish kind: circle trigger on the root (what it senses the player with), the
// mouth on child 0, the picture on child 1.
Handle<SceneObject> fish_template(fb::Engine& engine, int kind) {
    Handle<SceneObject> fish = engine.create_template(std::string(art::kFishKindNames[kind]));
    fish->set_tag(std::string(art::kFishKindTags[kind]));
    fish->add_component<fb::CircleCollider>(0.8f * kFishLength)->set_trigger(true);
    Handle<SceneObject> mouth = fish->create_child("Mouth");
    mouth->add_component<fb::PolygonCollider>(fish_outline(kFishLength * 0.5f, kFishLength * 0.25f))
        ->set_trigger(true);
    add_body(fish, art::fish_picture(kind), art::fish_picture(kind, true), kFishLength, 1.0f, 1);
    return fish;
}

// A boss: scaled to 0.2 and tagged "Boss" when it is made; its number on child 0 of child 1.
Handle<SceneObject> boss_template(fb::Engine& engine, int boss) {
    Handle<SceneObject> fish = engine.create_template(std::string(art::kBossNames[boss]));
    const float unit = 1.0f / kBossScale;  // world units -> the boss's local units
    // A wide sensing circle: the boss notices the player from 2.6 units away and gives chase.
    fish->add_component<fb::CircleCollider>(2.6f * unit)->set_trigger(true);
    Handle<SceneObject> mouth = fish->create_child("Mouth");
    mouth
        ->add_component<fb::PolygonCollider>(
            fish_outline(kBossLength * 0.5f * unit, kBossLength * 0.22f * unit))
        ->set_trigger(true);
    add_number_label(fish, kBossScale, 0.8f);
    add_body(fish, art::boss_picture(boss), art::boss_picture(boss, true), kBossLength, kBossScale,
             2);
    return fish;
}

// A playable fish. Its root carries the rigid body, the steering and its own polygon
// collider; child 0 the first-child collider; child 1 the number; child 2 the picture.
// Both colliders are triggers (the sea has no solid contacts, only overlaps), and both belong
// to the fish's one body, so every contact also reaches the vitals on the root. The fish's
// own collider must stay on the root: the eating rule recognises the player by the "Player"
// tag and the PlayerController of the object it touched, and both are on the root, while the
// deaths and the revive switch this collider without touching the first child's.
Handle<SceneObject> player_template(fb::Engine& engine, int index) {
    Handle<SceneObject> fish = engine.create_template(std::string(art::kPlayableNames[index]));
    const float unit = 1.0f / kPlayerSpawnScale;
    fish->add_component<fb::RigidBody2D>();
    auto controller = fish->add_component<PlayerController>();
    controller->Speed = kPlayerSpeeds[index];
    controller->XPositionmax = kPlayerMaxX;
    controller->XPositionmin = -kPlayerMaxX;
    controller->YPositionmax = kPlayerMaxY;
    controller->YPositionmin = -kPlayerMaxY;
    fish->add_component<fb::PolygonCollider>(
            fish_outline(kPlayerLength * 0.5f * unit, kPlayerLength * 0.22f * unit))
        ->set_trigger(true);
    // The head: the front third of the fish, where it bites.
    Handle<SceneObject> head = fish->create_child("Head");
    std::vector<glm::vec2> head_outline;
    for (int i = 0; i < 8; ++i)
        head_outline.push_back(ellipse_point(kPlayerLength * 0.2f * unit,
                                             kPlayerLength * 0.16f * unit, i, 8,
                                             {0.0f, kPlayerLength * 0.3f * unit}));
    head->add_component<fb::PolygonCollider>(head_outline)->set_trigger(true);
    add_number_label(fish, kPlayerSpawnScale, 0.4f);
    add_body(fish, art::playable_picture(index), art::playable_picture(index, true), kPlayerLength,
             kPlayerSpawnScale, 5);
    return fish;
}

Handle<SceneObject> pickup_template(fb::Engine& engine, std::string_view picture, std::string tag,
                                    float size) {
    Handle<SceneObject> item = engine.create_template(std::string(picture));
    item->set_tag(std::move(tag));
    fb::PictureRef pic = art::picture(picture);
    item->add_component<fb::SpriteRenderer>(pic);
    item->set_local_scale(glm::vec3(size / longest_side(pic)));
    // The radius is in the item's local units: half its size in the world.
    item->add_component<fb::CircleCollider>(0.5f * longest_side(pic))->set_trigger(true);
    return item;
}

// A sprite stretched over a world rectangle (centre, size), drawn at `order` among sprites.
void backdrop(fb::Engine& engine, const Handle<SceneObject>& sea, std::string_view picture,
              glm::vec2 centre, glm::vec2 size, int order) {
    Handle<SceneObject> layer = engine.create_object(std::string(picture), sea);
    fb::PictureRef pic = art::picture(picture);
    auto sprite = layer->add_component<fb::SpriteRenderer>(pic);
    sprite->set_sorting_order(order);
    const glm::vec2 native = glm::max(pic->world_size(), glm::vec2(1e-3f));
    layer->set_local_scale({size.x / native.x, size.y / native.y, 1.0f});
    layer->set_local_position({centre.x, centre.y, 0.0f});
}

}  // namespace

void build_gameplay_scene(fb::Engine& engine) {
    const Ui ui{engine};

    // ---------------------------------------------------------------- the sea
    Handle<SceneObject> sea = engine.create_object("Sea");
    const float w = kSeaHalfWidth * 2.0f;
    backdrop(engine, sea, art::kBackdrop, {0.0f, 0.0f}, {w, kSeaHalfHeight * 2.0f}, -100);
    backdrop(engine, sea, art::kLightRays, {0.0f, 7.0f}, {w, 18.0f}, -90);
    backdrop(engine, sea, art::kFarPlants, {0.0f, -10.5f}, {w, 9.0f}, -80);
    backdrop(engine, sea, art::kSandFloor, {0.0f, -14.0f}, {w, 4.0f}, -70);
    backdrop(engine, sea, art::kNearPlants, {0.0f, -13.0f}, {w, 5.0f}, -60);
    // Soft strips just outside the player's rectangle show where the sea ends.
    backdrop(engine, sea, art::kSeaEdge, {0.0f, kPlayerMaxY + 1.2f}, {w, 1.6f}, -50);
    backdrop(engine, sea, art::kSeaEdge, {0.0f, -kPlayerMaxY - 1.2f}, {w, 1.6f}, -50);
    backdrop(engine, sea, art::kSeaEdge, {kPlayerMaxX + 1.2f, 0.0f}, {1.6f, kSeaHalfHeight * 2.0f},
             -50);
    backdrop(engine, sea, art::kSeaEdge, {-kPlayerMaxX - 1.2f, 0.0f}, {1.6f, kSeaHalfHeight * 2.0f},
             -50);

    // ---------------------------------------------------------------- camera and music
    Handle<SceneObject> camera = engine.create_object("Main Camera");
    camera->set_position({0.0f, 0.0f, -10.0f});
    auto cam = camera->add_component<fb::Camera>();
    cam->set_half_height(kCameraHalfHeight);
    cam->set_background({10, 46, 84, 255});
    auto follow = camera->add_component<CameraScript>();
    follow->Camera = camera;
    follow->XPositionmax = kCameraMaxX;
    follow->XPositionmin = -kCameraMaxX;
    follow->YPositionmax = kCameraMaxY;
    follow->YPositionmin = -kCameraMaxY;
    follow->movingSpeed = 2.0f;

    Handle<SceneObject> music = engine.create_object("BgSound");
    auto bg_sound = music->add_component<fb::AudioSource>(art::sound(art::kMusic), true);
    bg_sound->set_volume(0.6f);

    // The player fish's container stays outside the in-game screen: in the main menu the fish
    // is active and stopped at the origin.
    Handle<SceneObject> player_container = engine.create_object("PlayerFishContainer");

    // The boss pointer: the IndicatorScript turns this object, its arrow shows the turn.
    Handle<SceneObject> pointer = engine.create_object("TargetIndicator");
    auto indicator = pointer->add_component<IndicatorScript>();
    indicator->HideDistance = kPointerHideDistance;
    {
        Handle<SceneObject> arrow = pointer->create_child("Arrow");
        fb::PictureRef pic = art::picture(art::kBossPointer);
        arrow->add_component<fb::SpriteRenderer>(pic)->set_sorting_order(20);
        arrow->set_local_scale(glm::vec3(0.7f / longest_side(pic)));
        arrow->add_component<PointerArrow>();
    }
    pointer->set_active(false);

    Handle<SceneObject> fps = engine.create_object("Fps");
    fps->add_component<Fps>();

    // ---------------------------------------------------------------- the managers
    Handle<SceneObject> managers = engine.create_object("GameManager");
    auto gm = managers->add_component<GameManager>();
    auto pooler = managers->add_component<ObjectPooler>();
    auto panels = managers->add_component<PanelsManager>();
    auto settings = managers->add_component<SettingsAnim>();
    auto shop = managers->add_component<FishShop>();
    auto revive = managers->add_component<Revive>();

    gm->BgSound = bg_sound;
    gm->Mute = art::picture(art::kSoundOff);
    gm->Unmute = art::picture(art::kSoundOn);
    gm->PlayerFishContainer = player_container;
    gm->TargetIndicator = pointer;
    gm->Selected = art::picture(art::kSelectedFrame);
    gm->NullSprite = art::picture(art::kNullFrame);

    // ---------------------------------------------------------------- templates
    for (int kind = 0; kind < 7; ++kind) pooler->SmallFish_List.add(fish_template(engine, kind));
    for (int boss = 0; boss < 2; ++boss) pooler->BossFish.add(boss_template(engine, boss));
    pooler->AmountToPool = kAmountToPool;
    // The shop's rows (prices in coins, or a video) are the economy's one table: shop_rows().
    const std::vector<FishShop::PriceAndAds> rows = shop_rows();
    for (int i = 0; i < 6; ++i) {
        gm->PlayerFish_List.add(player_template(engine, i));
        gm->PlayerFish_Icons_List.add(art::picture(art::playable_icon(i)));
        shop->Fish_Sprites.add(art::picture(art::playable_preview(i)));
        shop->Price_Bool_List.add(rows[static_cast<std::size_t>(i)]);
    }
    gm->SpeedUp_Prefab = pickup_template(engine, art::kSpeedUp, "SpeedUp", 0.9f);
    gm->StaminaUp_Prefab = pickup_template(engine, art::kStaminaUp, "StaminaUp", 0.9f);
    gm->RedBacteria_Prefab = pickup_template(engine, art::kRedBacteria, "Bacteria", 1.0f);
    gm->GreenBacteria_Prefab = pickup_template(engine, art::kGreenBacteria, "Bacteria", 1.0f);
    {
        Handle<SceneObject> bubble = engine.create_template("Bubble");
        fb::PictureRef pic = art::picture(art::kBubble);
        bubble->add_component<fb::SpriteRenderer>(pic)->set_sorting_order(-10);
        bubble->set_local_scale(glm::vec3(0.35f / longest_side(pic)));
        bubble->add_component<BubbleRise>();
        gm->Bubble_Prefab = bubble;
    }

    // ---------------------------------------------------------------- the canvas
    Handle<SceneObject> canvas = engine.create_object("Canvas");
    canvas->add_component<fb::Canvas>()->set_reference_resolution({1920.0f, 1080.0f});

    std::vector<Handle<SceneObject>> panel(9);

    // Panel 1, the in-game screen. It is the parent of every fish of the level, and its
    // active flag decides whether they play: nothing swims, collides or bites behind the main
    // menu. Its transform (and the canvas's) is the identity, so the world positions the game
    // sets are world positions; the UI lays out through UiRect, not through the transform.
    panel[1] = ui.fill(canvas, "Panel1 InGame");
    panel[1]->set_active(false);
    gm->BossFishesContainer = engine.create_object("BossFishesContainer", panel[1]);
    gm->PowerUps_Container = engine.create_object("PowerUps", panel[1]);
    gm->Bacteria_Container = engine.create_object("Bacteria", panel[1]);
    gm->BubbleContainer = engine.create_object("Bubbles", panel[1]);
    gm->BubbleContainer->add_component<BubbleStarter>();
    {
        Handle<SceneObject> hud = ui.fill(panel[1], "Ui");
        gm->Ui = hud;
        // Top left: stamina.
        Handle<SceneObject> frame = ui.rect(hud, "Stamina", {0.0f, 1.0f}, {0.0f, 1.0f},
                                            {kFpsClearance, -kMargin}, {460.0f, 56.0f});
        ui.image(frame, kBarBack)->set_corner_radius(28.0f);
        Handle<SceneObject> bar =
            ui.rect(frame, "StaminaBar", {0.0f, 0.5f}, {0.0f, 0.5f}, {6.0f, 0.0f}, {448.0f, 44.0f});
        auto stamina = ui.image(bar, kStaminaFill);
        stamina->set_filled(true);
        stamina->set_fill_amount(1.0f);
        stamina->set_corner_radius(22.0f);
        gm->StaminaBar = stamina;
        ui.text(ui.fill(frame, "Caption"), "STAMINA", 32.0f, kInk, true);

        // Top centre: the objective and its progress.
        gm->ObjectiveText = ui.label(hud, "ObjectiveText", "Catch Fish", {0.5f, 1.0f},
                                     {0.0f, -kMargin - 30.0f}, {900.0f, 70.0f}, 56.0f, true);
        Handle<SceneObject> objective = ui.rect(hud, "Objective", {0.5f, 1.0f}, {0.5f, 1.0f},
                                                {0.0f, -kMargin - 80.0f}, {560.0f, 56.0f});
        ui.image(objective, kBarBack)->set_corner_radius(28.0f);
        Handle<SceneObject> fill = ui.rect(objective, "ObjectiveFill", {0.0f, 0.5f}, {0.0f, 0.5f},
                                           {6.0f, 0.0f}, {548.0f, 44.0f});
        auto progress = ui.image(fill, kObjectiveFill);
        progress->set_filled(true);
        progress->set_fill_amount(0.0f);
        progress->set_corner_radius(22.0f);
        gm->ObjectiveFillAmount = progress;
        gm->ObjectiveFishCount_Text =
            ui.text(ui.fill(objective, "Count"), "0 / 0", 40.0f, kWhite, true);

        // Top right: coins, the number right of the coin.
        Handle<SceneObject> coins = ui.rect(hud, "Coins", {1.0f, 1.0f}, {1.0f, 1.0f},
                                            {-kMargin, -kMargin}, {300.0f, 72.0f});
        ui.image(ui.rect(coins, "Icon", {0.0f, 0.5f}, {0.0f, 0.5f}, {0.0f, 0.0f}, {72.0f, 72.0f}),
                 kWhite, art::picture(art::kCoin));
        auto coins_text = ui.text(
            ui.rect(coins, "Amount", {0.0f, 0.5f}, {0.0f, 0.5f}, {88.0f, 0.0f}, {212.0f, 72.0f}),
            "0", 56.0f, kWhite, true, fb::TextAlign::Left);
        gm->CoinsText = coins_text;
    }
    {
        // Bottom left: the joystick, big enough for a thumb (about a third of the height).
        Handle<SceneObject> stick = ui.rect(panel[1], "Joystick", {0.0f, 0.0f}, {0.5f, 0.5f},
                                            {kMargin + 190.0f, kMargin + 190.0f}, {380.0f, 380.0f});
        auto background = ui.image(stick, kWhite, art::picture(art::kJoystickBackground), true);
        Handle<SceneObject> knob =
            ui.rect(stick, "Knob", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, 0.0f}, {170.0f, 170.0f});
        auto knob_image = ui.image(knob, kWhite, art::picture(art::kJoystickKnob), false);
        auto joystick = stick->add_component<VirtualJoystick>();
        joystick->bgImg = background;
        joystick->jsImg = knob_image;
        joystick->jstick = stick;
        gm->Joystick = joystick;
        gm->joystickImage = knob;
    }
    {
        // The three tutorial cards, over the play field; they never take a press.
        const char* hints[3] = {
            "Drag the joystick to steer your fish",
            "Eat the fish named at the top:\neach bite grows you and refills stamina",
            "Boss! Catch your fish first, then eat it.\nTouch it too early and you're out",
        };
        // The first sits right of the joystick, its hand on the knob; the others along the
        // bottom, centred and clear of the joystick (the canvas is at least 1920 wide).
        const glm::vec2 places[3] = {{kJoystickRight + 30.0f + 320.0f, kMargin + 190.0f},
                                     {0.0f, kMargin + 85.0f},
                                     {0.0f, kMargin + 85.0f}};
        const glm::vec2 anchors[3] = {{0.0f, 0.0f}, {0.5f, 0.0f}, {0.5f, 0.0f}};
        for (int i = 0; i < 3; ++i) {
            Handle<SceneObject> card =
                ui.rect(panel[1], "Tutorial" + std::to_string(i), anchors[i], {0.5f, 0.5f},
                        places[i], {i == 0 ? 640.0f : 1040.0f, 170.0f});
            ui.image(card, kDim)->set_corner_radius(40.0f);
            if (i == 0)
                ui.image(ui.rect(card, "Hand", {0.0f, 0.5f}, {0.5f, 0.5f},
                                 {kMargin + 190.0f - (kJoystickRight + 30.0f) + 30.0f, 0.0f},
                                 {120.0f, 120.0f}),
                         kWhite, art::picture(art::kHand));
            ui.text(ui.fill(card, "Hint"), hints[i], 42.0f, kWhite, true);
            card->set_active(false);
            gm->Tutorials.add(card);
        }
    }

    // Panel 0, the main menu. No background: the sea shows behind it.
    panel[0] = ui.panel(canvas, "Panel0 MainMenu", false);
    Handle<fb::Button> play;
    {
        ui.image(
            ui.rect(panel[0], "Logo", {0.5f, 1.0f}, {0.5f, 1.0f}, {0.0f, -90.0f}, {620.0f, 320.0f}),
            kWhite, art::picture(art::kLogo));
        ui.label(panel[0], "Tagline", "Eat. Grow. Beat the boss.", {0.5f, 1.0f}, {0.0f, -460.0f},
                 {1000.0f, 70.0f}, kBodyText);
        play = ui.button(panel[0], "Play", "Play", {0.5f, 0.0f}, {0.0f, 260.0f}, kPrimary,
                         {520.0f, 170.0f});
        auto shop_button =
            ui.button(panel[0], "ShopButton", "Shop", {1.0f, 0.0f},
                      {-kMargin - 170.0f, kMargin + 75.0f}, kSecondary, {340.0f, 150.0f});
        shop_button->add_binding(panels, "ShowPanel", 3);
        auto settings_button =
            ui.button(panel[0], "SettingsButton", "", {0.0f, 1.0f},
                      {kFpsClearance + 70.0f, -kMargin - 70.0f}, {0, 0, 0, 0}, {140.0f, 140.0f});
        settings_button->set_accessible_name("Settings");
        ui.image(ui.fill(settings_button->object_handle(), "Icon"), kWhite,
                 art::picture(art::kSettingsIcon));
        settings_button->add_binding(settings, "SettingClick");

        // The sound button: its picture's native size is its size (VolumeFunc resizes it).
        Handle<SceneObject> sound = ui.rect(panel[0], "VolumeButton", {1.0f, 1.0f}, {1.0f, 1.0f},
                                            {-kMargin, -kMargin}, {140.0f, 140.0f});
        auto sound_image = ui.image(sound, kWhite, gm->Unmute, true);
        sound_image->set_native_size();
        auto sound_button = sound->add_component<fb::Button>();
        sound_button->set_accessible_name("Sound");
        sound_button->add_binding(gm, "VolumeFunc");
        gm->VolumeButton = sound;
    }
    // Panel 6, the settings panel, slides in from the right over the main menu. It fits
    // between the sound button above it and the shop button below it, and right of the
    // tagline, on every aspect ratio (the canvas is at least 1920 x 1080).
    panel[6] = ui.rect(panel[0], "Panel6 Settings", {1.0f, 0.5f}, {1.0f, 0.5f}, {-kMargin, 0.0f},
                       {520.0f, 660.0f});
    {
        const glm::vec2 row{380.0f, 110.0f};
        ui.image(panel[6], kCard, {}, true)->set_corner_radius(48.0f);
        panel[6]->add_component<fb::PanelSlide>("SettingsClicked", glm::vec2(600.0f, 0.0f),
                                                glm::vec2(-kMargin, 0.0f), 0.4f);
        ui.label(panel[6], "Title", "Settings", {0.5f, 1.0f}, {0.0f, -65.0f}, {480.0f, 90.0f},
                 64.0f, true);
        ui.button(panel[6], "Privacy", "Privacy", {0.5f, 1.0f}, {0.0f, -180.0f}, kSecondary, row)
            ->add_binding(panels, "ShowPanel", 5);
        auto rate =
            ui.button(panel[6], "Rate", "Rate Us", {0.5f, 1.0f}, {0.0f, -310.0f}, kSecondary, row);
        rate->add_binding(panels, "ShowPanel", 4);
        rate->add_binding(panels, "Show_LaterButton");
        ui.button(panel[6], "Quit", "Quit", {0.5f, 1.0f}, {0.0f, -440.0f}, kDanger, row)
            ->add_binding(gm, "Exit");
        ui.button(panel[6], "Close", "Close", {0.5f, 0.0f}, {0.0f, 85.0f}, kPrimary, row)
            ->add_binding(settings, "SettingClick");
        panel[6]->set_active(false);
        settings->settingsPanel = panel[6];
    }

    // Panel 3, the fish shop.
    panel[3] = ui.panel(canvas, "Panel3 Shop", true);
    {
        // Opaque: the main menu must not show through the shop.
        panel[3]->get_component<fb::Image>()->set_color(kShopBackground);
        ui.label(panel[3], "Title", "Fish Shop", {0.5f, 1.0f}, {0.0f, -90.0f}, {900.0f, 120.0f},
                 kTitleText, true);
        // Two rounded cards of the same height: the fish to choose from, and the chosen one
        // with its name and price.
        ui.image(ui.rect(panel[3], "GridCard", {0.5f, 0.5f}, {1.0f, 0.5f}, {-20.0f, -40.0f},
                         {740.0f, 580.0f}),
                 kCard)
            ->set_corner_radius(48.0f);
        ui.image(ui.rect(panel[3], "PreviewCard", {0.5f, 0.5f}, {0.0f, 0.5f}, {20.0f, -40.0f},
                         {620.0f, 580.0f}),
                 kCard)
            ->set_corner_radius(48.0f);
        Handle<SceneObject> content = ui.rect(panel[3], "Content", {0.5f, 0.5f}, {1.0f, 0.5f},
                                              {-45.0f, -40.0f}, {690.0f, 460.0f});
        content->add_component<ShopGrid>();
        gm->Character_Selection_Content = content;

        Handle<SceneObject> preview = ui.rect(panel[3], "Preview", {0.5f, 0.5f}, {0.0f, 0.5f},
                                              {80.0f, 70.0f}, {500.0f, 300.0f});
        shop->SelectedFish_Image = ui.image(preview, kWhite);
        shop->SelectedFishName = ui.label(panel[3], "FishName", "", {0.5f, 0.5f}, {330.0f, -145.0f},
                                          {500.0f, 80.0f}, 60.0f, true);
        auto buy = ui.button(panel[3], "BuyButton", "", {0.5f, 0.5f}, {330.0f, -260.0f}, kPrimary);
        buy->add_binding(shop, "BuyFish");
        Handle<SceneObject> badge = ui.rect(buy->object_handle(), "AdBadge", {1.0f, 1.0f},
                                            {0.5f, 0.5f}, {-10.0f, -10.0f}, {90.0f, 90.0f});
        // The badge must be child 0 of the buy button; its caption comes after it.
        ui.image(badge, kWhite, art::picture(art::kAdBadge));
        badge->set_active(false);
        shop->BuyButtonText =
            ui.text(ui.fill(buy->object_handle(), "Caption"), "Buy", kButtonText, kInk, true);
        buy->object().set_active(false);
        shop->BuyButton = buy->object_handle();

        Handle<SceneObject> coins = ui.rect(panel[3], "Coins", {1.0f, 1.0f}, {1.0f, 1.0f},
                                            {-kMargin, -kMargin}, {300.0f, 72.0f});
        ui.image(ui.rect(coins, "Icon", {0.0f, 0.5f}, {0.0f, 0.5f}, {0.0f, 0.0f}, {72.0f, 72.0f}),
                 kWhite, art::picture(art::kCoin));
        shop->CoinsText = ui.text(
            ui.rect(coins, "Amount", {0.0f, 0.5f}, {0.0f, 0.5f}, {88.0f, 0.0f}, {212.0f, 72.0f}),
            "0", 56.0f, kWhite, true, fb::TextAlign::Left);
        ui.button(panel[3], "Back", "Back", {0.0f, 0.0f}, {kMargin + 210.0f, kMargin + 65.0f},
                  kSecondary)
            ->add_binding(panels, "HideSpecific_Panel", 3);
    }
    {
        // The selection button: the icon with the frame (child 0) and the lock (child 1).
        const glm::vec2 frame_size = gm->Selected->native_size();
        Handle<SceneObject> button = engine.create_template("FishButton");
        auto rect = button->add_component<fb::UiRect>();
        rect->set_size_delta(glm::min(frame_size, glm::vec2(210.0f)));
        Ui::image(button, kWhite, {}, true);
        button->add_component<fb::Button>();
        Handle<SceneObject> frame = ui.fill(button, "Frame");
        Ui::image(frame, kWhite, gm->NullSprite, false);
        // The lock sits in the corner, so the locked fish still shows.
        Handle<SceneObject> lock =
            ui.rect(button, "Lock", {1.0f, 0.0f}, {1.0f, 0.0f}, {-6.0f, 6.0f}, {96.0f, 96.0f});
        Ui::image(lock, kWhite, art::picture(art::kLock), false);
        gm->ButtonPrefab = button;

        Handle<SceneObject> alt = engine.create_template("ShopLockButton");
        alt->add_component<fb::UiRect>()->set_size_delta({200.0f, 200.0f});
        Ui::image(alt, kWhite, art::picture(art::kLock), true);
        alt->add_component<fb::Button>();
        shop->LockButtonPrefab = alt;
    }

    // Panel 2, level complete.
    panel[2] = ui.panel(canvas, "Panel2 LevelComplete", true);
    {
        Handle<SceneObject> card = ui.card(panel[2], {1040.0f, 640.0f});
        ui.label(card, "Title", "Level Complete!", {0.5f, 1.0f}, {0.0f, -100.0f}, {1000.0f, 120.0f},
                 kTitleText, true);
        // Three stars, the middle one raised, and the reward in coins.
        for (int i = 0; i < 3; ++i) {
            const float x = 150.0f * static_cast<float>(i - 1);
            ui.image(ui.rect(card, "Star", {0.5f, 0.5f}, {0.5f, 0.5f}, {x, i == 1 ? 105.0f : 80.0f},
                             {110.0f, 110.0f}),
                     kWhite, art::picture(art::kStar));
        }
        ui.image(
            ui.rect(card, "Coin", {0.5f, 0.5f}, {0.5f, 0.5f}, {-110.0f, -45.0f}, {84.0f, 84.0f}),
            kWhite, art::picture(art::kCoin));
        ui.label(card, "Reward", "+250", {0.5f, 0.5f}, {50.0f, -45.0f}, {260.0f, 100.0f}, 72.0f,
                 true);
        ui.button(card, "NextLevel", "Next Level", {0.5f, 0.0f}, {0.0f, 120.0f}, kPrimary,
                  {480.0f, 150.0f})
            ->add_binding(gm, "NextLevel");
    }

    // Panel 7, the revive offer.
    panel[7] = ui.panel(canvas, "Panel7 Revive", true);
    {
        Handle<SceneObject> card = ui.card(panel[7], {1040.0f, 760.0f});
        ui.label(card, "Title", "Second chance?", {0.5f, 1.0f}, {0.0f, -80.0f}, {1000.0f, 120.0f},
                 kTitleText, true);
        ui.label(card, "Offer", "Watch a short video to keep swimming", {0.5f, 0.5f},
                 {0.0f, 205.0f}, {960.0f, 50.0f}, 40.0f);
        revive->ReviveCountdown = ui.label(card, "Countdown", "10", {0.5f, 0.5f}, {0.0f, 80.0f},
                                           {300.0f, 160.0f}, 140.0f, true);
        auto revive_button = ui.button(card, "Revive", "Revive", {0.5f, 0.0f}, {0.0f, 260.0f},
                                       kPrimary, {480.0f, 150.0f});
        revive_button->add_binding(revive, "RevivePlayer");
        ui.image(ui.rect(revive_button->object_handle(), "AdBadge", {1.0f, 1.0f}, {0.5f, 0.5f},
                         {-10.0f, -10.0f}, {80.0f, 80.0f}),
                 kWhite, art::picture(art::kAdBadge));
        auto no_thanks = ui.button(card, "NoThanks", "", {0.5f, 0.0f}, {0.0f, 90.0f}, {0, 0, 0, 0},
                                   {360.0f, 90.0f});
        no_thanks->add_binding(revive, "NoRevive");
        Handle<SceneObject> no_thanks_text = ui.fill(no_thanks->object_handle(), "NoThanksText");
        Ui::text(no_thanks_text, "No Thanks", 44.0f, {210, 226, 240, 255});
        no_thanks_text->set_active(false);
        no_thanks->object().set_active(false);
        gm->NoThanksButton = no_thanks->object_handle();
        gm->NoThanksText = no_thanks_text;
        revive->RevivePanel = panel[7];
    }

    // Panel 8, game over.
    panel[8] = ui.panel(canvas, "Panel8 GameOver", true);
    {
        Handle<SceneObject> card = ui.card(panel[8], {1040.0f, 600.0f});
        ui.label(card, "Title", "Game Over", {0.5f, 1.0f}, {0.0f, -110.0f}, {1000.0f, 130.0f},
                 kTitleText, true);
        ui.button(card, "Retry", "Retry", {0.5f, 0.0f}, {-220.0f, 140.0f}, kPrimary)
            ->add_binding(gm, "Retry");
        ui.button(card, "Home", "Home", {0.5f, 0.0f}, {220.0f, 140.0f}, kSecondary)
            ->add_binding(gm, "Home");
    }

    // Panel 4, the rate-us prompt; its later button appears 5 seconds after the prompt.
    panel[4] = ui.panel(canvas, "Panel4 RateUs", true);
    {
        Handle<SceneObject> card = ui.card(panel[4], {1040.0f, 680.0f});
        ui.label(card, "Title", "Enjoying Finbite?", {0.5f, 1.0f}, {0.0f, -100.0f},
                 {1000.0f, 120.0f}, kTitleText, true);
        ui.label(card, "Ask", "A rating helps other players find us.", {0.5f, 0.5f}, {0.0f, 60.0f},
                 {900.0f, 80.0f}, kBodyText);
        for (int i = 0; i < 5; ++i)
            ui.image(ui.rect(card, "Star", {0.5f, 0.5f}, {0.5f, 0.5f},
                             {-240.0f + 120.0f * static_cast<float>(i), -40.0f}, {100.0f, 100.0f}),
                     kWhite, art::picture(art::kStar));
        ui.button(card, "RateUs", "Rate Us", {0.5f, 0.0f}, {-220.0f, 120.0f}, kPrimary)
            ->add_binding(panels, "RateUs");
        auto later = ui.button(card, "Later", "Later", {0.5f, 0.0f}, {220.0f, 120.0f}, kSecondary);
        later->add_binding(panels, "HideSpecific_Panel", 4);
        later->object().set_active(false);
        panels->RateUsLater_Button = later->object_handle();
    }

    // Panel 5, the privacy-policy prompt.
    panel[5] = ui.panel(canvas, "Panel5 Privacy", true);
    {
        Handle<SceneObject> card = ui.card(panel[5], {1040.0f, 640.0f});
        ui.label(card, "Title", "Your privacy", {0.5f, 1.0f}, {0.0f, -100.0f}, {1000.0f, 120.0f},
                 kTitleText, true);
        ui.label(card, "About", "Finbite shows ads to stay free.\nRead how we handle your data.",
                 {0.5f, 0.5f}, {0.0f, 40.0f}, {940.0f, 160.0f}, kBodyText);
        ui.button(card, "PrivacyPolicy", "Read Policy", {0.5f, 0.0f}, {-230.0f, 120.0f}, kPrimary)
            ->add_binding(panels, "PrivacyPolicy");
        ui.button(card, "Close", "Close", {0.5f, 0.0f}, {230.0f, 120.0f}, kSecondary)
            ->add_binding(panels, "HideSpecific_Panel", 5);
    }

    for (const Handle<SceneObject>& p : panel) panels->PanelsList.add(p);

    // Play: from the main menu into the game.
    play->add_binding(panels, "HideSpecific_Panel", 0);
    play->add_binding(panels, "ShowPanel", 1);
    play->add_binding(gm, "PlayGame");
}

}  // namespace game
