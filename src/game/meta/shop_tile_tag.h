#pragma once
// ShopTileTag: what a fish's tile in the shop says about it. A locked tile shows its price, or
// a video badge when a video unlocks it (both on the lock, so they go when it does); the fish
// in use carries an "In use" marker. It reads the tile's place among the selection buttons
// (its lock in GameManager::LockButtons_List) every frame while the shop is shown.

#include "platform/core/component.h"
#include "platform/core/scene_object.h"

namespace fb {
class Text;
}

namespace game {

class ShopTileTag : public fb::ComponentOf<ShopTileTag> {
  public:
    static constexpr std::string_view kTypeName = "ShopTileTag";

    fb::Handle<fb::Text> PriceText;          // scene: on the lock
    fb::Handle<fb::SceneObject> Price;       // scene: the price's pill, on the lock
    fb::Handle<fb::SceneObject> VideoBadge;  // scene: on the lock
    fb::Handle<fb::SceneObject> InUse;       // scene: the marker of the fish in use

  protected:
    void on_frame() override;
};

}  // namespace game
