#pragma once
// A text label on a UI element: laid out in the element's rectangle by the backend (the UI
// only emits DrawText commands; it does not rasterise fonts). font_size is in canvas units
// and scales with the canvas.

#include <string>

#include "platform/core/component.h"
#include "platform/ui/text_style.h"

namespace fb {

class Text : public ComponentOf<Text>, public StyledText {
  public:
    static constexpr std::string_view kTypeName = "Text";
    static constexpr TextStyle kDefaultStyle = TextStyle::of_size(36.0f);
    bool is_ui_element() const override { return true; }
    Text() : Text(std::string()) {}
    explicit Text(std::string text) : StyledText(std::move(text), kDefaultStyle) {}
};

}  // namespace fb
