#include "game/art/effects.h"

#include "game/art/art.h"
#include "platform/audio/audio.h"

namespace game::art {

void play_effect(std::string_view sound_name) {
    if (fb::AudioClipRef clip = sound(sound_name)) fb::Audio::mixer().play(std::move(clip), 0.8f);
}

}  // namespace game::art
