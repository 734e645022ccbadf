#pragma once
// IndicatorScript: the pointer above the player fish that turns to the boss, hidden once the
// player fish has come within HideDistance of it.

#include "platform/core/component.h"
#include "platform/core/scene_object.h"

namespace game {

class IndicatorScript : public fb::ComponentOf<IndicatorScript> {
public:
    static constexpr std::string_view kTypeName = "IndicatorScript";

    fb::Handle<fb::SceneObject> Target;   // the boss
    fb::Handle<fb::SceneObject> Pointer;  // the indicator object itself
    float HideDistance = 0.0f;            // scene

protected:
    void on_frame() override;

private:
    void SetChildrenActive(bool value);
};

}  // namespace game
