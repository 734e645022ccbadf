#pragma once
// The boss pointer's arrow: a child of the TargetIndicator object, turned in the plane of the
// screen towards where the indicator looks, and hidden while there is no boss to point at.

#include <string_view>

#include "platform/core/component.h"

namespace game {

class PointerArrow : public fb::ComponentOf<PointerArrow> {
  public:
    static constexpr std::string_view kTypeName = "PointerArrow";
    // The arrow circles the player at this distance, on the side of the boss, so that it
    // never hides the fish or its number.
    static constexpr float kOrbit = 1.0f;

  protected:
    void on_frame() override;
};

}  // namespace game
