#pragma once
// A text label in the world, drawn over its scene object: centred on the object's world
// position plus offset, as the UiSystem's WorldToScreen maps it onto the window. Sizes are
// world units (times the object's scale), so a label keeps its size relative to the scene
// when the camera zooms. World labels draw before the canvases: the screen UI covers them.

#include <string>

#include <glm/glm.hpp>

#include "platform/core/component.h"
#include "platform/render/draw_list.h"

namespace fb {

class WorldText : public ComponentOf<WorldText> {
  public:
    static constexpr std::string_view kTypeName = "WorldText";
    WorldText() = default;
    explicit WorldText(std::string text) : m_text(std::move(text)) {}

    const std::string& text() const { return m_text; }
    void set_text(std::string text) { m_text = std::move(text); }
    float font_size() const { return m_font_size; }
    void set_font_size(float size) { m_font_size = size; }
    // The box the text is laid out in, centred on the anchor point.
    glm::vec2 box_size() const { return m_box_size; }
    void set_box_size(glm::vec2 size) { m_box_size = size; }
    glm::vec3 offset() const { return m_offset; }
    void set_offset(glm::vec3 offset) { m_offset = offset; }
    Rgba color() const { return m_color; }
    void set_color(Rgba color) { m_color = color; }
    TextAlign align() const { return m_align; }
    void set_align(TextAlign align) { m_align = align; }
    bool bold() const { return m_bold; }
    void set_bold(bool bold) { m_bold = bold; }

  private:
    std::string m_text;
    float m_font_size = 0.5f;
    glm::vec2 m_box_size{4.0f, 1.0f};
    glm::vec3 m_offset{0.0f};
    Rgba m_color;
    TextAlign m_align = TextAlign::Center;
    bool m_bold = false;
};

}  // namespace fb
