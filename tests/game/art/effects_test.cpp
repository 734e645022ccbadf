// Sound effects play through the mixer when an output is open, and the listener volume (the
// sound button) mutes them.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "game/art/art.h"
#include "game/art/effects.h"
#include "platform/audio/audio.h"
#include "support/engine_fixture.h"

namespace fb::test {
namespace {

float peak_of_next(int frames) {
    std::vector<float> buffer(static_cast<std::size_t>(frames) * 2);
    Audio::mixer().render(buffer.data(), frames);
    float peak = 0.0f;
    for (float v : buffer) peak = std::max(peak, std::abs(v));
    return peak;
}

// With an output open (as the audio device says): heard unless the listener volume is zero.
// Without one: not played at all.
TEST(Effects, EachEffectIsHeardUnlessTheListenerVolumeIsZeroOrNoOutputIsOpen) {
    game::art::register_all();
    for (auto name : {game::art::kBite, game::art::kPowerUp, game::art::kDeath,
                      game::art::kLevelComplete, game::art::kClick}) {
        Audio::reset();
        Audio::set_output_open(false);
        game::art::play_effect(name);
        EXPECT_EQ(Audio::mixer().voice_count(), 0u) << name;
        Audio::set_output_open(true);
        game::art::play_effect(name);
        EXPECT_GT(peak_of_next(4096), 0.05f) << name;
        Audio::reset();
        Audio::set_listener_volume(0.0f);
        game::art::play_effect(name);
        EXPECT_EQ(peak_of_next(4096), 0.0f) << name;
    }
    Audio::set_output_open(false);
    Audio::reset();
}

TEST(Effects, MusicAndFourEffectsAtFullVolumeNeverReachFullScale) {
    game::art::register_all();
    Audio::reset();
    Mixer& mixer = Audio::mixer();
    mixer.play(game::art::sound(game::art::kMusic), 1.0f, true);
    for (auto name :
         {game::art::kBite, game::art::kPowerUp, game::art::kDeath, game::art::kLevelComplete})
        mixer.play(game::art::sound(name), 1.0f);
    // Two seconds: every effect from its start to its end, over the music.
    const float peak = peak_of_next(2 * Mixer::kDefaultSampleRate);
    EXPECT_GT(peak, Mixer::kLimiterKnee);  // loud enough that the limiter has work to do
    EXPECT_LT(peak, 1.0f);
    Audio::reset();
}

}  // namespace
}  // namespace fb::test
