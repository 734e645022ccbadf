#pragma once
// The dynamic resolution of a frame drawn in software: the fraction of the window's drawing
// pixels (per side) the frame is drawn at, chosen from the time the frames take. The game
// itself never sees it: it lays out and plays at the window's full size, and only the
// picture is drawn smaller and scaled up by the page (see SdlApp::set_render_scale).
//
// Plain logic, with no clock: the caller measures each drawn frame and passes its time in.
// The scale moves between a few fixed steps (kSteps, and the lowest allowed), with
// hysteresis so that it does not hunt:
//   - down one step once slow frames (over the budget) outnumber the others by
//     `slow_frames`: a slow frame counts one up, any other one down, never below 0;
//   - up one step after `fast_frames` frames in a row that would stay within `up_margin` of
//     the budget at the next step up, their time scaled by the ratio of the pixels;
//   - for `settle_frames` frames after a change nothing is counted: the first frames at a new
//     size make their cached pictures again and are slow for that alone.
// The lowest step is the caller's (the web page: the device's CSS pixels, 1 / pixel ratio).

#include <cstddef>
#include <vector>

namespace fb {

struct ResolutionSettings {
    double budget_ms = 8.0;  // the time a frame may take
    int slow_frames = 8;
    int fast_frames = 90;
    int settle_frames = 20;
    double up_margin = 0.8;
    // Start at the lowest step and climb as the frames allow: the first frames after a
    // page's start make every cached picture and run code the browser has not optimised yet.
    bool start_lowest = false;
};

class ResolutionController {
  public:
    // The scales below 1 tried in order, before the lowest allowed.
    static constexpr float kSteps[] = {0.8f, 0.64f, 0.5f, 0.4f};

    // `lowest`: the smallest scale allowed, in (0, 1]; others are clamped into it.
    explicit ResolutionController(float lowest, ResolutionSettings settings = {});

    // The scale in use.
    float scale() const { return m_steps[m_step]; }
    // The steps, from 1 down to the lowest.
    const std::vector<float>& steps() const { return m_steps; }

    // A frame drawn at scale() took `ms`; returns the scale for the next frame.
    float frame(double ms);

  private:
    void move_to(std::size_t step);

    ResolutionSettings m_settings;
    std::vector<float> m_steps;
    std::size_t m_step = 0;
    int m_slow = 0;  // slow frames less the others
    int m_fast = 0;  // frames in a row that could go up
    int m_settle = 0;
};

}  // namespace fb
