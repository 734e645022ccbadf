#pragma once
// The size of the window that the draw list is drawn into, in drawing pixels (on a high-DPI
// display these are the renderer's output pixels, not the window manager's points). The SDL
// backend sets it whenever the window changes size; headless runs keep the default
// (kDefaultSize, 1280 x 720, the size a window opens at) or set their own. Everything that lays out
// in window pixels (the world camera, the UI canvas, the overlay) reads it here. Like the input
// queue it is process-wide state: there is one window.

#include <glm/glm.hpp>

namespace fb {

// Edges of the window that controls should keep clear of (a phone's notch, rounded corners,
// the home indicator), in drawing pixels from each side.
struct SafeArea {
    float top = 0.0f;
    float right = 0.0f;
    float bottom = 0.0f;
    float left = 0.0f;
};

class Screen {
  public:
    static constexpr glm::vec2 kDefaultSize{1280.0f, 720.0f};

    static glm::vec2 window_size() { return state().size; }
    // Drawing pixels per window point (1 unless the display is high-DPI).
    static float pixel_scale() { return state().pixel_scale; }

    // Sizes below one pixel are raised to one, so that nothing divides by zero.
    static void set_window_size(glm::vec2 size_px, float pixel_scale = 1.0f) {
        state().size = glm::max(size_px, glm::vec2(1.0f));
        state().pixel_scale = pixel_scale > 0.0f ? pixel_scale : 1.0f;
    }
    // Set by a backend that knows it (the web page); none elsewhere.
    static SafeArea safe_area() { return state().safe_area; }
    static void set_safe_area(SafeArea insets) { state().safe_area = insets; }
    static void reset() { state() = State{}; }

  private:
    struct State {
        glm::vec2 size = kDefaultSize;
        float pixel_scale = 1.0f;
        SafeArea safe_area;
    };
    static State& state() {
        static State s;
        return s;
    }
};

}  // namespace fb
