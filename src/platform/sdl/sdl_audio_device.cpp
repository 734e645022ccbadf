/*
 * Connects SDL's sound output to the shared mixer: the constructor starts the subsystem, opens the
 * device and only then lets playback run, and the two members record how far it got, so that the
 * destructor undoes just that.
 */
#include "platform/sdl/sdl_audio_device.h"

#include <SDL.h>

#include <string>

#include "platform/audio/audio.h"
#include "platform/core/log.h"

namespace fb {
namespace {
// A stereo frame is two floats, 8 bytes, so a len of 8192 asks the mixer for 1024 frames.
void feed(void* /*userdata*/, Uint8* stream, int len) {
    Audio::mixer().render(reinterpret_cast<float*>(stream),
                          static_cast<std::size_t>(len) / (2 * sizeof(float)));
}
}  // namespace

SdlAudioDevice::SdlAudioDevice() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::warning(std::string("audio: no sound (") + SDL_GetError() +
                     "); the game carries on silently");
        return;
    }
    m_subsystem = true;
    SDL_AudioSpec want{};
    want.freq = Audio::mixer().sample_rate();
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 1024;
    want.callback = feed;
    SDL_AudioSpec have{};
    m_device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (m_device == 0) {
        Log::warning(std::string("audio: cannot open the sound device (") + SDL_GetError() +
                     "); the game carries on silently");
        return;
    }
    // SDL opens the device paused, so the mixer has the granted rate before the first callback.
    Audio::mixer().set_sample_rate(have.freq);
    SDL_PauseAudioDevice(m_device, 0);
    Audio::set_output_open(true);
}

SdlAudioDevice::~SdlAudioDevice() {
    if (m_device) {
        Audio::set_output_open(false);
        SDL_CloseAudioDevice(m_device);
    }
    if (m_subsystem) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

}  // namespace fb
