#pragma once
// A sound on a scene object: a clip with a volume, a loop flag and a mute flag. A muted
// source keeps playing silently (so unmuting resumes where the music is, not at the start).
// With play_on_create (on by default) it starts playing at its creation step. It stops when
// its component is removed. Everything it plays goes through Audio::mixer(), scaled by the
// global listener volume.

#include <future>
#include <string_view>

#include "platform/audio/audio_clip.h"
#include "platform/audio/mixer.h"
#include "platform/core/component.h"

namespace fb {

class AudioSource : public ComponentOf<AudioSource> {
  public:
    static constexpr std::string_view kTypeName = "AudioSource";

    AudioSource() = default;
    explicit AudioSource(AudioClipRef clip, bool loop = false)
        : m_clip(std::move(clip)), m_loop(loop) {}
    // A copy (an instantiated template) plays nothing until it is created itself.
    AudioSource(const AudioSource& other);
    ~AudioSource() override;

    const AudioClipRef& clip() const { return m_clip; }
    // Takes effect at the next play().
    void set_clip(AudioClipRef clip) { m_clip = std::move(clip); }
    // A clip still being made (on another thread): the source keeps its present clip until
    // the clip is ready, then takes it at the next frame and plays it when the source plays
    // (or would have played on creation).
    void set_clip_when_ready(std::shared_future<AudioClipRef> clip);
    bool clip_pending() const { return m_pending.valid(); }
    float volume() const { return m_volume; }
    void set_volume(float volume);
    bool loop() const { return m_loop; }
    void set_loop(bool loop);
    bool mute() const { return m_mute; }
    void set_mute(bool mute);
    bool play_on_create() const { return m_play_on_create; }
    void set_play_on_create(bool play) { m_play_on_create = play; }

    // Starts the clip from its beginning (stopping what this source was playing).
    void play();
    void stop();
    bool is_playing() const;
    // Plays a clip once beside whatever the source plays (effects); it takes the source's
    // volume times volume_scale and its mute flag at the moment it starts.
    void play_one_shot(const AudioClipRef& clip, float volume_scale = 1.0f);

  protected:
    void on_create() override;
    void on_frame() override;
    void on_detached() override;

  private:
    AudioClipRef m_clip;
    float m_volume = 1.0f;
    bool m_loop = false;
    bool m_mute = false;
    bool m_play_on_create = true;
    std::shared_future<AudioClipRef> m_pending;
    bool m_play_when_ready = false;
    Mixer::VoiceId m_voice = 0;
};

}  // namespace fb
