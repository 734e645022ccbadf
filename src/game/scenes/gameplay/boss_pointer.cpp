#include "game/art/art.h"
#include "game/fish/indicator_script.h"
#include "game/fish/pointer_arrow.h"
#include "game/scenes/gameplay/builders.h"
#include "game/scenes/gameplay/sprite_size.h"
#include "platform/render/sprite.h"

namespace game::gameplay {
namespace {

// The pointer hides once it is within 4 units of the boss: by then the boss is on screen (the
// view reaches 5 units up and 8.9 to the side) and the arrow would only cover the fish it
// points at.
constexpr float kPointerHideDistance = 4.0f;

}  // namespace

fb::Handle<fb::SceneObject> build_boss_pointer(fb::Engine& engine) {
    // The IndicatorScript turns this object, its arrow shows the turn.
    fb::Handle<fb::SceneObject> pointer = engine.create_object("TargetIndicator");
    auto indicator = pointer->add_component<IndicatorScript>();
    indicator->HideDistance = kPointerHideDistance;
    fb::Handle<fb::SceneObject> arrow = pointer->create_child("Arrow");
    fb::PictureRef pic = art::picture(art::kBossPointer);
    arrow->add_component<fb::SpriteRenderer>(pic)->set_sorting_order(20);
    arrow->set_local_scale(glm::vec3(0.7f / longest_side(pic)));
    arrow->add_component<PointerArrow>();
    pointer->set_active(false);
    // Play shows it: its picture is made while the menu waits.
    pointer->set_drawn_ahead(true);
    return pointer;
}

}  // namespace game::gameplay
