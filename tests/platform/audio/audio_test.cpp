// The mixer: sources play their clips, and the mute flag and the global listener volume
// silence the mix.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <future>
#include <vector>

#include "platform/audio/audio.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/synth.h"
#include "support/engine_fixture.h"
#include "support/sample_stats.h"

namespace fb::test {
namespace {

// A quarter-second test tone.
AudioClipRef tone_clip() {
    SampleBuffer b(8000, 0.25, false);
    Tone t;
    t.length_s = 0.25;
    t.amplitude = 0.5f;
    b.add(t);
    return b.to_clip("Tone");
}

std::vector<float> mix(std::size_t frames) {
    std::vector<float> out(2 * frames, 1.0f);  // the mixer overwrites, never adds to, the buffer
    Audio::mixer().render(out.data(), frames);
    return out;
}

class Mixing : public EngineTest {
  protected:
    Mixing() {
        Audio::reset();
        Audio::mixer().set_sample_rate(8000);
    }
    ~Mixing() override {
        Audio::reset();
        Audio::mixer().set_sample_rate(Mixer::kDefaultSampleRate);
    }
};

TEST_F(Mixing, SourcePlaysAtCreationAndEndsWithItsClip) {
    auto o = make("Speaker");
    auto src = o->add_component<AudioSource>(tone_clip());
    EXPECT_TRUE(src->is_playing());
    const std::vector<float> out = mix(1000);
    EXPECT_GT(rms(out.data(), out.size()), 0.2f);
    EXPECT_EQ(out[0], out[1]);  // mono clips play on both sides
    mix(2000);                  // past the clip's 2000 samples
    EXPECT_FALSE(src->is_playing());
    EXPECT_EQ(peak(mix(100)), 0.0f);
}

// A clip made elsewhere: the source takes it at the first frame after it is ready, and plays
// it only when it plays (or was to play on creation).
TEST_F(Mixing, AClipStillBeingMadeIsTakenAndPlayedOnceItIsReady) {
    std::promise<AudioClipRef> made, made_for_stopped;
    auto waiting = make("Music")->add_component<AudioSource>(nullptr, true);
    waiting->set_clip_when_ready(made.get_future().share());
    auto stopped = make("Quiet")->add_component<AudioSource>(nullptr, true);
    stopped->set_clip_when_ready(made_for_stopped.get_future().share());
    frames(2);
    stopped->stop();
    EXPECT_TRUE(waiting->clip_pending());
    EXPECT_FALSE(waiting->is_playing());
    EXPECT_EQ(peak(mix(100)), 0.0f);

    const AudioClipRef clip = tone_clip();
    made.set_value(clip);
    made_for_stopped.set_value(clip);
    frames(1);
    EXPECT_FALSE(waiting->clip_pending());
    EXPECT_EQ(waiting->clip(), clip);
    EXPECT_TRUE(waiting->is_playing());
    EXPECT_EQ(stopped->clip(), clip);
    EXPECT_FALSE(stopped->is_playing());
    EXPECT_GT(rms(mix(500).data(), 1000), 0.2f);
}

TEST_F(Mixing, MuteAndListenerVolumeSilenceTheMix) {
    auto o = make("Music");
    auto src = o->add_component<AudioSource>(tone_clip(), true);
    const float loud = rms(mix(500).data(), 1000);
    ASSERT_GT(loud, 0.2f);

    src->set_mute(true);
    EXPECT_EQ(peak(mix(500)), 0.0f);
    EXPECT_TRUE(src->is_playing());  // muted sources go on silently
    src->set_mute(false);

    Audio::set_listener_volume(0.0f);
    EXPECT_EQ(peak(mix(500)), 0.0f);
    Audio::set_listener_volume(0.5f);
    EXPECT_NEAR(rms(mix(500).data(), 1000), 0.5f * loud, 0.05f * loud);
    Audio::set_listener_volume(3.0f);
    EXPECT_EQ(Audio::listener_volume(), 1.0f);
    Audio::set_listener_volume(-1.0f);
    EXPECT_EQ(Audio::listener_volume(), 0.0f);
}

TEST_F(Mixing, ListenerVolumeOutlivesASceneLoad) {
    engine().register_scene("Sea", [](Engine& e) {
        e.create_object("BgSound")->add_component<AudioSource>(tone_clip(), true);
    });
    engine().load_scene_now("Sea");
    Audio::set_listener_volume(0.0f);
    engine().load_scene(0);
    frames(2);
    EXPECT_EQ(Audio::listener_volume(), 0.0f);
    EXPECT_EQ(Audio::mixer().voice_count(),
              1u);  // the old scene's source stopped, the new one plays
    EXPECT_EQ(peak(mix(500)), 0.0f);
}

TEST_F(Mixing, LoudMixesAreSoftLimitedAndClipsAreResampled) {
    auto o = make("Speakers");
    for (int i = 0; i < 6; ++i) o->add_component<AudioSource>(tone_clip(), true);
    const std::vector<float> out = mix(800);
    EXPECT_LT(peak(out), Mixer::kLimiterCeiling);
    EXPECT_GT(peak(out), 0.9f);
    // The curve: unchanged up to the knee, then bending, odd and monotonic, never at 1.
    struct Case {
        float in, low, high;
    };
    const Case cases[] = {{0.3f, 0.3f, 0.3f},   {-0.5f, -0.5f, -0.5f},   {0.6f, 0.59f, 0.6f},
                          {1.0f, 0.85f, 0.87f}, {-3.0f, -0.95f, -0.94f}, {1e9f, 0.94f, 0.95f}};
    for (const Case& c : cases) {
        const float y = Mixer::soft_limit(c.in);
        EXPECT_GE(y, c.low) << c.in;
        EXPECT_LE(y, c.high) << c.in;
    }
    EXPECT_LT(Mixer::soft_limit(0.8f), Mixer::soft_limit(0.81f));

    Audio::reset();
    Audio::mixer().set_sample_rate(16000);  // the clip is at 8000: every sample lasts two frames
    const auto id = Audio::mixer().play(tone_clip());
    mix(3999);
    EXPECT_TRUE(Audio::mixer().is_playing(id));
    mix(2);
    EXPECT_FALSE(Audio::mixer().is_playing(id));
}

// Nothing renders without a sound device, so voices never reach their end there: a run that
// plays effect after effect must still hold a bounded number of them, and the music stays.
TEST_F(Mixing, ManyEffectsWithoutADeviceKeepMemoryBounded) {
    const AudioClipRef music = tone_clip();
    const AudioClipRef effect = tone_clip();
    const auto music_id = Audio::mixer().play(music, 1.0f, /*loop=*/true);
    Mixer::VoiceId last = 0;
    for (int i = 0; i < 10'000; ++i) last = Audio::mixer().play(effect, 0.8f);
    EXPECT_LE(Audio::mixer().voice_count(), Mixer::kMaxVoices);
    // Only the voices kept hold the clip: the others' memory is freed.
    EXPECT_LE(static_cast<std::size_t>(effect.use_count()), Mixer::kMaxVoices + 1);
    EXPECT_TRUE(Audio::mixer().is_playing(music_id));
    EXPECT_TRUE(Audio::mixer().is_playing(last));
    mix(20'000);  // a device that appears plays the kept effects out
    EXPECT_EQ(Audio::mixer().voice_count(), 1u);
    EXPECT_EQ(effect.use_count(), 1);
}

}  // namespace
}  // namespace fb::test
