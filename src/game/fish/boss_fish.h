#pragma once
// A component kind without behaviour (empty start and frame steps), for scenes to attach.

#include <string_view>

#include "platform/core/component.h"

namespace game {

class BossFish : public fb::ComponentOf<BossFish> {
  public:
    static constexpr std::string_view kTypeName = "BossFish";
};

}  // namespace game
