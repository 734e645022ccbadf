#pragma once
// An image on a UI element: a picture stretched over the element's rectangle, or, without a
// picture, a plain rectangle of its colour (with rounded corners when corner_radius > 0, in
// canvas units). The colour tints the picture. A filled image shows only the part left of
// fill_amount of its width (bars). An image with raycast_target takes pointer presses (and
// hides elements below it from them).

#include "platform/core/component.h"
#include "platform/render/picture.h"

namespace fb {

class Image : public ComponentOf<Image> {
  public:
    static constexpr std::string_view kTypeName = "Image";
    bool is_ui_element() const override { return true; }

    const PictureRef& picture() const { return m_picture; }
    void set_picture(PictureRef picture) { m_picture = std::move(picture); }
    Rgba color() const { return m_color; }
    void set_color(Rgba color) { m_color = color; }
    float corner_radius() const { return m_corner_radius; }
    void set_corner_radius(float radius) { m_corner_radius = radius; }

    bool raycast_target() const { return m_raycast_target; }
    void set_raycast_target(bool hit) { m_raycast_target = hit; }

    // Horizontal fill, 0..1 (values outside are clamped; NaN counts as 0). Used when filled.
    float fill_amount() const { return m_fill_amount; }
    void set_fill_amount(float amount);
    bool filled() const { return m_filled; }
    void set_filled(bool filled) { m_filled = filled; }
    // What is drawn: fill_amount when filled, else 1.
    float visible_fraction() const { return m_filled ? m_fill_amount : 1.0f; }

    // Sets the element's size to the picture's native size in pixels (one canvas unit per
    // pixel). Needs a UiRect on the same object; does nothing without a picture.
    void set_native_size();

  private:
    PictureRef m_picture;
    Rgba m_color;
    float m_corner_radius = 0.0f;
    bool m_raycast_target = true;
    float m_fill_amount = 1.0f;
    bool m_filled = false;
};

}  // namespace fb
