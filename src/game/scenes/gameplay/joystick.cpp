#include "game/art/art.h"
#include "game/player/virtual_joystick.h"
#include "game/scenes/gameplay/builders.h"

namespace game::gameplay {

// Bottom left: the joystick, big enough for a thumb (about a third of the height).
void build_joystick(const Ui& ui, const fb::Handle<fb::SceneObject>& in_game, const Managers& m) {
    const float centre = kMargin + kJoystickSize * 0.5f;
    fb::Handle<fb::SceneObject> stick = ui.rect(in_game, "Joystick", {0.0f, 0.0f}, {0.5f, 0.5f},
                                                {centre, centre}, {kJoystickSize, kJoystickSize});
    auto background = ui.image(stick, kWhite, art::picture(art::kJoystickBackground), true);
    fb::Handle<fb::SceneObject> knob =
        ui.rect(stick, "Knob", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, 0.0f}, {170.0f, 170.0f});
    auto knob_image = ui.image(knob, kWhite, art::picture(art::kJoystickKnob), false);
    auto joystick = stick->add_component<VirtualJoystick>();
    joystick->bgImg = background;
    joystick->jsImg = knob_image;
    joystick->jstick = stick;
    m.gm->Joystick = joystick;
    // Hidden until Play shows it; made ahead with the in-game panel.
    stick->set_drawn_ahead(true);
    m.gm->joystickImage = knob;
}

}  // namespace game::gameplay
