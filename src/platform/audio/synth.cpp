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
    // The sample the next add() goes to.
    std::int64_t index() const { return m_i; }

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
    const double decay_step =
        tone.decay_s > 0.0f ? std::exp(-1.0 / (tone.decay_s * static_cast<float>(m_rate))) : 1.0;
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

namespace {

// A slow swell's factor at sample `i`: 1 - depth/2 + depth/2 * sin(2 pi rate t).
float swell_at(std::int64_t i, int rate, float rate_hz, float depth) {
    const double t = static_cast<double>(i) / rate;
    return static_cast<float>(1.0 - 0.5 * depth + 0.5 * depth * std::sin(kTwoPi * rate_hz * t));
}

}  // namespace

void SampleBuffer::add_noise(double start_s, double length_s, float amplitude, float cutoff_hz,
                             float attack_s, float decay_s, std::uint32_t seed, float swell_hz,
                             float swell_depth) {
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
        float v = y * amplitude * env;
        if (swell_depth != 0.0f) v *= swell_at(out.index(), m_rate, swell_hz, swell_depth);
        out.add(v);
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

}  // namespace fb
