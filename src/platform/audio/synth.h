#pragma once
// Sound made in code: a small additive synthesiser that renders tones and filtered noise
// into a sample buffer, and the game's generated music and effects built with it. Nothing
// here touches a device, so it runs (and is tested) headless.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/audio/audio_clip.h"

namespace fb {

// A note's pitch in Hz from its MIDI number (69 = A4 = 440 Hz).
float midi_to_hz(float note);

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
    // (decay_s 0: held), from a fixed seed so that every run sounds the same.
    void add_noise(double start_s, double length_s, float amplitude, float cutoff_hz,
                   float attack_s, float decay_s, std::uint32_t seed);
    // Multiplies every sample by a slow swell: 1 - depth/2 + depth/2 * sin(2 pi rate t).
    void swell(float rate_hz, float depth);
    // Scales so that the loudest sample is `peak` (a silent buffer stays silent).
    void normalise(float peak);

    int sample_rate() const { return m_rate; }
    const std::vector<float>& samples() const { return m_samples; }
    AudioClipRef to_clip(std::string name) const;

  private:
    class Cursor;

    int m_rate;
    bool m_looping;
    std::vector<float> m_samples;
};

// The game's sounds, generated on each call (cache the result). The music is a calm
// underwater loop of 24 s: soft pads over a slow bass, a slow arpeggio with an echo, bubbly
// plucks and a swell of filtered noise. The effects are short and end in silence.
namespace sounds {
AudioClipRef underwater_music(int sample_rate = 22050);  // soft content: half rate is plenty
AudioClipRef bite(int sample_rate = 44100);
AudioClipRef power_up(int sample_rate = 44100);
AudioClipRef death(int sample_rate = 44100);
AudioClipRef level_complete(int sample_rate = 44100);
}  // namespace sounds

}  // namespace fb
