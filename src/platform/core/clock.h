#pragma once
// The one game clock: game time, the time scale and the fixed step.
//
// Frame time = real time since the last frame (capped at 1/3 s) x time scale. Fixed steps
// run at 50 per second of game time (0.02 s each), as many as have fallen due, before the
// frame steps; while they run, frame_time() reads the fixed step. At time scale 0 no game
// time passes: no fixed step runs and frame_time() is 0, while frames still run.

#include <cstdint>

namespace fb {

class Clock {
  public:
    static constexpr double kMaxRealFrame = 1.0 / 3.0;
    static constexpr double kDefaultFixedStep = 0.02;

    // Game time since the scene engine started (seconds, scaled).
    double time() const { return m_time; }
    // Real time since start (unscaled): the sum of the real frame times.
    double unscaled_time() const { return m_unscaled_time; }
    float frame_time() const {
        return m_in_fixed_step ? static_cast<float>(m_fixed_step) : m_frame;
    }
    float unscaled_frame_time() const { return m_unscaled_frame; }
    float time_scale() const { return m_time_scale; }
    void set_time_scale(float scale) { m_time_scale = scale < 0 ? 0.0f : scale; }
    double fixed_step() const { return m_fixed_step; }
    void set_fixed_step(double seconds) { m_fixed_step = seconds; }
    std::uint64_t frame_count() const { return m_frames; }
    bool in_fixed_step() const { return m_in_fixed_step; }

    // Starts a frame of the given real length; returns the game time it advanced.
    double begin_frame(double real_seconds);
    // True while another fixed step has fallen due; each true advances fixed time one step.
    bool next_fixed_step();
    void set_in_fixed_step(bool in) { m_in_fixed_step = in; }

  private:
    double m_time = 0.0;
    double m_unscaled_time = 0.0;
    double m_fixed_time = 0.0;
    double m_fixed_step = kDefaultFixedStep;
    float m_frame = 0.0f;
    float m_unscaled_frame = 0.0f;
    float m_time_scale = 1.0f;
    bool m_in_fixed_step = false;
    std::uint64_t m_frames = 0;
};

}  // namespace fb
