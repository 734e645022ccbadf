/*
 * Every lookup goes through for_each_visible_button(), which applies the visibility rule and hands
 * each match to a callback; the callers differ only in what they keep. tap_button() joins the
 * search to tap_at(), which queues pointer events instead of calling the button.
 */
#include "app/buttons.h"

#include "app/game_app.h"
#include "platform/ads/ad_service.h"
#include "platform/input/input.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_system.h"

namespace fb {
namespace {

// Calls `f(visible)` for every visible button, in creation order.
template <class F>
void for_each_visible_button(game::GameApp& app, F&& f) {
    if (app.ads().card()) {
        if (const auto close = app.ads().close_button())
            f(VisibleButton{nullptr,
                            {{close->rect.x, close->rect.y}, {close->rect.z, close->rect.w}},
                            close->caption});
        // Returns even when the advertisement has no close button yet, so in that case no button
        // is visible at all.
        return;
    }
    for (Component* c : app.engine().all_components()) {
        auto* b = dynamic_cast<Button*>(c);
        if (!b || !b->is_active_and_enabled()) continue;
        auto rect = b->object().get_component<UiRect>();
        if (!rect) continue;
        const FloatRect r = rect->window_rect();
        // The hit is often a child of the button, such as its text, so the walk goes up the
        // parents until it meets the button's own object. If something else covers the centre, the
        // walk runs out and the button is skipped.
        for (SceneObject* o = app.ui().hit_test(r.center()).get(); o; o = o->parent_ptr()) {
            if (o != &b->object()) continue;
            f(VisibleButton{b, r, b->caption()});
            break;
        }
    }
}

bool answers_to(const VisibleButton& v, std::string_view caption) {
    if (v.caption == caption) return true;
    // The advertisement's close button has no Button behind it, so only its caption can match.
    if (!v.button) return false;
    // A button with an accessible name reads that; it answers to its caption text too.
    const Handle<Text> text = v.button->object().get_component_in_children<Text>(true);
    return text && text->text() == caption;
}

}  // namespace

std::optional<VisibleButton> find_visible_button(game::GameApp& app, std::string_view caption) {
    std::optional<VisibleButton> found;
    for_each_visible_button(app, [&](VisibleButton v) {
        // Each match overwrites the one before, which leaves the last created, the topmost.
        if (answers_to(v, caption)) found = std::move(v);
    });
    return found;
}

std::vector<VisibleButton> visible_buttons(game::GameApp& app) {
    std::vector<VisibleButton> buttons;
    for_each_visible_button(app, [&](VisibleButton v) {
        if (!v.caption.empty()) buttons.push_back(std::move(v));
    });
    return buttons;
}

std::vector<std::string> visible_button_captions(game::GameApp& app) {
    std::vector<std::string> captions;
    for (VisibleButton& v : visible_buttons(app)) captions.push_back(std::move(v.caption));
    return captions;
}

bool tap_button(game::GameApp& app, std::string_view caption) {
    const std::optional<VisibleButton> found = find_visible_button(app, caption);
    // Only the centre is tapped, the same point whose hit test made the button count as visible.
    if (found) tap_at(found->centre());
    return found.has_value();
}

void tap_at(glm::vec2 window_px) {
    // The order matters: the press must be queued before its release to make a tap.
    Input::push_pointer({PointerEvent::Kind::Down, window_px});
    Input::push_pointer({PointerEvent::Kind::Up, window_px});
}

}  // namespace fb
