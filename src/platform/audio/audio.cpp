/*
 * The sound state of the whole app lives in statics here: two atomics, which threads can read and
 * write without a lock, and one mixer built on first use.
 */
#include "platform/audio/audio.h"

#include <algorithm>
#include <atomic>

namespace fb {
namespace {
std::atomic<float>& listener() {
    static std::atomic<float> volume{1.0f};
    return volume;
}
}  // namespace

void Audio::set_listener_volume(float volume) {
    // Comparisons with NaN are false, so a plain volume < 0 would let it through.
    if (!(volume >= 0.0f)) volume = 0.0f;  // negative or not a number
    listener().store(std::min(volume, 1.0f), std::memory_order_relaxed);
}

float Audio::listener_volume() {
    return listener().load(std::memory_order_relaxed);
}

namespace {
std::atomic<bool> g_output_open{false};
}  // namespace

void Audio::set_output_open(bool open) {
    g_output_open.store(open, std::memory_order_relaxed);
}

bool Audio::output_open() {
    return g_output_open.load(std::memory_order_relaxed);
}

Mixer& Audio::mixer() {
    static Mixer m;
    return m;
}

void Audio::reset() {
    set_listener_volume(1.0f);
    mixer().stop_all();
}

}  // namespace fb
