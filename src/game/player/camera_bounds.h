#pragma once
// CameraBounds: chooses the camera's rectangle (CameraScript's limits) for the window as it is
// now, so that the player fish stays wholly on screen and clear of the interface at every
// wall, whatever the window's shape. It runs before the CameraScript on the same object.
//
// Each frame it takes the view (the camera's half height, the window's shape), the player's
// rectangle (PlayerController's limits) widened by the fish's reach, and what the interface
// covers: the outer 3 % of each side (rounded corners, notches), the lowest edge of the
// elements along the top (the HUD), the highest edge of those along the bottom (the
// joystick) and, at the side wall such an element is near, its inner edge; each only while
// it is shown. The camera may go as far as it takes to show the
// fish at its wall inside what is left; where the view is wider than that, the camera stays
// centred. Tall windows see more: the view is at least kMinHalfWidth wide on each side.

#include "platform/core/component.h"
#include "platform/core/list.h"
#include "platform/core/scene_object.h"

namespace game {

class CameraScript;

class CameraBounds : public fb::ComponentOf<CameraBounds> {
  public:
    static constexpr std::string_view kTypeName = "CameraBounds";
    static constexpr float kSafeFraction = 0.03f;
    static constexpr float kMinHalfWidth = 4.0f;

    fb::Handle<CameraScript> Follow;  // scene: the camera's follow component
    float BaseHalfHeight = 5.0f;      // scene: the view of a landscape window
    float FishReach = 1.0f;           // scene: the fully grown fish's half length, world units
    float HalfLengthPerScale = 4.0f;  // scene: the fish's half length per unit of its scale
    fb::List<fb::Handle<fb::SceneObject>> Top;     // scene: UI elements along the top
    fb::List<fb::Handle<fb::SceneObject>> Bottom;  // scene: UI elements along the bottom

    // Window pixels that the fish must stay inside now: the window less the outer 3 % and
    // the shown interface along the top and the bottom (x0, y0, x1, y1; y down).
    glm::vec4 clear_view_px() const;
    // Whether the player fish's square (its half length on each side of its position) lies
    // inside the window less its outer 3 % and off every shown element of Top and Bottom.
    bool fish_in_clear_view() const;

  protected:
    void on_frame() override;
};

}  // namespace game
