#include "platform/audio/synth.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace fb {
namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;

// Harmonic amplitudes of each wave, kept short so that the tones stay soft and cheap.
struct Harmonics {
    float a[5];
};
Harmonics harmonics(Tone::Wave w) {
    switch (w) {
        case Tone::Wave::Sine:
            return {{1.0f, 0.0f, 0.0f, 0.0f, 0.0f}};
        case Tone::Wave::Triangle:
            return {{1.0f, 0.0f, -1.0f / 9.0f, 0.0f, 1.0f / 25.0f}};
        case Tone::Wave::Square:
            return {{1.0f, 0.0f, 1.0f / 3.0f, 0.0f, 1.0f / 5.0f}};
        case Tone::Wave::Organ:
            return {{1.0f, 0.35f, 0.12f, 0.05f, 0.0f}};
    }
    return {{1.0f, 0.0f, 0.0f, 0.0f, 0.0f}};
}

// One cycle of a wave, sampled finely enough that linear interpolation between entries is
// far below audibility; rendering then needs no trigonometry per sample.
struct WaveTable {
    static constexpr int kSize = 4096;
    float v[kSize + 1];
    int top_harmonic = 1;
    float at(double phase) const {
        const double x = phase * kSize;
        const int i = static_cast<int>(x);
        const float t = static_cast<float>(x - i);
        return v[i] + (v[i + 1] - v[i]) * t;
    }
};

const WaveTable& wave_table(Tone::Wave w) {
    static const auto tables = [] {
        std::array<WaveTable, 4> all{};
        for (int k = 0; k < 4; ++k) {
            const Harmonics h = harmonics(static_cast<Tone::Wave>(k));
            WaveTable& t = all[static_cast<std::size_t>(k)];
            for (int j = 0; j < 5; ++j)
                if (h.a[j] != 0.0f) t.top_harmonic = j + 1;
            for (int i = 0; i <= WaveTable::kSize; ++i) {
                const double phase = kTwoPi * i / WaveTable::kSize;
                double v = 0.0;
                for (int j = 0; j < 5; ++j) v += h.a[j] * std::sin((j + 1) * phase);
                t.v[i] = static_cast<float>(v);
            }
        }
        return all;
    }();
    return tables[static_cast<std::size_t>(w)];
}

// A small repeatable generator for the noise and the placement of the bubbles.
struct Lcg {
    std::uint32_t state;
    std::uint32_t next() {
        state = state * 1664525u + 1013904223u;
        return state;
    }
    float unit() { return static_cast<float>(next() >> 8) / 16777216.0f; }  // [0, 1)
    float range(float lo, float hi) { return lo + (hi - lo) * unit(); }
};

}  // namespace

float midi_to_hz(float note) {
    return 440.0f * std::exp2((note - 69.0f) / 12.0f);
}

SampleBuffer::SampleBuffer(int sample_rate, double length_s, bool looping)
    : m_rate(std::max(1, sample_rate)),
      m_looping(looping),
      m_samples(static_cast<std::size_t>(std::max(1.0, std::round(length_s * m_rate))), 0.0f) {}

// Walks the buffer from a start index, wrapping at the end of a looping buffer and
// dropping what falls outside a plain one; cheaper than a modulo per sample.
class SampleBuffer::Cursor {
  public:
    Cursor(SampleBuffer& b, std::int64_t start)
        : m_data(b.m_samples.data()),
          m_n(static_cast<std::int64_t>(b.m_samples.size())),
          m_loop(b.m_looping) {
        m_i = start;
        if (m_loop) {
            m_i %= m_n;
            if (m_i < 0) m_i += m_n;
        }
    }
    void add(float v) {
        if (m_i >= 0 && m_i < m_n) m_data[m_i] += v;
        if (++m_i == m_n && m_loop) m_i = 0;
    }

  private:
    float* m_data;
    std::int64_t m_n;
    bool m_loop;
    std::int64_t m_i;
};

