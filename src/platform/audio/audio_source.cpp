/*
 * The component keeps its own settings and passes changes on to its mixer voice while it has one;
 * a voice of 0 means none. A clip can also come later through a future, which on_frame() polls
 * and, if play was wanted meanwhile, starts.
 */
#include "platform/audio/audio_source.h"

#include <algorithm>

#include "platform/audio/audio.h"

namespace fb {

// The voice and m_play_when_ready are not copied: a shared voice would be stopped by whichever
// source went first.
AudioSource::AudioSource(const AudioSource& other)
    : ComponentOf<AudioSource>(other),
      m_clip(other.m_clip),
      m_volume(other.m_volume),
      m_loop(other.m_loop),
      m_mute(other.m_mute),
      m_play_on_create(other.m_play_on_create),
      m_pending(other.m_pending) {}

AudioSource::~AudioSource() {
    if (m_voice) Audio::mixer().stop(m_voice);
}

void AudioSource::set_volume(float volume) {
    m_volume = std::clamp(volume, 0.0f, 1.0f);
    if (m_voice) Audio::mixer().set_volume(m_voice, m_volume);
}

void AudioSource::set_loop(bool loop) {
    m_loop = loop;
    if (m_voice) Audio::mixer().set_loop(m_voice, loop);
}

void AudioSource::set_mute(bool mute) {
    m_mute = mute;
    if (m_voice) Audio::mixer().set_muted(m_voice, mute);
}

void AudioSource::set_clip_when_ready(std::shared_future<AudioClipRef> clip) {
    m_pending = std::move(clip);
    // Playing, or created to play with nothing to play yet: play the clip when it comes.
    if (m_pending.valid() && (m_voice || (is_created() && m_play_on_create && !m_clip)))
        m_play_when_ready = true;
}

void AudioSource::play() {
    stop();
    m_voice = Audio::mixer().play(m_clip, m_volume, m_loop, m_mute);
    // Set after stop() has cleared it, so that a clip still loading starts when it arrives.
    m_play_when_ready = m_pending.valid();
}

void AudioSource::stop() {
    if (m_voice) Audio::mixer().stop(m_voice);
    m_voice = 0;
    m_play_when_ready = false;
}

bool AudioSource::is_playing() const {
    return m_voice && Audio::mixer().is_playing(m_voice);
}

void AudioSource::play_one_shot(const AudioClipRef& clip, float volume_scale) {
    // The voice is not kept, so stop() and later volume changes do not reach it.
    Audio::mixer().play(clip, m_volume * std::max(0.0f, volume_scale), false, m_mute);
}

void AudioSource::on_create() {
    if (m_play_on_create && m_clip) play();
    if (m_play_on_create && m_pending.valid()) m_play_when_ready = true;
}

void AudioSource::on_frame() {
    if (!m_pending.valid() ||
        m_pending.wait_for(std::chrono::seconds(0)) != std::future_status::ready)
        return;
    const bool playing = m_play_when_ready;
    std::shared_future<AudioClipRef> done = std::move(m_pending);
    // Emptied before get(), which rethrows a failed load; otherwise the same failure would be
    // thrown again each frame.
    m_pending = {};
    m_clip = done.get();  // a failure is reported once, by the callback guard
    if (playing) play();
}

void AudioSource::on_detached() {
    stop();
}

}  // namespace fb
