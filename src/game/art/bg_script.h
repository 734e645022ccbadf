#pragma once
// A component kind without behaviour (empty start and frame steps), for scenes to attach.

#include <string_view>

#include "platform/core/component.h"

namespace game {

class BgScript : public fb::ComponentOf<BgScript> {
  public:
    static constexpr std::string_view kTypeName = "BgScript";
};

}  // namespace game
