#pragma once
// A component kind without behaviour (empty start and frame steps), for scenes to attach.

#include <string_view>

#include "platform/core/component.h"

namespace game {

class AiFishMovement : public fb::ComponentOf<AiFishMovement> {
  public:
    static constexpr std::string_view kTypeName = "AiFishMovement";
};

}  // namespace game
