#pragma once
// The UI system: routes pointer events to UI elements and draws the canvases, world-space
// labels and (through Overlay) the immediate-mode labels into a draw list. The app (or a
// test) makes one after the Engine and destroys it before the Engine; it registers itself
// with the engine while it lives.
//
// Input phase (dispatch_input): every queued PointerEvent is taken from Input, in order. A
// press goes to the topmost element under the point whose Image has raycast_target (see
// pointer_handler.h for who receives it); drags and the release go to the object that took
// the press. Only objects active in the hierarchy, with enabled components, take part. A
// second finger's events (finger 1) press buttons only, beside the pointer's own press.
//
// While the engine holds frames (frame_gate.h) the pointer is routed the same way in every held
// pass, so a pause card's buttons work while the game stands still; their handlers run then.
//
// Draw phase (draw): the list is cleared (unless set_clear_on_draw(false), for a renderer
// that draws the world into the same list first and clears it itself), then
//   1. world-space labels (WorldText), in creation order, on kWorldTextLayer;
//   2. each canvas in sort order, its objects depth first in child order (a parent before its
//      children, earlier siblings before later ones), on kCanvasLayer + the canvas sort order
//      (clamped to -499..499). For each object: its Image (a picture, or a rectangle when it
//      has none), then its Text.
// Overlay labels follow from the components' overlay steps on Overlay::kOverlayLayer + depth.
// Objects inactive only because of objects drawn ahead (SceneObject::set_drawn_ahead) are
// drawn the same way into the list's commands ahead.
// "Topmost" for the pointer means drawn last in this order.

#include <vector>

#include "platform/core/engine.h"
#include "platform/render/draw_list.h"
#include "platform/ui/pointer_handler.h"
#include "platform/ui/world_to_screen.h"

namespace fb {

class Canvas;
class WorldText;
struct UiPlacement;

class UiSystem : public EngineSystem {
  public:
    static constexpr int kWorldTextLayer = 1000;
    static constexpr int kCanvasLayer = 2000;

    // Draws into `target` when given (it must outlive the system), else into its own list.
    explicit UiSystem(Engine& engine, DrawList* target = nullptr);
    ~UiSystem() override;
    UiSystem(const UiSystem&) = delete;
    UiSystem& operator=(const UiSystem&) = delete;

    DrawList& draw_list() { return *m_list; }
    const DrawList& draw_list() const { return *m_list; }
    void set_clear_on_draw(bool clear) { m_clear_on_draw = clear; }

    void set_world_to_screen(WorldToScreen mapping);
    const WorldToScreen& world_to_screen() const { return m_world_to_screen; }

    // The topmost pointer-hit element under a window point; none when there is none.
    Handle<SceneObject> hit_test(glm::vec2 window_point) const;
    // The object holding the current press (none when the pointer is up).
    Handle<SceneObject> pressed_object() const { return m_pressed; }

    void component_added(Component& c) override;
    void component_removed(Component& c) override;
    void dispatch_input() override;
    void held_input(double /*real_seconds*/) override { dispatch_input(); }
    void draw() override;
    void scene_unloading() override {
        m_pressed = nullptr;
        m_second_pressed = nullptr;
    }

  private:
    void handle(const PointerEvent& e);
    void handle_second_finger(const PointerEvent& e);
    void deliver(SceneObject& target, const PointerEventData& data);
    std::vector<Canvas*> sorted_canvases() const;
    // `ahead`: into the list's commands ahead (an object drawn ahead).
    void draw_tree(const SceneObject& o, const UiPlacement& parent, int layer, bool ahead);
    void draw_world_text(const WorldText& w, bool ahead);

    Engine& m_engine;
    DrawList m_own_list;
    DrawList* m_list;
    bool m_clear_on_draw = true;
    WorldToScreen m_world_to_screen;
    std::vector<Canvas*> m_canvases;
    std::vector<WorldText*> m_world_texts;
    Handle<SceneObject> m_pressed;
    glm::vec2 m_press_position{0.0f};
    glm::vec2 m_last_position{0.0f};
    Handle<SceneObject> m_second_pressed;  // the button a second finger holds
    glm::vec2 m_second_press_position{0.0f};
};

}  // namespace fb
