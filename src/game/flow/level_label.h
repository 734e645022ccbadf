#pragma once
// LevelLabel: a text that reads "Level N", the level as players count it (from 1), set once
// the level is known (before the first frame; every level change reloads the scene).

#include "platform/core/component.h"

namespace fb {
class Text;
}

namespace game {

class LevelLabel : public fb::ComponentOf<LevelLabel> {
  public:
    static constexpr std::string_view kTypeName = "LevelLabel";

  protected:
    void on_start() override;
};

// ObjectivePicture: the picture of the level's objective fish on its Image, set before the
// first frame once the level build has chosen the fish, so that the goal does not rest on a
// colour name alone.
class ObjectivePicture : public fb::ComponentOf<ObjectivePicture> {
  public:
    static constexpr std::string_view kTypeName = "ObjectivePicture";

  protected:
    void on_start() override;
};

}  // namespace game
