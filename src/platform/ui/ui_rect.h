#pragma once
// The rectangle of a UI element, laid out inside its parent's rectangle.
//
// Anchors (anchor_min, anchor_max, each 0..1 of the parent rectangle) fix two points in the
// parent; the element's size is the distance between them plus size_delta, so equal anchors
// give a fixed size of size_delta and anchors 0 and 1 stretch with the parent. The pivot
// (0..1 of the element's own rectangle) is the point that sits at the anchors' reference
// point (the anchor points blended by the pivot) plus anchored_position. Local coordinates of
// an element are canvas units measured from its pivot, y up.
//
// The parent rectangle is that of the nearest ancestor with a UiRect, or the whole canvas
// when the nearest such ancestor is the Canvas itself. Objects in between without a UiRect
// pass their parent's rectangle through. The objects' local scales (x and y) scale an
// element and its children about its pivot; rotations are ignored in the UI.

#include <optional>

#include <glm/glm.hpp>

#include "platform/core/component.h"

namespace fb {

class Canvas;
class SceneObject;

struct FloatRect {
    glm::vec2 min{0.0f};
    glm::vec2 max{0.0f};

    glm::vec2 size() const { return max - min; }
    float width() const { return max.x - min.x; }
    float height() const { return max.y - min.y; }
    glm::vec2 center() const { return (min + max) * 0.5f; }
    // Edges included.
    bool contains(glm::vec2 p) const {
        return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y;
    }
    friend bool operator==(const FloatRect&, const FloatRect&) = default;
};

// Where an element lies on its canvas: canvas point = origin + scale * local point.
struct UiPlacement {
    const Canvas* canvas = nullptr;
    glm::vec2 origin{0.0f};  // the pivot, in canvas units
    glm::vec2 scale{1.0f};   // accumulated local scales
    glm::vec2 size{0.0f};    // unscaled size in local units
    glm::vec2 pivot{0.0f};
    // The rectangle in local units, measured from the pivot.
    FloatRect local_rect() const { return {-pivot * size, (glm::vec2(1.0f) - pivot) * size}; }
    // The rectangle in canvas units (min/max sorted even under a negative scale).
    FloatRect canvas_rect() const;
};

class UiRect : public ComponentOf<UiRect> {
  public:
    static constexpr std::string_view kTypeName = "UiRect";
    bool is_ui_element() const override { return true; }

    glm::vec2 anchor_min() const { return m_anchor_min; }
    glm::vec2 anchor_max() const { return m_anchor_max; }
    void set_anchors(glm::vec2 min, glm::vec2 max) {
        m_anchor_min = min;
        m_anchor_max = max;
    }
    void set_anchor_min(glm::vec2 a) { m_anchor_min = a; }
    void set_anchor_max(glm::vec2 a) { m_anchor_max = a; }
    glm::vec2 pivot() const { return m_pivot; }
    void set_pivot(glm::vec2 pivot) { m_pivot = pivot; }
    glm::vec2 anchored_position() const { return m_anchored_position; }
    void set_anchored_position(glm::vec2 p) { m_anchored_position = p; }
    glm::vec2 size_delta() const { return m_size_delta; }
    void set_size_delta(glm::vec2 s) { m_size_delta = s; }

    // Where the element sits in the portrait arrangement of its canvas (Canvas::portrait),
    // when that differs from the placement above.
    struct Layout {
        glm::vec2 anchor_min{0.5f};
        glm::vec2 anchor_max{0.5f};
        glm::vec2 pivot{0.5f};
        glm::vec2 anchored_position{0.0f};
        glm::vec2 size_delta{100.0f};
    };
    void set_portrait_layout(const Layout& layout) { m_portrait = layout; }
    const std::optional<Layout>& portrait_layout() const { return m_portrait; }
    // The placement above as a Layout (what the landscape arrangement uses).
    Layout layout() const {
        return {m_anchor_min, m_anchor_max, m_pivot, m_anchored_position, m_size_delta};
    }

    // Instead of its own placement, an element may cover the canvas's safe area (the window
    // less Screen's safe-area insets and 3 % of each side: where controls belong), or the
    // whole window (a backdrop that reaches past a safe-area parent to the edges).
    enum class Fit { Layout, SafeArea, Window };
    Fit fit() const { return m_fit; }
    void set_fit(Fit fit) { m_fit = fit; }

    // The computed size in local units (before scaling), through the parents.
    glm::vec2 size() const { return placement().size; }
    float width() const { return size().x; }
    float height() const { return size().y; }
    // The rectangle measured from the pivot, in local units.
    FloatRect local_rect() const { return placement().local_rect(); }
    // The rectangle in canvas units (origin bottom left, y up).
    FloatRect canvas_rect() const { return placement().canvas_rect(); }
    // The rectangle in window pixels (origin top left, y down: min is the top left corner).
    FloatRect window_rect() const;

    // The placement through the parents; its canvas is nullptr when no Canvas is above.
    UiPlacement placement() const;
    const Canvas* canvas() const { return placement().canvas; }

  private:
    glm::vec2 m_anchor_min{0.5f};
    glm::vec2 m_anchor_max{0.5f};
    glm::vec2 m_pivot{0.5f};
    glm::vec2 m_anchored_position{0.0f};
    glm::vec2 m_size_delta{100.0f};
    std::optional<Layout> m_portrait;
    Fit m_fit = Fit::Layout;
};

// The placement that a Canvas gives its direct children: the whole canvas, pivot bottom left.
UiPlacement canvas_placement(const Canvas& canvas);
// The placement of an element with rect `rect` whose parent is placed at `parent`.
UiPlacement child_placement(const UiPlacement& parent, const UiRect& rect, glm::vec2 local_scale);
// Canvas rectangle -> window pixel rectangle (y flipped, min = top left).
FloatRect canvas_to_window_rect(const Canvas& canvas, const FloatRect& canvas_rect);

// Converts a window point (pixels, origin top left, y down) into the element's local
// coordinates (canvas units from its pivot, y up). Returns false, leaving local_out alone,
// when it cannot: a non-finite point, an element on no canvas or on a canvas of scale 0, or a
// rectangle of zero width, height or scale.
bool screen_point_to_local(const UiRect& rect, glm::vec2 window_point, glm::vec2& local_out);

}  // namespace fb
