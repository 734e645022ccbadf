#pragma once
// DeathSummary: the lines of the revive and game-over cards that say what happened: the
// cause of the latest death, the level (counted from 1) and the progress towards the
// objective. It refreshes them every frame while its card is shown; a card leaves out a line
// by leaving its text unset.

#include "platform/core/component.h"

namespace fb {
class Text;
}

namespace game {

class DeathSummary : public fb::ComponentOf<DeathSummary> {
  public:
    static constexpr std::string_view kTypeName = "DeathSummary";

    fb::Handle<fb::Text> CauseText;     // scene
    fb::Handle<fb::Text> LevelText;     // scene: "Level 3"
    fb::Handle<fb::Text> ProgressText;  // scene: "Eaten 2 / 6"

  protected:
    void on_frame() override;
};

}  // namespace game
