#pragma once
// A text label on a UI element: laid out in the element's rectangle by the backend (the UI
// only emits DrawText commands; it does not rasterise fonts). font_size is in canvas units
// and scales with the canvas.

#include <string>

#include "platform/core/component.h"
#include "platform/render/draw_list.h"

namespace fb {

class Text : public ComponentOf<Text> {
  public:
    static constexpr std::string_view kTypeName = "Text";
    bool is_ui_element() const override { return true; }
    Text() = default;
    explicit Text(std::string text) : m_text(std::move(text)) {}

    const std::string& text() const { return m_text; }
    void set_text(std::string text) { m_text = std::move(text); }
    float font_size() const { return m_font_size; }
    void set_font_size(float size) { m_font_size = size; }
    Rgba color() const { return m_color; }
    void set_color(Rgba color) { m_color = color; }
    TextAlign align() const { return m_align; }
    void set_align(TextAlign align) { m_align = align; }
    bool bold() const { return m_bold; }
    void set_bold(bool bold) { m_bold = bold; }

  private:
    std::string m_text;
    float m_font_size = 36.0f;
    Rgba m_color;
    TextAlign m_align = TextAlign::Center;
    bool m_bold = false;
};

}  // namespace fb
