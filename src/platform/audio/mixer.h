#pragma once
// The mixer: plays clips as voices and mixes them into interleaved stereo float frames. The
// game thread starts, changes and stops voices; the audio device's thread calls render().
// Every call takes one lock, held briefly.
//
// A one-shot voice ends when render() passes the end of its clip. Without a device nothing
// calls render(), so the mixer also keeps at most kMaxVoices voices: a new voice beyond that
// takes the place of the oldest one-shot voice (a looping one, the music, is never taken).
// So memory stays bounded however many effects a run without sound plays, and with a device
// the oldest effect of a pile-up of 32 makes way, which no ear can tell.
//
// The output of every voice is scaled by its volume (0 when muted) and by the global listener
// volume (Audio::listener_volume). The sum goes through a soft limiter (soft_limit): quiet
// mixes pass unchanged, loud ones bend smoothly towards a ceiling below full scale, so that
// music and several effects at once never hard-clip.

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <vector>

#include "platform/audio/audio_clip.h"

namespace fb {

class Mixer {
  public:
    using VoiceId = std::uint64_t;  // 0 is never a voice
    static constexpr int kDefaultSampleRate = 44100;
    static constexpr std::size_t kMaxVoices = 32;

    explicit Mixer(int sample_rate = kDefaultSampleRate) : m_sample_rate(sample_rate) {}

    int sample_rate() const { return m_sample_rate; }
    // The device may run at another rate than asked for; clips are resampled to it.
    void set_sample_rate(int rate);

    // 0 when the clip is empty, or when kMaxVoices voices all loop.
    VoiceId play(AudioClipRef clip, float volume = 1.0f, bool loop = false, bool muted = false);
    void stop(VoiceId id);
    void stop_all();
    bool is_playing(VoiceId id) const;
    void set_volume(VoiceId id, float volume);
    void set_muted(VoiceId id, bool muted);
    void set_loop(VoiceId id, bool loop);
    std::size_t voice_count() const;

    // Below kLimiterKnee a sample passes as it is; above it the curve bends (tanh, with the
    // slope continuous at the knee) towards kLimiterCeiling, which it never reaches.
    static constexpr float kLimiterKnee = 0.5f;
    static constexpr float kLimiterCeiling = 0.95f;
    static float soft_limit(float sample);

    // Writes `frames` stereo frames (2 * frames floats, left then right) into out, replacing
    // what was there. Voices that reach the end of a clip without looping end.
    void render(float* out, std::size_t frames);

  private:
    struct Voice {
        VoiceId id;
        AudioClipRef clip;
        double position = 0.0;  // in clip samples
        float volume = 1.0f;
        bool loop = false;
        bool muted = false;
    };
    Voice* find(VoiceId id);
    const Voice* find(VoiceId id) const;

    mutable std::mutex m_mutex;
    std::vector<Voice> m_voices;
    VoiceId m_next_id = 1;
    int m_sample_rate;
};

}  // namespace fb
