/*
 * Turns a pointer press and release into one run of the click handlers. A press only sets a flag;
 * the release clears it and calls click() if the pointer is still over the button's object or
 * something below it. Disabling the button drops a held press, so that release does nothing.
 */
#include "platform/ui/button.h"

#include "platform/core/guard.h"
#include "platform/core/scene_object.h"
#include "platform/ui/text.h"

namespace fb {
namespace {

// Walks up the parent chain from `o`; a null `o`, as when the release hit nothing, gives false.
bool is_self_or_descendant(const SceneObject* o, const SceneObject& root) {
    for (; o; o = o->parent_ptr())
        if (o == &root) return true;
    return false;
}

}  // namespace

void Button::add_binding(const Handle<Component>& target, std::string operation, OpArg arg) {
    m_bindings.push_back(ButtonBinding{target, std::move(operation), std::move(arg)});
}

void Button::add_click_handler(std::function<void()> handler) {
    // An empty std::function is dropped here, since calling one throws.
    if (handler) m_handlers.push_back(std::move(handler));
}

void Button::click() {
    // Checked once per click: a handler that disables the button does not stop the ones after it.
    if (!m_interactable) return;
    // Copies: a handler may add or clear handlers, or rebind the button.
    std::vector<ButtonBinding> bindings = m_bindings;
    std::vector<std::function<void()>> handlers = m_handlers;
    if (const auto feedback = click_feedback()) guarded(this, "click feedback", feedback);
    for (const ButtonBinding& b : bindings) {
        // A binding whose target is gone is reported against the button itself.
        const Component* reported = b.target.get() ? b.target.get() : this;
        guarded(reported, "click handler " + b.operation,
                [&] { b.target->call(b.operation, b.arg); });
    }
    for (const auto& h : handlers) guarded(this, "click handler", h);
}

void Button::set_interactable(bool interactable) {
    m_interactable = interactable;
    if (!interactable) m_pressed = false;
}

void Button::set_tints(Rgba normal, Rgba pressed, Rgba disabled) {
    m_normal = normal;
    m_pressed_tint = pressed;
    m_disabled = disabled;
}

Rgba Button::current_tint() const {
    if (!m_interactable) return m_disabled;
    return m_pressed ? m_pressed_tint : m_normal;
}

std::string Button::caption() const {
    if (!m_accessible_name.empty()) return m_accessible_name;
    if (Handle<Text> t = object().get_component_in_children<Text>(true)) return t->text();
    return {};
}

void Button::on_pointer_down(const PointerEventData&) {
    if (m_interactable) m_pressed = true;
}

void Button::on_pointer_up(const PointerEventData& e) {
    bool was_pressed = m_pressed;
    // Cleared before click(), so handlers already see pressed() as false.
    m_pressed = false;
    if (was_pressed && is_self_or_descendant(e.hit.get(), object())) click();
}

}  // namespace fb
