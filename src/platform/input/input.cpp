/*
 * Keeps a raw and a smoothed value for each of two named axes and moves the smoothed one towards
 * the raw one on every update. Other axis names are ignored when set and read as 0.
 */
#include "platform/input/input.h"

#include <algorithm>
#include <cmath>

namespace fb {
namespace {
// How fast the smoothed axes follow: units per second, a little faster on the way back.
constexpr float kSensitivity = 3.0f;
constexpr float kGravity = 3.0f;
}  // namespace

void Input::set_raw_axis(std::string_view axis, float value) {
    value = std::clamp(value, -1.0f, 1.0f);
    if (axis == "Horizontal") state().raw.x = value;
    if (axis == "Vertical") state().raw.y = value;
}

float Input::raw_axis(std::string_view axis) {
    if (axis == "Horizontal") return state().raw.x;
    if (axis == "Vertical") return state().raw.y;
    return 0.0f;
}

float Input::axis(std::string_view axis) {
    if (axis == "Horizontal") return state().smooth.x;
    if (axis == "Vertical") return state().smooth.y;
    return 0.0f;
}

void Input::update_axes(float frame_seconds) {
    auto ease = [&](float current, float target) {
        float rate = (target == 0.0f || (target > 0) != (current > 0)) ? kGravity : kSensitivity;
        // At rate 3 and a frame of 1/60 s the step is 0.05, so going from 0 to 1 takes about 20
        // frames.
        float step = rate * frame_seconds;
        // Landing on the target within one step prevents overshooting and jittering around it.
        if (std::abs(target - current) <= step) return target;
        return current + (target > current ? step : -step);
    };
    State& s = state();
    s.smooth = {ease(s.smooth.x, s.raw.x), ease(s.smooth.y, s.raw.y)};
}

}  // namespace fb
