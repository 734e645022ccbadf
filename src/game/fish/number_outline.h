#pragma once
// A dark outline round the number over a fish: four dark copies of the label (child 0) a
// little offset, drawn before it, so the white digits read over any fish and any water.
// The copies are WorldTexts on the label's parent, whose components register (and draw)
// before the label's. On a fish (the holder's parent, with a body sprite) it keeps the label
// above the fish's body, so the number never hides the fish.

#include <string_view>

#include "platform/core/component.h"

namespace game {

class NumberOutline : public fb::ComponentOf<NumberOutline> {
  public:
    static constexpr std::string_view kTypeName = "NumberOutline";

  protected:
    void on_frame() override;
};

}  // namespace game
