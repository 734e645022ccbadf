#pragma once
// A text label in the world, drawn over its scene object: centred on the object's world
// position plus offset, as the UiSystem's WorldToScreen maps it onto the window. Sizes are
// world units (times the object's scale), so a label keeps its size relative to the scene
// when the camera zooms. World labels draw before the canvases: the screen UI covers them.

#include <string>

#include <glm/glm.hpp>

#include "platform/core/component.h"
#include "platform/ui/text_style.h"

namespace fb {

class WorldText : public ComponentOf<WorldText>, public StyledText {
  public:
    static constexpr std::string_view kTypeName = "WorldText";
    static constexpr TextStyle kDefaultStyle = TextStyle::of_size(0.5f);
    WorldText() : WorldText(std::string()) {}
    explicit WorldText(std::string text) : StyledText(std::move(text), kDefaultStyle) {}

    // The box the text is laid out in, centred on the anchor point.
    glm::vec2 box_size() const { return m_box_size; }
    void set_box_size(glm::vec2 size) { m_box_size = size; }
    glm::vec3 offset() const { return m_offset; }
    void set_offset(glm::vec3 offset) { m_offset = offset; }

  private:
    glm::vec2 m_box_size{4.0f, 1.0f};
    glm::vec3 m_offset{0.0f};
};

}  // namespace fb
