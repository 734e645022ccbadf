#pragma once
// Short sound effects for what the player does: a bite, a power-up, a death, a completed
// level. They play through the mixer, so the listener volume (the sound button) mutes them
// with the music. Where no audio output is open (a headless run) an effect is neither
// composed nor played.

#include <string_view>

namespace game::art {

void play_effect(std::string_view sound_name);

}  // namespace game::art
