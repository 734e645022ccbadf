#pragma once
// The pieces of the game's art, one file each; art.cpp registers what they make.

#include <vector>

#include "platform/render/picture.h"

namespace game::art::detail {

using Pictures = std::vector<fb::PictureRef>;

// Fish kinds, bosses, playable fish with their icons and previews.
void make_fish_pictures(Pictures& out);
// Pickups, hazards, bubbles and the sea's parallax layers.
void make_world_pictures(Pictures& out);
// Buttons, icons, the joystick, the boss pointer, the logo.
void make_ui_pictures(Pictures& out);

}  // namespace game::art::detail
