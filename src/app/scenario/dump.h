#pragma once
// The state of the running game as one JSON object, for `dump`, `expect` and `until`.
// Fields that the current scene lacks are null.

#include <nlohmann/json.hpp>

namespace game {
class GameApp;
}

namespace fb::scenario {

nlohmann::json make_dump(game::GameApp& app);

}  // namespace fb::scenario
