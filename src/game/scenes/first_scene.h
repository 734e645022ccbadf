#pragma once
// The first scene (index 0): a calm underwater backdrop with the logo, the advertising
// consent popup and the AdsManager, which survives every later scene load. On the first
// launch the popup asks; once the answer is stored the gameplay scene follows a second later.
// Later launches go on to the gameplay scene at once.

#include <string_view>

#include "platform/core/engine.h"

namespace game {

inline constexpr std::string_view kFirstSceneName = "Consent";

void build_first_scene(fb::Engine& engine);

}  // namespace game
