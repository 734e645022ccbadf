#pragma once
// The game's music and effects, composed with the engine's synthesiser and generated on each
// call (cache the result: the sound library does). The music is a calm underwater loop of
// 24 s: soft pads over a slow bass, a slow arpeggio with an echo, bubbly plucks and a swell of
// filtered noise. The effects are short and end in silence.

#include "platform/audio/audio_clip.h"

namespace game::art::sounds {

fb::AudioClipRef underwater_music(int sample_rate = 22050);  // soft content: half rate is plenty
fb::AudioClipRef bite(int sample_rate = 44100);
fb::AudioClipRef power_up(int sample_rate = 44100);
fb::AudioClipRef death(int sample_rate = 44100);
fb::AudioClipRef level_complete(int sample_rate = 44100);
// A short, soft tick for a pressed button (40 ms).
fb::AudioClipRef click(int sample_rate = 44100);

}  // namespace game::art::sounds
