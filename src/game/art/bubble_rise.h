#pragma once
// A decorative bubble rising through the sea with a slight sideways sway; above `top` it
// starts again at -top.

#include <string_view>

#include "platform/core/component.h"

namespace game {

class BubbleRise : public fb::ComponentOf<BubbleRise> {
  public:
    static constexpr std::string_view kTypeName = "BubbleRise";
    float speed = 0.6f;
    // The height where the bubble wraps round; the scene sets the top of the player's sea.
    float top = 0.0f;

  protected:
    void on_frame() override;
};

}  // namespace game
