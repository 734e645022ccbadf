#pragma once
// IndicatorScript: the pointer above the player fish that turns to the boss, hidden once the
// player fish has come within HideDistance of it.

#include "platform/core/component.h"
#include "platform/core/scene_object.h"
#include "platform/render/picture.h"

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

// The visible arrow of the pointer, built under the indicator object. look_at turns the
// indicator's forward axis (+z) towards the boss; with both in the plane of the sea that
// leaves the indicator's own x-y plane standing edge-on to the camera, so a picture on the
// indicator itself would not show. The arrow picture (drawn pointing up, along its +y) goes on
// two children instead, both turned so that the picture's up axis lies along the indicator's
// forward axis: the first lays the picture's x axis along the indicator's up axis, the second
// along its right axis. Whichever of the two lies flat in the plane of the screen shows the
// arrow pointing at the boss; the other stands edge-on and draws nothing. (The second only
// matters when the boss is exactly straight above or below, where look_at picks other axes.)
// `length` is the arrow's length in world units. Returns the first child.
fb::Handle<fb::SceneObject> add_pointer_arrow(fb::SceneObject& indicator,
                                              const fb::PictureRef& arrow, float length,
                                              int sorting_order = 50);

}  // namespace game
