#include <cmath>
#include <iterator>
#include <string>
#include <vector>

#include "game/art/art.h"
#include "game/art/fish_kinds.h"
#include "game/art/tail_wiggle.h"
#include "game/fish/fish_scales.h"
#include "game/fish/number_outline.h"
#include "game/meta/shop_rows.h"
#include "game/player/player_controller.h"
#include "game/scenes/gameplay/builders.h"
#include "game/scenes/gameplay/sea_layout.h"
#include "game/scenes/gameplay/sprite_size.h"
#include "platform/math/rotation.h"
#include "platform/physics/collider.h"
#include "platform/render/sprite.h"
#include "platform/ui/world_text.h"

namespace game::gameplay {
namespace {

using fb::Handle;
using fb::SceneObject;

// Starting speeds of the six playable fish (world units per second). The wanderers swim at 1,
// so even the first fish catches them; better fish are a little faster. A speed pickup adds
// 2 for ten seconds and then resets every fish to the common base of 2.
constexpr float kPlayerSpeeds[] = {2.0f, 2.2f, 2.4f, 2.6f, 2.8f, 3.0f};
static_assert(std::size(kPlayerSpeeds) == std::size(art::kPlayableNames),
              "one starting speed per playable fish");

// 120 copies per batch: the first chunk fills the sea with 100 fish (a lively screen, one
// fish per ~9 square units of the wander square) and leaves 20 to top it up as the player
// eats; in tutorial mode the first 120 are all of the tutorial kind, so the first level is
// easy to finish. All copies are made at the level build, so play never creates fish.
constexpr int kAmountToPool = 120;

// Lengths in world units at the spawn scales (fish_scales.h): an ordinary fish is 1 long,
// the player starts at 0.8 and grows to 2, the boss is 3.2 long, so a grown player can face
// it.
constexpr float kFishLength = 1.0f;
constexpr float kPlayerLength = 0.8f;
constexpr float kBossLength = 3.2f;

// The pictures of fish face up: their heading is their up axis, as the movers expect.
constexpr float kBodyTurnDegrees = 0.0f;

constexpr fb::Rgba kNumberOutline{8, 22, 40, 230};

glm::vec2 ellipse_point(float half_x, float half_y, int i, int n, glm::vec2 centre = {0, 0}) {
    const float a = 6.2831853f * static_cast<float>(i) / static_cast<float>(n);
    return centre + glm::vec2(half_x * std::cos(a), half_y * std::sin(a));
}

// A fish outline along the up axis (the heading): half_len ahead and behind, half_width wide.
std::vector<glm::vec2> fish_outline(float half_len, float half_width) {
    std::vector<glm::vec2> points;
    points.reserve(10);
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
    const art::FishKind& row = art::kFishKinds[kind];
    Handle<SceneObject> fish = engine.create_template(std::string(row.name));
    fish->set_tag(std::string(row.tag));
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
    head_outline.reserve(8);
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

}  // namespace

void build_fish_templates(fb::Engine& engine, const Managers& m) {
    for (int kind = 0; kind < art::kFishKindCount; ++kind)
        m.pooler->SmallFish_List.add(fish_template(engine, kind));
    for (int boss = 0; boss < static_cast<int>(std::size(art::kBossNames)); ++boss)
        m.pooler->BossFish.add(boss_template(engine, boss));
    m.pooler->AmountToPool = kAmountToPool;
    // The shop's rows (prices in coins, or a video) are the economy's one table: shop_rows().
    const std::vector<FishShop::PriceAndAds> rows = shop_rows();
    for (int i = 0; i < static_cast<int>(std::size(art::kPlayableNames)); ++i) {
        m.gm->PlayerFish_List.add(player_template(engine, i));
        m.gm->PlayerFish_Icons_List.add(art::picture(art::playable_icon(i)));
        m.shop->Fish_Sprites.add(art::picture(art::playable_preview(i)));
        m.shop->Price_Bool_List.add(rows[static_cast<std::size_t>(i)]);
    }
}

}  // namespace game::gameplay
