#pragma once
// A button: an element that runs its click handlers when it is released over itself after a
// press on itself (the press reaches it through an Image with raycast_target on its object or
// a child, see pointer_handler.h).
//
// Click handlers, all run in this order on each click, each under the callback guard so that
// one failing handler does not stop the next:
//   1. the bindings from the scene data: a target component and the name of one of its
//      operations (its OperationTable), with the optional argument;
//   2. the handlers added at run time, in the order they were added.
//
// Before the handlers, a click runs the application's click feedback when one is set (the
// game's click sound): one hook for every button, so that no scene has to bind it to each.
//
// The looks are tints multiplied over the colour of the Image on the button's object: normal,
// pressed (while the pointer holds it) and disabled (not interactable).

#include <functional>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/render/picture.h"
#include "platform/ui/pointer_handler.h"

namespace fb {

struct ButtonBinding {
    Handle<Component> target;
    std::string operation;
    OpArg arg;
};

class Button : public ComponentOf<Button>, public PointerHandler {
  public:
    static constexpr std::string_view kTypeName = "Button";

    // --- handlers
    void add_binding(const Handle<Component>& target, std::string operation, OpArg arg = {});
    const std::vector<ButtonBinding>& bindings() const { return m_bindings; }
    void add_click_handler(std::function<void()> handler);
    // Removes the handlers added at run time; the scene bindings stay.
    void clear_click_handlers() { m_handlers.clear(); }
    std::size_t click_handler_count() const { return m_handlers.size(); }
    // Runs every handler now, as a click does (also for tools and scripted clicks). Does
    // nothing when the button is not interactable.
    void click();
    // The feedback every click of an interactable button gives first (empty: none). The app
    // sets it and clears it before it ends.
    static void set_click_feedback(std::function<void()> feedback) {
        click_feedback() = std::move(feedback);
    }

    // --- state and looks
    bool interactable() const { return m_interactable; }
    void set_interactable(bool interactable);
    bool pressed() const { return m_pressed; }
    Rgba normal_tint() const { return m_normal; }
    Rgba pressed_tint() const { return m_pressed_tint; }
    Rgba disabled_tint() const { return m_disabled; }
    void set_tints(Rgba normal, Rgba pressed, Rgba disabled);
    // The tint for the current state.
    Rgba current_tint() const;

    // --- for tools: the text of the first Text on the button or below it, or, when set,
    // accessible_name (for icon buttons without a label).
    std::string caption() const;
    const std::string& accessible_name() const { return m_accessible_name; }
    void set_accessible_name(std::string name) { m_accessible_name = std::move(name); }

    void on_pointer_down(const PointerEventData& e) override;
    void on_pointer_up(const PointerEventData& e) override;

  private:
    static std::function<void()>& click_feedback() {
        static std::function<void()> feedback;
        return feedback;
    }
    std::vector<ButtonBinding> m_bindings;
    std::vector<std::function<void()>> m_handlers;
    bool m_interactable = true;
    bool m_pressed = false;
    Rgba m_normal{255, 255, 255, 255};
    Rgba m_pressed_tint{200, 200, 200, 255};
    Rgba m_disabled{200, 200, 200, 128};
    std::string m_accessible_name;
};

}  // namespace fb
