#include "game/art/effects.h"

#include "game/art/art.h"
#include "platform/audio/audio.h"

namespace game::art {

void play_effect(std::string_view sound_name) {
    // Nothing would hear it: the effect is not composed, and no voice waits in the mixer.
    if (!fb::Audio::output_open()) return;
    if (fb::AudioClipRef clip = sound(sound_name)) fb::Audio::mixer().play(std::move(clip), 0.8f);
}

}  // namespace game::art
