#pragma once
// What one frame draws, in window pixels (origin at the top left, x right, y down), in
// drawing order. The world (sprites through the camera), the UI canvas and the
// immediate-mode overlay all append here; a backend (the SDL renderer, or nothing when
// headless) turns the list into pixels. Systems only read game state to fill it.
//
// Beside the commands, the commands ahead: what objects drawn ahead would draw (inactive
// now, likely shown soon; SceneObject::set_drawn_ahead). They are not drawn; a renderer may
// make what they need (rasterised pictures, rendered lines of text) in frames with time to
// spare, so that the frame that shows them finds it made.

#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/render/picture.h"

namespace fb {

enum class TextAlign { Left, Center, Right };

struct DrawPicture {
    PictureRef picture;
    // Maps the picture's mesh coordinates (pixels from its centre, y up) to window pixels.
    glm::mat3 transform{1.0f};
    Rgba tint;
    // Horizontal fill: only the part of the picture left of this fraction of its width is
    // drawn (1 = all).
    float fill = 1.0f;
};

struct DrawRect {
    glm::vec2 min;  // window pixels
    glm::vec2 max;
    Rgba color;
    float corner_radius = 0.0f;
};

struct DrawText {
    std::string text;
    glm::vec2 min;  // the box the text is laid out in, window pixels
    glm::vec2 max;
    float size_px = 24.0f;
    Rgba color;
    TextAlign align = TextAlign::Left;
    bool bold = false;
};

struct DrawCommand {
    enum class Kind { Picture, Rect, Text } kind;
    DrawPicture picture;
    DrawRect rect;
    DrawText text;
    // Commands with a higher layer draw later; equal layers keep their order.
    int layer = 0;
};

class DrawList {
  public:
    void clear() {
        m_commands.clear();
        m_ahead.clear();
    }
    void add_picture(DrawPicture p, int layer = 0) {
        m_commands.push_back(DrawCommand{DrawCommand::Kind::Picture, std::move(p), {}, {}, layer});
    }
    void add_rect(DrawRect r, int layer = 0) {
        m_commands.push_back(DrawCommand{DrawCommand::Kind::Rect, {}, r, {}, layer});
    }
    void add_text(DrawText t, int layer = 0) {
        m_commands.push_back(DrawCommand{DrawCommand::Kind::Text, {}, {}, std::move(t), layer});
    }
    const std::vector<DrawCommand>& commands() const { return m_commands; }

    void add_ahead_picture(DrawPicture p, int layer = 0) {
        m_ahead.push_back(DrawCommand{DrawCommand::Kind::Picture, std::move(p), {}, {}, layer});
    }
    void add_ahead_rect(DrawRect r, int layer = 0) {
        m_ahead.push_back(DrawCommand{DrawCommand::Kind::Rect, {}, r, {}, layer});
    }
    void add_ahead_text(DrawText t, int layer = 0) {
        m_ahead.push_back(DrawCommand{DrawCommand::Kind::Text, {}, {}, std::move(t), layer});
    }
    const std::vector<DrawCommand>& ahead() const { return m_ahead; }

  private:
    std::vector<DrawCommand> m_commands;
    std::vector<DrawCommand> m_ahead;
};

}  // namespace fb