void SampleBuffer::add(const Tone& tone) {
    // One cycle of the full wave and of a plain sine; a tone whose top harmonic would pass
    // half the sample rate falls back to the sine, so nothing folds back as a false pitch.
    const WaveTable& full = wave_table(tone.wave);
    const WaveTable& sine = wave_table(Tone::Wave::Sine);
    const auto start = static_cast<std::int64_t>(std::llround(tone.start_s * m_rate));
    const auto count = static_cast<std::int64_t>(std::llround(tone.length_s * m_rate));
    if (count <= 0) return;
    const double nyquist = 0.5 * m_rate;
    const double glide = tone.end_freq_hz > 0.0f ? std::log(tone.end_freq_hz / tone.freq_hz) /
                                                       static_cast<double>(count)
                                                 : 0.0;
    const double glide_step = std::exp(glide);  // pitch ratio from one sample to the next
    const double decay_step = tone.decay_s > 0.0f ? std::exp(-1.0 / (tone.decay_s * m_rate)) : 1.0;
    const auto attack = static_cast<std::int64_t>(tone.attack_s * static_cast<float>(m_rate));
    const auto release = static_cast<std::int64_t>(tone.release_s * static_cast<float>(m_rate));
    const double vib_step = static_cast<double>(tone.vibrato_hz) / m_rate;

    double f = tone.freq_hz;
    double phase = 0.0, vib_phase = 0.0, decay = 1.0;
    Cursor out(*this, start);
    for (std::int64_t i = 0; i < count; ++i) {
        double fi = f;
        if (tone.vibrato_hz > 0.0f) {
            fi *= 1.0 + tone.vibrato_depth * sine.at(vib_phase);
            vib_phase += vib_step;
            if (vib_phase >= 1.0) vib_phase -= 1.0;
        }
        fi = std::min(fi, 0.45 * m_rate);
        double env = 1.0;
        if (i < attack) {
            env = static_cast<double>(i) / static_cast<double>(attack);
        } else {
            env = decay;
            decay *= decay_step;
        }
        if (const std::int64_t left = count - i; left < release)
            env *= static_cast<double>(left) / static_cast<double>(release);
        const WaveTable& table = fi * full.top_harmonic < nyquist ? full : sine;
        out.add(static_cast<float>(table.at(phase) * env) * tone.amplitude);
        phase += fi / m_rate;
        if (phase >= 1.0) phase -= 1.0;
        f *= glide_step;
    }
}

void SampleBuffer::add_noise(double start_s, double length_s, float amplitude, float cutoff_hz,
                             float attack_s, float decay_s, std::uint32_t seed) {
    Lcg rng{seed};
    const auto start = static_cast<std::int64_t>(std::llround(start_s * m_rate));
    const auto count = static_cast<std::int64_t>(std::llround(length_s * m_rate));
    const float k =
        1.0f - std::exp(-static_cast<float>(kTwoPi) * cutoff_hz / static_cast<float>(m_rate));
    float y = 0.0f;
    Cursor out(*this, start);
    for (std::int64_t i = 0; i < count; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(m_rate);
        y += k * (rng.range(-1.0f, 1.0f) - y);
        float env = t < attack_s ? t / attack_s
                                 : (decay_s > 0.0f ? std::exp(-(t - attack_s) / decay_s) : 1.0f);
        const float left = static_cast<float>(length_s) - t;
        if (left < 0.02f) env *= left / 0.02f;
        out.add(y * amplitude * env);
    }
}

void SampleBuffer::swell(float rate_hz, float depth) {
    for (std::size_t i = 0; i < m_samples.size(); ++i) {
        const double t = static_cast<double>(i) / m_rate;
        m_samples[i] *=
            static_cast<float>(1.0 - 0.5 * depth + 0.5 * depth * std::sin(kTwoPi * rate_hz * t));
    }
}

void SampleBuffer::normalise(float peak) {
    float loudest = 0.0f;
    for (float s : m_samples) loudest = std::max(loudest, std::abs(s));
    if (loudest <= 0.0f) return;
    const float k = peak / loudest;
    for (float& s : m_samples) s *= k;
}

AudioClipRef SampleBuffer::to_clip(std::string name) const {
    auto clip = std::make_shared<AudioClip>();
    clip->name = std::move(name);
    clip->sample_rate = m_rate;
    clip->samples = m_samples;
    return clip;
}

