// Generated sounds and the mixer: the music and effects are audible without clipping, the
// music loops seamlessly, and the mute flag and the global listener volume silence the mix.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/audio/audio.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/synth.h"
#include "support/engine_fixture.h"

namespace fb::test {
namespace {

float peak(const std::vector<float>& s) {
    float p = 0.0f;
    for (float x : s) p = std::max(p, std::abs(x));
    return p;
}

float rms(const float* s, std::size_t n) {
    double sum = 0.0;
    for (std::size_t i = 0; i < n; ++i) sum += static_cast<double>(s[i]) * s[i];
    return static_cast<float>(std::sqrt(sum / static_cast<double>(n)));
}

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

constexpr int kTestRate =
    22050;  // half the device rate keeps the tests quick; the shapes are the same

const AudioClipRef& music() {
    static const AudioClipRef clip = sounds::underwater_music(kTestRate);
    return clip;
}

TEST(GeneratedSounds, AreAudibleAndNeverClip) {
    struct Case {
        const char* name;
        AudioClipRef clip;
        double min_s, max_s;
    };
    const int rate = kTestRate;
    const Case cases[] = {
        {"music", music(), 16.0, 32.0},
        {"bite", sounds::bite(rate), 0.05, 0.5},
        {"power up", sounds::power_up(rate), 0.2, 1.5},
        {"death", sounds::death(rate), 0.3, 2.0},
        {"level complete", sounds::level_complete(rate), 0.5, 3.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(c.clip);
        EXPECT_EQ(c.clip->sample_rate, rate);
        EXPECT_GE(c.clip->duration_s(), c.min_s);
        EXPECT_LE(c.clip->duration_s(), c.max_s);
        EXPECT_LE(peak(c.clip->samples), 1.0f);
        EXPECT_GT(peak(c.clip->samples), 0.3f);
        EXPECT_GT(rms(c.clip->samples.data(), c.clip->samples.size()), 0.02f);
        for (float s : c.clip->samples) ASSERT_TRUE(std::isfinite(s));
    }
    // The music never falls silent for a whole second anywhere in its loop.
    const std::vector<float>& m = music()->samples;
    for (std::size_t at = 0; at + rate <= m.size(); at += rate)
        EXPECT_GT(rms(&m[at], rate), 0.01f) << "second " << at / rate;
    // Effects end in silence, so that they stop without a click.
    for (const Case& c : cases) {
        if (c.clip == music()) continue;
        EXPECT_LT(std::abs(c.clip->samples.back()), 0.01f) << c.name;
    }
    // Generation repeats exactly.
    EXPECT_EQ(sounds::bite(rate)->samples, cases[1].clip->samples);
}

TEST(GeneratedSounds, MusicLoopJoinsWithoutAJump) {
    const std::vector<float>& s = music()->samples;
    // The step from the last sample to the first is no larger than the steps inside the loop.
    float largest_step = 0.0f;
    for (std::size_t i = 1; i < s.size(); ++i)
        largest_step = std::max(largest_step, std::abs(s[i] - s[i - 1]));
    EXPECT_LE(std::abs(s.front() - s.back()), largest_step);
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

TEST_F(Mixing, LoudMixesAreClampedAndClipsAreResampled) {
    auto o = make("Speakers");
    for (int i = 0; i < 6; ++i) o->add_component<AudioSource>(tone_clip(), true);
    const std::vector<float> out = mix(800);
    EXPECT_EQ(peak(out), 1.0f);

    Audio::reset();
    Audio::mixer().set_sample_rate(16000);  // the clip is at 8000: every sample lasts two frames
    const auto id = Audio::mixer().play(tone_clip());
    mix(3999);
    EXPECT_TRUE(Audio::mixer().is_playing(id));
    mix(2);
    EXPECT_FALSE(Audio::mixer().is_playing(id));
}

}  // namespace
}  // namespace fb::test
