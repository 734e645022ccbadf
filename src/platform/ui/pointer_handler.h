#pragma once
// Pointer events as UI elements receive them.
//
// A component that wants the pointer implements PointerHandler besides deriving from
// ComponentOf<...>. The UiSystem, in the input phase of the frame, gives a press to the
// topmost element under the point whose Image is a pointer-hit target (raycast_target); the
// press goes to the PointerHandler components of that element's object, or, when it has none,
// of its nearest ancestor below the canvas that has some. Drags and the release then go to
// the same object, wherever the pointer is. Each call runs under the callback guard. The
// handlers of a disabled component, or of an object no longer active in the hierarchy, are
// not called.

#include <glm/glm.hpp>

#include "platform/core/handle.h"
#include "platform/input/input.h"

namespace fb {

class SceneObject;

struct PointerEventData {
    PointerEvent::Kind kind = PointerEvent::Kind::Down;
    glm::vec2 position{0.0f};        // window pixels, origin top left, y down
    glm::vec2 press_position{0.0f};  // where the press that this event belongs to began
    glm::vec2 delta{0.0f};           // since the previous event of the same press
    // The topmost pointer-hit element under `position` now (none when there is none).
    Handle<SceneObject> hit;
    // The object that took the press (the one receiving the event).
    Handle<SceneObject> pressed;
};

class PointerHandler {
  public:
    virtual ~PointerHandler() = default;
    // Called in the input phase, before the frame steps. An override must not destroy
    // objects directly (destroy() is deferred as always).
    virtual void on_pointer_down(const PointerEventData&) {}
    virtual void on_pointer_drag(const PointerEventData&) {}
    virtual void on_pointer_up(const PointerEventData&) {}
};

}  // namespace fb
