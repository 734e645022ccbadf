#include "platform/audio/audio_source.h"

#include <algorithm>

#include "platform/audio/audio.h"

namespace fb {

AudioSource::AudioSource(const AudioSource& other)
    : ComponentOf<AudioSource>(other),
      m_clip(other.m_clip),
      m_volume(other.m_volume),
      m_loop(other.m_loop),
      m_mute(other.m_mute),
      m_play_on_create(other.m_play_on_create) {}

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

void AudioSource::play() {
    stop();
    m_voice = Audio::mixer().play(m_clip, m_volume, m_loop, m_mute);
}

void AudioSource::stop() {
    if (m_voice) Audio::mixer().stop(m_voice);
    m_voice = 0;
}

bool AudioSource::is_playing() const {
    return m_voice && Audio::mixer().is_playing(m_voice);
}

void AudioSource::play_one_shot(const AudioClipRef& clip, float volume_scale) {
    Audio::mixer().play(clip, m_volume * std::max(0.0f, volume_scale), false, m_mute);
}

void AudioSource::on_create() {
    if (m_play_on_create && m_clip) play();
}

void AudioSource::on_detached() {
    stop();
}

}  // namespace fb
