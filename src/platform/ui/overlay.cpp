/*
 * Turns label calls into DrawText commands on a list that is set from outside. Target, depth and
 * style are one state shared by all callers, so each label takes the values set most recently
 * before it.
 */
#include "platform/ui/overlay.h"

#include <string>

#include "platform/render/screen.h"

namespace fb {
namespace {

struct OverlayState {
    DrawList* target = nullptr;
    int depth = 0;
    OverlayStyle style;
};

OverlayState& state() {
    static OverlayState s;
    return s;
}

}  // namespace

void Overlay::label(const PixelRect& r, std::string_view text) {
    OverlayState& s = state();
    if (!s.target) return;
    // Points: on a display with a pixel ratio above 1 the label keeps its size to the eye.
    const float k = Screen::pixel_ratio();
    DrawText t;
    // The command gets its own string, so it does not depend on the caller's view staying valid.
    t.text = std::string(text);
    t.min = glm::vec2(r.x, r.y) * k;
    // With ratio 2, x 10 and width 100 end at pixel 220.
    t.max = glm::vec2(r.x + r.width, r.y + r.height) * k;
    t.size_px = s.style.size_px * k;
    t.color = s.style.color;
    t.align = s.style.align;
    t.bold = s.style.bold;
    s.target->add_text(std::move(t), kOverlayLayer + s.depth);
}

void Overlay::set_depth(int depth) {
    state().depth = depth;
}
int Overlay::depth() {
    return state().depth;
}
void Overlay::set_style(const OverlayStyle& style) {
    state().style = style;
}
const OverlayStyle& Overlay::style() {
    return state().style;
}
void Overlay::set_target(DrawList* list) {
    state().target = list;
}
DrawList* Overlay::target() {
    return state().target;
}

// Leaves the target alone, so labels keep going to the same list.
void Overlay::reset() {
    state().depth = 0;
    state().style = OverlayStyle{};
}

}  // namespace fb
