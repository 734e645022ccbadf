#include <string>
#include <string_view>

#include "game/art/art.h"
#include "game/scenes/gameplay/builders.h"
#include "game/scenes/gameplay/sea_layout.h"
#include "platform/render/sprite.h"

namespace game::gameplay {
namespace {

// A sprite stretched over a world rectangle (centre, size), drawn at `order` among sprites.
void backdrop(fb::Engine& engine, const fb::Handle<fb::SceneObject>& sea, std::string_view picture,
              glm::vec2 centre, glm::vec2 size, int order) {
    fb::Handle<fb::SceneObject> layer = engine.create_object(std::string(picture), sea);
    fb::PictureRef pic = art::picture(picture);
    auto sprite = layer->add_component<fb::SpriteRenderer>(pic);
    sprite->set_sorting_order(order);
    const glm::vec2 native = glm::max(pic->world_size(), glm::vec2(1e-3f));
    layer->set_local_scale({size.x / native.x, size.y / native.y, 1.0f});
    layer->set_local_position({centre.x, centre.y, 0.0f});
}

}  // namespace

void build_sea(fb::Engine& engine) {
    fb::Handle<fb::SceneObject> sea = engine.create_object("Sea");
    const float w = kSeaHalfWidth * 2.0f;
    const float h = kSeaHalfHeight * 2.0f;
    backdrop(engine, sea, art::kBackdrop, {0.0f, 0.0f}, {w, h}, -100);
    backdrop(engine, sea, art::kLightRays, {0.0f, 7.0f}, {w, 18.0f}, -90);
    backdrop(engine, sea, art::kFarPlants, {0.0f, -10.5f}, {w, 9.0f}, -80);
    // The sand runs on under the bottom edge of the sea, where the view reaches at that wall.
    backdrop(engine, sea, art::kSandFloor, {0.0f, -16.5f}, {w, 9.0f}, -70);
    backdrop(engine, sea, art::kNearPlants, {0.0f, -13.0f}, {w, 5.0f}, -60);
    // Soft strips just outside the player's rectangle show where the sea ends.
    backdrop(engine, sea, art::kSeaEdge, {0.0f, kPlayerMaxY + 1.2f}, {w, 1.6f}, -50);
    backdrop(engine, sea, art::kSeaEdge, {0.0f, -kPlayerMaxY - 1.2f}, {w, 1.6f}, -50);
    backdrop(engine, sea, art::kSeaEdge, {kPlayerMaxX + 1.2f, 0.0f}, {1.6f, h}, -50);
    backdrop(engine, sea, art::kSeaEdge, {-kPlayerMaxX - 1.2f, 0.0f}, {1.6f, h}, -50);
}

}  // namespace game::gameplay
