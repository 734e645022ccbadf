#pragma once
// A fresh engine with a UiSystem, a 1920 x 1080 window and an empty pointer queue, plus
// helpers that build a canvas and elements and inject pointer events.

#include <string>

#include "platform/input/input.h"
#include "platform/render/screen.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/ui_rect.h"
#include "platform/ui/ui_system.h"
#include "support/engine_fixture.h"

namespace fb::test {

class UiTest : public EngineTest {
  protected:
    UiTest() {
        Screen::set_window_size({1920, 1080});  // the reference resolution: 1 px per unit
        Input::reset();
    }
    ~UiTest() override {
        Screen::reset();
        Input::reset();
    }

    Handle<SceneObject> canvas_object() {
        if (!m_canvas) {
            m_canvas = make("canvas");
            m_canvas->add_component<Canvas>();
        }
        return m_canvas;
    }
    Canvas& canvas() { return *canvas_object()->get_component<Canvas>(); }

    // An element with fixed size: anchors at `anchor`, pivot `pivot`, at `pos` from the anchor.
    Handle<SceneObject> element(const std::string& name, glm::vec2 anchor, glm::vec2 pivot,
                                glm::vec2 pos, glm::vec2 size, Handle<SceneObject> parent = {},
                                bool with_image = true) {
        auto o = make(name, parent ? parent : canvas_object());
        auto r = o->add_component<UiRect>();
        r->set_anchors(anchor, anchor);
        r->set_pivot(pivot);
        r->set_anchored_position(pos);
        r->set_size_delta(size);
        if (with_image) o->add_component<Image>();
        return o;
    }
    // A centred element: pivot in the middle, `pos` from the canvas centre.
    Handle<SceneObject> box(const std::string& name, glm::vec2 pos, glm::vec2 size,
                            Handle<SceneObject> parent = {}) {
        return element(name, {0.5f, 0.5f}, {0.5f, 0.5f}, pos, size, parent);
    }

    static void pointer(PointerEvent::Kind kind, glm::vec2 at) { Input::push_pointer({kind, at}); }
    void tap(glm::vec2 at) {
        pointer(PointerEvent::Kind::Down, at);
        pointer(PointerEvent::Kind::Up, at);
        frames(1);
    }

    UiSystem ui{engine()};

  private:
    Handle<SceneObject> m_canvas;
};

}  // namespace fb::test
