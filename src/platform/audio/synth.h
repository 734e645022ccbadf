#pragma once
// Sound made in code: a small additive synthesiser that renders tones and filtered noise
// into a sample buffer. The game composes its music and effects with it (game/art/sounds.h).
// Nothing here touches a device, so it runs (and is tested) headless.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/audio/audio_clip.h"

namespace fb {

// A note's pitch in Hz from its MIDI number (69 = A4 = 440 Hz).
float midi_to_hz(float note);

// A small repeatable generator for noise and for placing notes at random moments: the same
// seed gives the same sound on every run and every machine.
struct Lcg {
    std::uint32_t state;
    std::uint32_t next() {
        state = state * 1664525u + 1013904223u;
        return state;
    }
    float unit() { return static_cast<float>(next() >> 8) / 16777216.0f; }  // [0, 1)
    float range(float lo, float hi) { return lo + (hi - lo) * unit(); }
};

struct Tone {
    enum class Wave { Sine, Triangle, Square, Organ };
    double start_s = 0.0;
    double length_s = 0.5;
    float freq_hz = 440.0f;
    // Exponential glide to this pitch over the tone's length (0: no glide).
    float end_freq_hz = 0.0f;
    float amplitude = 0.2f;
    Wave wave = Wave::Sine;
    float attack_s = 0.005f;
    // Exponential decay after the attack with this time constant (0: hold).
    float decay_s = 0.0f;
    // Linear fade at the end of the tone.
    float release_s = 0.02f;
    float vibrato_hz = 0.0f;
    float vibrato_depth = 0.0f;  // relative pitch deviation, e.g. 0.01
};

class SampleBuffer {
  public:
    // A looping buffer wraps tails that run past its end around to the start, so the
    // loop point is seamless.
    SampleBuffer(int sample_rate, double length_s, bool looping);

    void add(const Tone& tone);
    // Low-passed white noise (one pole at cutoff_hz) with an attack and exponential decay
    // (decay_s 0: held), from a fixed seed so that every run sounds the same. With a swell
    // depth the noise swells slowly, by 1 - depth/2 + depth/2 * sin(2 pi swell_hz t) at the
    // buffer's time t: the noise alone, so that it can join a buffer of other sounds.
    void add_noise(double start_s, double length_s, float amplitude, float cutoff_hz,
                   float attack_s, float decay_s, std::uint32_t seed, float swell_hz = 0.0f,
                   float swell_depth = 0.0f);
    // Scales so that the loudest sample is `peak` (a silent buffer stays silent).
    void normalise(float peak);

    int sample_rate() const { return m_rate; }
    const std::vector<float>& samples() const { return m_samples; }
    // The samples, moved out: the buffer is left empty.
    std::vector<float> take_samples() { return std::move(m_samples); }
    AudioClipRef to_clip(std::string name) const;

  private:
    class Cursor;

    int m_rate;
    bool m_looping;
    std::vector<float> m_samples;
};

}  // namespace fb
