#include <string>
#include <string_view>
#include <vector>

#include "game/art/art.h"
#include "game/scenes/gameplay/builders.h"
#include "game/scenes/gameplay/sea_layout.h"
#include "platform/render/sprite.h"
#include "platform/render/vector_art.h"

namespace game::gameplay {
namespace {

struct Layer {
    std::string_view picture;
    glm::vec2 centre, size;
};

// The layers from the deepest up, each stretched over its rectangle of the sea.
std::vector<fb::PictureLayer> sea_layers() {
    const float w = kSeaHalfWidth * 2.0f;
    const float h = kSeaHalfHeight * 2.0f;
    const Layer layers[] = {
        {art::kBackdrop, {0.0f, 0.0f}, {w, h}},
        {art::kLightRays, {0.0f, 7.0f}, {w, 18.0f}},
        {art::kFarPlants, {0.0f, -10.5f}, {w, 9.0f}},
        // The sand runs on under the bottom edge of the sea, where the view reaches at that
        // wall.
        {art::kSandFloor, {0.0f, -16.5f}, {w, 9.0f}},
        {art::kNearPlants, {0.0f, -13.0f}, {w, 5.0f}},
        // Soft strips just outside the player's rectangle show where the sea ends.
        {art::kSeaEdge, {0.0f, kPlayerMaxY + 1.2f}, {w, 1.6f}},
        {art::kSeaEdge, {0.0f, -kPlayerMaxY - 1.2f}, {w, 1.6f}},
        {art::kSeaEdge, {kPlayerMaxX + 1.2f, 0.0f}, {1.6f, h}},
        {art::kSeaEdge, {-kPlayerMaxX - 1.2f, 0.0f}, {1.6f, h}},
    };
    std::vector<fb::PictureLayer> out;
    for (const Layer& l : layers) out.push_back({art::picture(l.picture), l.centre, l.size});
    return out;
}

// The sea never moves within itself, so its layers are one picture, composed once for as
// long as the art it is made of stays registered: the same picture from level to level keeps
// the renderer's textures of it.
const fb::ComposedPicture& sea_picture() {
    static fb::ComposedPicture composed;
    static std::vector<fb::PictureRef> made_of;
    const std::vector<fb::PictureLayer> layers = sea_layers();
    std::vector<fb::PictureRef> now;
    now.reserve(layers.size());
    for (const fb::PictureLayer& l : layers) now.push_back(l.picture);
    if (!composed.picture || now != made_of) {
        composed = fb::compose_pictures("sea", kSeaPixelsPerUnit, layers);
        made_of = std::move(now);
    }
    return composed;
}

}  // namespace

void build_sea(fb::Engine& engine) {
    const fb::ComposedPicture& sea = sea_picture();
    fb::Handle<fb::SceneObject> object = engine.create_object("Sea");
    object->add_component<fb::SpriteRenderer>(sea.picture)->set_sorting_order(-100);
    object->set_local_position({sea.centre.x, sea.centre.y, 0.0f});
}

}  // namespace game::gameplay
