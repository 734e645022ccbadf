#pragma once
// TextPlate: a dark rounded plate behind a HUD label, as wide as the label's words (plus a
// lead, such as the coin before an amount, and a margin each side), so the words read over
// any fish and any fill of a bar. The plate is an Image on its own element, drawn before the
// label; it is fitted every frame, since the words change in play. Its width is the same
// estimate of the words' ink that the layout test measures (DejaVu Sans, about 0.56 em a
// character, 0.62 bold), at most its parent's width.

#include <string_view>

#include "platform/core/component.h"
#include "platform/core/handle.h"

namespace fb {
class Text;
}

namespace game {

class TextPlate : public fb::ComponentOf<TextPlate> {
  public:
    static constexpr std::string_view kTypeName = "TextPlate";

    fb::Handle<fb::Text> Label;  // scene: the words it backs
    float Lead = 0.0f;           // scene: canvas units before the words
    float Margin = 20.0f;        // scene: canvas units each side

    // The plate's width for words of `chars` characters at `font_size`.
    static float width_for(std::size_t chars, float font_size, bool bold, float lead, float margin);

  protected:
    void on_start() override { fit(); }
    void on_frame() override { fit(); }

  private:
    void fit();
};

}  // namespace game
