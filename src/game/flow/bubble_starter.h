#pragma once
// Releases the decorative bubbles once the sea is first shown (the in-game screen's first
// activation, whether through Play or resumed play).

#include <string_view>

#include "platform/core/component.h"

namespace game {

class BubbleStarter : public fb::ComponentOf<BubbleStarter> {
  public:
    static constexpr std::string_view kTypeName = "BubbleStarter";

  protected:
    void on_start() override;
};

}  // namespace game
