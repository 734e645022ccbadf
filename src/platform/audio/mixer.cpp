/*
 * Keeps the playing voices in one vector, in the order they started, and mixes them into stereo
 * output. Control calls look a voice up by id and change it, while render() moves each voice's
 * position forward, adds its samples to the buffer and drops finished one-shots. Both sides share
 * the vector and the output rate under m_mutex.
 */
#include "platform/audio/mixer.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/audio.h"

namespace fb {

void Mixer::set_sample_rate(int rate) {
    std::lock_guard lock(m_mutex);
    if (rate > 0) m_sample_rate = rate;
}

Mixer::VoiceId Mixer::play(AudioClipRef clip, float volume, bool loop, bool muted) {
    // render() relies on this check: it dereferences the clip, indexes its samples and wraps by
    // their count, so a null or empty clip must never become a voice.
    if (!clip || clip->samples.empty() || clip->sample_rate <= 0) return 0;
    std::lock_guard lock(m_mutex);
    if (m_voices.size() >= kMaxVoices) {
        // Voices are kept in the order they started: the first one-shot is the oldest.
        auto oldest =
            std::find_if(m_voices.begin(), m_voices.end(), [](const Voice& v) { return !v.loop; });
        if (oldest == m_voices.end()) return 0;
        m_voices.erase(oldest);
    }
    const VoiceId id = m_next_id++;
    m_voices.push_back(Voice{id, std::move(clip), 0.0, std::max(0.0f, volume), loop, muted});
    return id;
}

// Neither find() locks, so callers must already hold m_mutex; it is not recursive, and locking it
// again here would break them. The pointer is good only until m_voices next changes.
Mixer::Voice* Mixer::find(VoiceId id) {
    for (Voice& v : m_voices)
        if (v.id == id) return &v;
    return nullptr;
}

const Mixer::Voice* Mixer::find(VoiceId id) const {
    for (const Voice& v : m_voices)
        if (v.id == id) return &v;
    return nullptr;
}

void Mixer::stop(VoiceId id) {
    std::lock_guard lock(m_mutex);
    std::erase_if(m_voices, [id](const Voice& v) { return v.id == id; });
}

void Mixer::stop_all() {
    std::lock_guard lock(m_mutex);
    m_voices.clear();
}

bool Mixer::is_playing(VoiceId id) const {
    std::lock_guard lock(m_mutex);
    return id != 0 && find(id) != nullptr;
}

// An id whose voice has ended or was replaced is simply ignored, here and in the other setters.
void Mixer::set_volume(VoiceId id, float volume) {
    std::lock_guard lock(m_mutex);
    if (Voice* v = find(id)) v->volume = std::max(0.0f, volume);
}

void Mixer::set_muted(VoiceId id, bool muted) {
    std::lock_guard lock(m_mutex);
    if (Voice* v = find(id)) v->muted = muted;
}

void Mixer::set_loop(VoiceId id, bool loop) {
    std::lock_guard lock(m_mutex);
    if (Voice* v = find(id)) v->loop = loop;
}

std::size_t Mixer::voice_count() const {
    std::lock_guard lock(m_mutex);
    return m_voices.size();
}

void Mixer::render(float* out, std::size_t frames) {
    std::fill(out, out + 2 * frames, 0.0f);
    const float listener = Audio::listener_volume();
    std::lock_guard lock(m_mutex);
    for (Voice& v : m_voices) {
        const std::vector<float>& s = v.clip->samples;
        const double n = static_cast<double>(s.size());
        // Clip samples advanced per output frame: a 22050 Hz clip on a 44100 Hz device steps by
        // 0.5, so each clip sample spans two frames.
        const double step = static_cast<double>(v.clip->sample_rate) / m_sample_rate;
        // Muting only zeroes the gain; the position below still advances.
        const float gain = v.muted ? 0.0f : v.volume * listener;
        for (std::size_t f = 0; f < frames; ++f) {
            if (v.position >= n) {
                if (!v.loop) break;
                // Keeps the overshoot: with 100 samples, position 100.5 wraps to 0.5, so the loop
                // length doesn't drift.
                v.position = std::fmod(v.position, n);
            }
            // Linear interpolation between neighbouring samples (wrapping when looping).
            const auto i = static_cast<std::size_t>(v.position);
            const float t = static_cast<float>(v.position - static_cast<double>(i));
            const float a = s[i];
            const float b = i + 1 < s.size() ? s[i + 1] : (v.loop ? s[0] : 0.0f);
            const float x = (a + (b - a) * t) * gain;
            out[2 * f] += x;
            out[2 * f + 1] += x;
            v.position += step;
        }
    }
    // Removal waits until the loop over m_voices is done, since erasing inside it would invalidate
    // the iteration.
    std::erase_if(m_voices, [](const Voice& v) {
        return !v.loop && v.position >= static_cast<double>(v.clip->samples.size());
    });
    for (std::size_t i = 0; i < 2 * frames; ++i) out[i] = soft_limit(out[i]);
}

float Mixer::soft_limit(float sample) {
    const float a = std::abs(sample);
    // The negated comparison also catches NaN, which becomes silence. Above the knee, 1.0 gives
    // 0.5 + 0.45 * tanh(0.5 / 0.45), about 0.86.
    if (!(a > kLimiterKnee)) return std::isnan(sample) ? 0.0f : sample;
    constexpr float room = kLimiterCeiling - kLimiterKnee;
    const float bent = kLimiterKnee + room * std::tanh((a - kLimiterKnee) / room);
    return std::copysign(bent, sample);
}

}  // namespace fb
