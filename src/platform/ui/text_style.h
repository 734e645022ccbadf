#pragma once
// How a label's words look, shared by screen labels (Text) and world labels (WorldText): the
// size, colour, alignment and weight. Sizes are in the label's units (canvas units for Text,
// world units for WorldText).

#include <string>
#include <utility>

#include "platform/render/draw_list.h"

namespace fb {

struct TextStyle {
    float font_size = 36.0f;
    Rgba color;
    TextAlign align = TextAlign::Center;
    bool bold = false;
    // The default style at another size.
    static constexpr TextStyle of_size(float size) {
        TextStyle style;
        style.font_size = size;
        return style;
    }
    friend bool operator==(const TextStyle&, const TextStyle&) = default;
};

// The words of a label and their style, with one accessor for each style field.
class StyledText {
  public:
    StyledText(std::string text, TextStyle style) : m_text(std::move(text)), m_style(style) {}

    const std::string& text() const { return m_text; }
    void set_text(std::string text) { m_text = std::move(text); }
    const TextStyle& style() const { return m_style; }
    void set_style(const TextStyle& style) { m_style = style; }

    float font_size() const { return m_style.font_size; }
    void set_font_size(float size) { m_style.font_size = size; }
    Rgba color() const { return m_style.color; }
    void set_color(Rgba color) { m_style.color = color; }
    TextAlign align() const { return m_style.align; }
    void set_align(TextAlign align) { m_style.align = align; }
    bool bold() const { return m_style.bold; }
    void set_bold(bool bold) { m_style.bold = bold; }

  private:
    std::string m_text;
    TextStyle m_style;
};

}  // namespace fb
