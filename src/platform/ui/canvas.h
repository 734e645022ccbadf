#pragma once
// The screen-space canvas: the root of a UI hierarchy. Its child objects carry UiRect
// (and Image, Text, Button...) components and are laid out in canvas units, which the canvas
// maps onto the window.
//
// Canvas units: origin at the bottom left of the window, x right, y up. The canvas is
// scale_factor() window pixels per unit, and it covers the whole window, so its size in units
// is window size / scale factor. How the scale factor follows the window:
//   - ScaleMode::Expand (the default): the largest scale at which the whole reference
//     resolution still fits in the window. Whatever the window shape (16:9 to 21:9 phones,
//     4:3 desktop windows), a layout made for the reference resolution is never cut off; the
//     extra room appears on the longer side, and elements anchored to corners move with them.
//   - ScaleMode::Match: the scale blends the width ratio and the height ratio geometrically,
//     by match factor 0 (follow the width) .. 1 (follow the height).
// Portrait arrangement: a canvas may have a second, portrait reference resolution, used while
// the window is taller than it is wide, so that a phone held upright gets a layout made for
// it instead of a shrunken landscape one; elements that sit differently there say so with an
// Arrangement (platform/ui/arrangement.h).
// The window size is Screen's (platform/render/screen.h), which the backend keeps up to date.
// A reference resolution without area gives a scale factor of 0: nothing is drawn and no
// point converts.
//
// A Canvas is normally on a root object; a Canvas below another one starts a hierarchy of
// its own that again covers the whole window. Canvases draw in sort_order, then in creation
// order; a higher sort_order draws over (and takes the pointer before) a lower one.

#include <glm/glm.hpp>

#include "platform/core/component.h"

namespace fb {

class Canvas : public ComponentOf<Canvas> {
  public:
    static constexpr std::string_view kTypeName = "Canvas";
    enum class ScaleMode { Expand, Match };

    // The reference in use: the portrait one while the window is taller than wide (when set).
    glm::vec2 reference_resolution() const;
    void set_reference_resolution(glm::vec2 size) { m_reference = size; }
    // Zero (the default): one arrangement for every window.
    void set_portrait_reference_resolution(glm::vec2 size) { m_portrait_reference = size; }
    // Whether the portrait arrangement is in use now.
    bool portrait() const;
    ScaleMode scale_mode() const { return m_mode; }
    void set_scale_mode(ScaleMode mode) { m_mode = mode; }
    // 0 = width, 1 = height; clamped to 0..1. Used by ScaleMode::Match.
    float match() const { return m_match; }
    void set_match(float match);
    int sort_order() const { return m_sort_order; }
    void set_sort_order(int order) { m_sort_order = order; }

    // Window pixels per canvas unit for the current window size (see Screen).
    float scale_factor() const;
    // The canvas size in canvas units (the window size / scale factor; 0 when the scale is 0).
    glm::vec2 size() const;

    // Conversions between window pixels (origin top left, y down) and canvas units (origin
    // bottom left, y up). window_to_canvas needs a scale factor above 0.
    glm::vec2 window_to_canvas(glm::vec2 window_px) const;
    glm::vec2 canvas_to_window(glm::vec2 canvas) const;

  private:
    glm::vec2 m_reference{1920.0f, 1080.0f};
    glm::vec2 m_portrait_reference{0.0f};
    ScaleMode m_mode = ScaleMode::Expand;
    float m_match = 0.5f;
    int m_sort_order = 0;
};

}  // namespace fb
