/*
 * Builds templates for four pickups and the bubble and stores them in GameManager, so
 * build_managers has to run first. The pickups share a helper that scales a picture to a length in
 * world units and adds a trigger circle; the bubble is scaled the same way but has no tag or
 * collider.
 */
#include <string>
#include <string_view>

#include "game/art/art.h"
#include "game/art/bubble_rise.h"
#include "game/scenes/gameplay/builders.h"
#include "game/scenes/gameplay/sea_layout.h"
#include "game/scenes/gameplay/sprite_size.h"
#include "platform/physics/collider.h"
#include "platform/render/sprite.h"

namespace game::gameplay {
namespace {

// An item `size` world units across, tagged for the player's contacts, sensed by a circle.
fb::Handle<fb::SceneObject> pickup_template(fb::Engine& engine, std::string_view picture,
                                            std::string tag, float size) {
    fb::Handle<fb::SceneObject> item = engine.create_template(std::string(picture));
    item->set_tag(std::move(tag));
    fb::PictureRef pic = art::picture(picture);
    item->add_component<fb::SpriteRenderer>(pic);
    // A picture 3 units long with a size of 0.9 gets scale 0.3. longest_side is never zero, so the
    // division is always defined.
    item->set_local_scale(glm::vec3(size / longest_side(pic)));
    // The radius is in the item's local units: half its size in the world.
    item->add_component<fb::CircleCollider>(0.5f * longest_side(pic))->set_trigger(true);
    return item;
}

}  // namespace

void build_pickup_templates(fb::Engine& engine, const Managers& m) {
    GameManager& gm = *m.gm;
    gm.SpeedUp_Prefab = pickup_template(engine, art::kSpeedUp, "SpeedUp", 0.9f);
    gm.StaminaUp_Prefab = pickup_template(engine, art::kStaminaUp, "StaminaUp", 0.9f);
    gm.RedBacteria_Prefab = pickup_template(engine, art::kRedBacteria, "Bacteria", 1.0f);
    gm.GreenBacteria_Prefab = pickup_template(engine, art::kGreenBacteria, "Bacteria", 1.0f);

    fb::Handle<fb::SceneObject> bubble = engine.create_template("Bubble");
    fb::PictureRef pic = art::picture(art::kBubble);
    // Order -10 lies between the sea's -100 and sprites with higher orders.
    bubble->add_component<fb::SpriteRenderer>(pic)->set_sorting_order(-10);
    bubble->set_local_scale(glm::vec3(0.35f / longest_side(pic)));
    // Bubbles get the top edge of the player's rectangle, 14.5, as their limit.
    bubble->add_component<BubbleRise>()->top = kPlayerMaxY;
    gm.Bubble_Prefab = bubble;
}

}  // namespace game::gameplay