namespace sounds {

AudioClipRef underwater_music(int sample_rate) {
    // 80 beats a minute, eight beats a chord, four chords: 24 seconds, D dorian.
    constexpr double beat = 0.75;
    constexpr double chord_len = 8 * beat;
    constexpr int kChords = 4;
    SampleBuffer pads(sample_rate, kChords * chord_len, true);
    SampleBuffer melody(sample_rate, kChords * chord_len, true);

    const float chords[kChords][5] = {
        {50, 53, 57, 60, 64},  // Dm9
        {46, 50, 53, 57, 60},  // Bbmaj9
        {48, 53, 57, 60, 64},  // Fmaj7 over C
        {48, 52, 55, 57, 62},  // C6 add 9
    };
    const float bass[kChords] = {38, 34, 41, 36};
    const int arp[8] = {0, 2, 4, 3, 1, 3, 4, 2};

    for (int c = 0; c < kChords; ++c) {
        const double at = c * chord_len;
        // Pads: three slightly detuned voices per note, a slow rise and a long overlap into
        // the next chord (the loop wraps the last chord's tail onto the first).
        for (float note : chords[c]) {
            for (float detune : {-0.0035f, 0.0f, 0.0041f}) {
                Tone t;
                t.start_s = at;
                t.length_s = chord_len + 1.5;
                t.freq_hz = midi_to_hz(note) * (1.0f + detune);
                t.amplitude = 0.045f;
                t.wave = Tone::Wave::Organ;
                t.attack_s = 1.6f;
                t.release_s = 2.2f;
                t.vibrato_hz = 0.2f + 0.05f * static_cast<float>(c);
                t.vibrato_depth = 0.0015f;
                pads.add(t);
            }
        }
        Tone b;
        b.start_s = at;
        b.length_s = chord_len;
        b.freq_hz = midi_to_hz(bass[c]);
        b.amplitude = 0.16f;
        b.attack_s = 0.4f;
        b.release_s = 1.0f;
        pads.add(b);

        // A slow arpeggio in eighths, an octave up, with a quieter echo three sixteenths later.
        for (int step = 0; step < 16; ++step) {
            const float note = chords[c][arp[step % 8]] + 12.0f;
            for (int echo = 0; echo < 2; ++echo) {
                Tone t;
                t.start_s = at + step * 0.5 * beat + echo * 0.75 * beat;
                t.length_s = 1.2;
                t.freq_hz = midi_to_hz(note);
                t.amplitude = echo ? 0.03f : 0.075f;
                t.wave = Tone::Wave::Triangle;
                t.attack_s = 0.006f;
                t.decay_s = 0.28f;
                t.release_s = 0.3f;
                melody.add(t);
            }
        }
    }

    // Bubbly plucks: short notes of the pentatonic scale that glide up as they fade, at
    // repeatable random moments.
    Lcg rng{20240611u};
    const float scale[6] = {74, 76, 79, 81, 84, 86};
    for (int i = 0; i < 22; ++i) {
        Tone t;
        t.start_s = rng.range(0.0f, static_cast<float>(kChords * chord_len));
        t.length_s = rng.range(0.08f, 0.16f);
        t.freq_hz = midi_to_hz(scale[rng.next() % 6]);
        t.end_freq_hz = t.freq_hz * rng.range(1.6f, 2.4f);
        t.amplitude = rng.range(0.03f, 0.06f);
        t.attack_s = 0.003f;
        t.decay_s = 0.045f;
        t.release_s = 0.01f;
        melody.add(t);
    }

    // The sea: low-passed noise that swells twice per loop.
    SampleBuffer sea(sample_rate, kChords * chord_len, true);
    sea.add_noise(0.0, kChords * chord_len, 0.35f, 300.0f, 0.0f, 0.0f, 77u);
    sea.swell(2.0f / static_cast<float>(kChords * chord_len), 0.8f);

    auto clip = std::make_shared<AudioClip>();
    clip->name = "UnderwaterMusic";
    clip->sample_rate = sample_rate;
    clip->samples = pads.samples();
    for (std::size_t i = 0; i < clip->samples.size(); ++i)
        clip->samples[i] += melody.samples()[i] + sea.samples()[i];
    float loudest = 0.0f;
    for (float s : clip->samples) loudest = std::max(loudest, std::abs(s));
    if (loudest > 0.0f)
        for (float& s : clip->samples) s *= 0.6f / loudest;
    return clip;
}

AudioClipRef bite(int sample_rate) {
    SampleBuffer b(sample_rate, 0.2, false);
    for (double at : {0.0, 0.075}) {
        Tone t;
        t.start_s = at;
        t.length_s = 0.09;
        t.freq_hz = 420.0f;
        t.end_freq_hz = 130.0f;
        t.amplitude = 0.6f;
        t.wave = Tone::Wave::Triangle;
        t.attack_s = 0.002f;
        t.decay_s = 0.03f;
        b.add(t);
        b.add_noise(at, 0.04, 0.5f, 2500.0f, 0.001f, 0.012f, 5u);
    }
    b.normalise(0.8f);
    return b.to_clip("Bite");
}

AudioClipRef power_up(int sample_rate) {
    SampleBuffer b(sample_rate, 0.7, false);
    const float notes[4] = {72, 76, 79, 84};
    for (int i = 0; i < 4; ++i) {
        Tone t;
        t.start_s = 0.08 * i;
        t.length_s = 0.7 - 0.08 * i;
        t.freq_hz = midi_to_hz(notes[i]);
        t.amplitude = 0.25f;
        t.wave = Tone::Wave::Square;
        t.attack_s = 0.004f;
        t.decay_s = 0.12f;
        t.release_s = 0.05f;
        b.add(t);
    }
    Tone shimmer;
    shimmer.length_s = 0.45;
    shimmer.freq_hz = 600.0f;
    shimmer.end_freq_hz = 2400.0f;
    shimmer.amplitude = 0.1f;
    shimmer.attack_s = 0.05f;
    shimmer.decay_s = 0.15f;
    shimmer.release_s = 0.05f;
    b.add(shimmer);
    b.normalise(0.8f);
    return b.to_clip("PowerUp");
}

AudioClipRef death(int sample_rate) {
    SampleBuffer b(sample_rate, 1.1, false);
    Tone fall;
    fall.length_s = 1.1;
    fall.freq_hz = 440.0f;
    fall.end_freq_hz = 98.0f;
    fall.amplitude = 0.4f;
    fall.wave = Tone::Wave::Triangle;
    fall.attack_s = 0.01f;
    fall.decay_s = 0.6f;
    fall.release_s = 0.3f;
    fall.vibrato_hz = 7.0f;
    fall.vibrato_depth = 0.03f;
    b.add(fall);
    Tone thump;
    thump.length_s = 0.3;
    thump.freq_hz = 110.0f;
    thump.end_freq_hz = 45.0f;
    thump.amplitude = 0.5f;
    thump.decay_s = 0.08f;
    b.add(thump);
    b.add_noise(0.0, 0.5, 0.3f, 600.0f, 0.005f, 0.15f, 9u);
    b.normalise(0.8f);
    return b.to_clip("Death");
}

AudioClipRef level_complete(int sample_rate) {
    SampleBuffer b(sample_rate, 1.8, false);
    const float run[4] = {67, 71, 74, 79};
    for (int i = 0; i < 4; ++i) {
        Tone t;
        t.start_s = 0.11 * i;
        t.length_s = 0.35;
        t.freq_hz = midi_to_hz(run[i]);
        t.amplitude = 0.22f;
        t.wave = Tone::Wave::Organ;
        t.attack_s = 0.005f;
        t.decay_s = 0.15f;
        t.release_s = 0.05f;
        b.add(t);
    }
    // A bell-like chord: each note with an inharmonic partial that fades sooner.
    for (float note : {79.0f, 83.0f, 86.0f, 91.0f}) {
        Tone t;
        t.start_s = 0.45;
        t.length_s = 1.35;
        t.freq_hz = midi_to_hz(note);
        t.amplitude = 0.15f;
        t.attack_s = 0.004f;
        t.decay_s = 0.5f;
        t.release_s = 0.2f;
        b.add(t);
        t.freq_hz *= 2.76f;
        t.amplitude = 0.05f;
        t.decay_s = 0.18f;
        b.add(t);
    }
    b.normalise(0.8f);
    return b.to_clip("LevelComplete");
}

}  // namespace sounds
}  // namespace fb
