#pragma once
// The size of the window that the draw list is drawn into, in drawing pixels (on a high-DPI
// display these are the renderer's output pixels, not the window manager's points). The SDL
// backend sets it whenever the window changes size; headless runs keep the default
// (kDefaultSize, 1280 x 720, the size a window opens at) or set their own. Everything that lays out
// in window pixels (the world camera, the UI canvas, the overlay) reads it here. Like the input
// queue it is process-wide state: there is one window.
//
// Points: sizes a player sees are measured in points, window pixels divided by the display's
// pixel ratio (drawing pixels per point: 2 or 3 on phones, 1 where unknown). The backend that
// knows the ratio sets it (SDL's high-DPI drawable size; the browser's device pixel ratio).
// The UI keeps its controls inside the larger of the safe area and 3 % of each side
// (safe_rect).

#include <algorithm>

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
    static constexpr float kSafeFraction = 0.03f;

    static glm::vec2 window_size() { return state().size; }
    // Drawing pixels per point (1 unless the display says otherwise).
    static float pixel_ratio() { return state().pixel_ratio; }
    // The window in points.
    static glm::vec2 size_points() { return state().size / state().pixel_ratio; }

    // Sizes below one pixel are raised to one, so that nothing divides by zero; a ratio that
    // is not above 0 counts as 1.
    static void set_window_size(glm::vec2 size_px, float pixel_ratio = 1.0f) {
        state().size = glm::max(size_px, glm::vec2(1.0f));
        set_pixel_ratio(pixel_ratio);
    }
    static void set_pixel_ratio(float ratio) { state().pixel_ratio = ratio > 0.0f ? ratio : 1.0f; }
    // Set by a backend that knows it (the web page); none elsewhere. Negative insets count as 0.
    static SafeArea safe_area() { return state().safe_area; }
    static void set_safe_area(SafeArea insets) {
        insets.top = std::max(insets.top, 0.0f);
        insets.right = std::max(insets.right, 0.0f);
        insets.bottom = std::max(insets.bottom, 0.0f);
        insets.left = std::max(insets.left, 0.0f);
        state().safe_area = insets;
    }
    // The window less the safe area and 3 % of each side: where controls go (x0, y0, x1, y1
    // in drawing pixels, origin top left).
    static glm::vec4 safe_rect() {
        const State& s = state();
        return {std::max(s.safe_area.left, s.size.x * kSafeFraction),
                std::max(s.safe_area.top, s.size.y * kSafeFraction),
                s.size.x - std::max(s.safe_area.right, s.size.x * kSafeFraction),
                s.size.y - std::max(s.safe_area.bottom, s.size.y * kSafeFraction)};
    }
    // The fraction of the window's pixels (per side) the frame is drawn at: 1 unless a
    // backend draws the picture smaller and scales it up (the web page's dynamic resolution).
    // Only the picture changes; everything above lays out at window_size().
    static float render_scale() { return state().render_scale; }
    static void set_render_scale(float scale) {
        state().render_scale = scale > 0.0f ? scale : 1.0f;
    }
    static void reset() { state() = State{}; }

  private:
    struct State {
        glm::vec2 size = kDefaultSize;
        float pixel_ratio = 1.0f;
        float render_scale = 1.0f;
        SafeArea safe_area;
    };
    static State& state() {
        static State s;
        return s;
    }
};

}  // namespace fb
