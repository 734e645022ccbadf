#pragma once
// A component kind without behaviour (empty start and frame steps), for scenes to attach.

#include <string_view>

#include "platform/core/component.h"

namespace game {

class CharacterSelection : public fb::ComponentOf<CharacterSelection> {
  public:
    static constexpr std::string_view kTypeName = "CharacterSelection";
};

}  // namespace game
