#include "platform/core/clock.h"

#include <algorithm>

namespace fb {

double Clock::begin_frame(double real_seconds) {
    double real = std::clamp(real_seconds, 0.0, kMaxRealFrame);
    double scaled = real * m_time_scale;
    m_unscaled_frame = static_cast<float>(real);
    m_unscaled_time += real;
    m_frame = static_cast<float>(scaled);
    m_time += scaled;
    ++m_frames;
    return scaled;
}

bool Clock::next_fixed_step() {
    if (m_time_scale <= 0.0f) return false;
    // A little tolerance so that 50 steps fall due in exactly one second of 1/60 s frames.
    constexpr double kTolerance = 1e-9;
    if (m_fixed_time + m_fixed_step <= m_time + kTolerance) {
        m_fixed_time += m_fixed_step;
        return true;
    }
    return false;
}

}  // namespace fb
