#pragma once
// Fps: the frame-rate label in a corner of the screen, measured by a timed routine on game
// time and drawn on the immediate-mode overlay.

#include <string>

#include "platform/core/component.h"
#include "platform/core/routine.h"
#include "platform/ui/overlay.h"

namespace game {

class Fps : public fb::ComponentOf<Fps> {
  public:
    static constexpr std::string_view kTypeName = "Fps";
    // Where the label goes, in points from the window's top left: the UI keeps its controls
    // clear of it.
    static constexpr fb::PixelRect kLabelRect{5.0f, 40.0f, 100.0f, 25.0f};

    std::string label;
    float count = 0.0f;

  protected:
    void on_start() override;
    void on_draw_overlay() override;

  private:
    fb::Routine measure();
};

}  // namespace game
