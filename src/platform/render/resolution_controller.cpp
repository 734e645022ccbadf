/*
 * Each frame time passes through the settling countdown, then the budget test, and moves an index
 * along a descending list of scales by at most one step.
 */
#include "platform/render/resolution_controller.h"

#include <algorithm>
#include <cmath>

namespace fb {

ResolutionController::ResolutionController(float lowest, ResolutionSettings settings)
    : m_settings(settings) {
    lowest = std::isfinite(lowest) ? std::clamp(lowest, 0.01f, 1.0f) : 1.0f;
    m_steps.push_back(1.0f);
    // The 5% margin drops steps nearly equal to the lowest: for 0.5 the limit is 0.525, giving 1,
    // 0.8, 0.64, 0.5.
    for (const float s : kSteps)
        if (s > lowest * 1.05f) m_steps.push_back(s);
    if (lowest < 1.0f) m_steps.push_back(lowest);
    if (settings.start_lowest) m_step = m_steps.size() - 1;
}

void ResolutionController::move_to(std::size_t step) {
    m_step = step;
    m_slow = 0;
    m_fast = 0;
    m_settle = m_settings.settle_frames;
}

float ResolutionController::frame(double ms) {
    if (m_settle > 0) {
        --m_settle;
        return scale();
    }
    if (ms > m_settings.budget_ms) {
        m_fast = 0;
        if (++m_slow >= m_settings.slow_frames && m_step + 1 < m_steps.size()) move_to(m_step + 1);
        return scale();
    }
    m_slow = std::max(0, m_slow - 1);
    if (m_step == 0) return scale();
    // A ratio per side, hence squared below: 0.8 to 1 gives 1.5625 times the pixels, so by default
    // only frames up to about 4.1 ms count.
    const double up = m_steps[m_step - 1] / m_steps[m_step];
    if (ms * up * up <= m_settings.budget_ms * m_settings.up_margin) {
        if (++m_fast >= m_settings.fast_frames) move_to(m_step - 1);
    } else {
        m_fast = 0;
    }
    return scale();
}

}  // namespace fb
