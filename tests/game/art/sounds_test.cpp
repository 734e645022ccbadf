// The game's generated music and effects: audible without clipping, repeatable, and the music
// loops seamlessly.

#include "game/art/sounds.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "support/sample_stats.h"

namespace game::art::test {
namespace {

using fb::AudioClipRef;

using fb::test::peak;
using fb::test::rms;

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

}  // namespace
}  // namespace game::art::test
