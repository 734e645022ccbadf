/*
 * Resolves UI rectangles into canvas units and window pixels. A placement holds the pivot's
 * position on the canvas, the accumulated scale and the unscaled size; placement() builds it from
 * the canvas down, one child_placement() per rect. window_rect() and screen_point_to_local() then
 * use it in opposite directions, the first towards the window and the second back into the rect.
 * Nothing is cached, so each query walks the ancestors again.
 */
#include "platform/ui/ui_rect.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/core/scene_object.h"
#include "platform/render/screen.h"
#include "platform/ui/canvas.h"

namespace fb {
namespace {

bool finite(glm::vec2 v) {
    return std::isfinite(v.x) && std::isfinite(v.y);
}

// Reorders corners that a y flip or a negative scale has swapped, so min stays below max.
FloatRect sorted(glm::vec2 a, glm::vec2 b) {
    return {glm::min(a, b), glm::max(a, b)};
}

}  // namespace

FloatRect UiPlacement::canvas_rect() const {
    FloatRect local = local_rect();
    return sorted(origin + scale * local.min, origin + scale * local.max);
}

UiPlacement canvas_placement(const Canvas& canvas) {
    UiPlacement p;
    p.canvas = &canvas;
    p.size = canvas.size();
    return p;
}

UiPlacement child_placement(const UiPlacement& parent, const UiRect& rect, glm::vec2 local_scale) {
    UiPlacement p;
    p.canvas = parent.canvas;
    p.scale = parent.scale * local_scale;
    if (rect.fit() != UiRect::Fit::Layout && parent.canvas) {
        // A fixed rectangle of the canvas, whatever the parent's.
        const Canvas& canvas = *parent.canvas;
        FloatRect target{{0.0f, 0.0f}, canvas.size()};
        if (rect.fit() == UiRect::Fit::SafeArea) {
            const glm::vec4 safe = Screen::safe_rect();  // window pixels, y down
            // The y flip makes the window's bottom edge (w) the lower canvas edge, hence the
            // crossed pairing of y and w.
            target = sorted(canvas.window_to_canvas({safe.x, safe.w}),
                            canvas.window_to_canvas({safe.z, safe.y}));
        }
        // Dividing by the scale cancels it when the rect is drawn: at scale 0.5 a 1920 wide target
        // gets size 3840. The floor avoids dividing by zero.
        const glm::vec2 scale = glm::max(glm::abs(p.scale), glm::vec2(1e-6f));
        p.pivot = {0.0f, 0.0f};
        p.origin = target.min;
        p.size = target.size() / scale;
        return p;
    }
    const bool portrait = rect.portrait_layout() && parent.canvas && parent.canvas->portrait();
    const UiRect::Layout l = portrait ? *rect.portrait_layout() : rect.layout();
    FloatRect in = parent.local_rect();
    glm::vec2 a0 = in.min + l.anchor_min * parent.size;
    glm::vec2 a1 = in.min + l.anchor_max * parent.size;
    glm::vec2 pivot_in_parent = a0 + (a1 - a0) * l.pivot + l.anchored_position;
    // Anchors 0 and 1 in a parent 1000 wide with size_delta -40 give a width of 960; with equal
    // anchors the size is size_delta alone.
    p.size = (a1 - a0) + l.size_delta;
    p.pivot = l.pivot;
    p.origin = parent.origin + parent.scale * pivot_in_parent;
    return p;
}

FloatRect canvas_to_window_rect(const Canvas& canvas, const FloatRect& r) {
    return sorted(canvas.canvas_to_window(r.min), canvas.canvas_to_window(r.max));
}

UiPlacement UiRect::placement() const {
    // The rects up to the nearest canvas, then placed from the canvas down. A UiRect on the
    // canvas object itself is the whole canvas.
    const SceneObject& self = object();
    if (const Canvas* own = self.get_component<Canvas>().get()) return canvas_placement(*own);
    std::vector<const UiRect*> chain{this};
    const Canvas* canvas = nullptr;
    for (const SceneObject* o = self.parent_ptr(); o; o = o->parent_ptr()) {
        // The canvas is tested first, so a UiRect on the canvas object stays out of the chain.
        // Ancestors without a UiRect are skipped, and their scale is not applied.
        if ((canvas = o->get_component<Canvas>().get())) break;
        if (const UiRect* r = o->get_component<UiRect>().get()) chain.push_back(r);
    }
    if (!canvas) return UiPlacement{};
    UiPlacement p = canvas_placement(*canvas);
    // Runs backwards because the chain starts at this rect, while each step needs its parent's
    // placement.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        glm::vec3 s = (*it)->object().local_scale();
        p = child_placement(p, **it, {s.x, s.y});
    }
    return p;
}

FloatRect UiRect::window_rect() const {
    UiPlacement p = placement();
    if (!p.canvas) return {};
    return canvas_to_window_rect(*p.canvas, p.canvas_rect());
}

bool screen_point_to_local(const UiRect& rect, glm::vec2 window_point, glm::vec2& local_out) {
    // The handle is checked before placement(), which uses the rect's object.
    if (!finite(window_point) || !rect.object_handle()) return false;
    UiPlacement p = rect.placement();
    if (!p.canvas) return false;
    float s = p.canvas->scale_factor();
    if (!(s > 0.0f) || !std::isfinite(s)) return false;
    if (p.size.x == 0.0f || p.size.y == 0.0f || p.scale.x == 0.0f || p.scale.y == 0.0f)
        return false;
    // Inverts origin + scale * local, so the result is relative to the pivot: canvas x 1000 with
    // origin 960 and scale 2 gives 20. local_out is written only on success.
    glm::vec2 local = (p.canvas->window_to_canvas(window_point) - p.origin) / p.scale;
    if (!finite(local)) return false;
    local_out = local;
    return true;
}

}  // namespace fb
