#include "platform/sdl/sdl_device.h"

#include <SDL.h>

#include "platform/core/log.h"

namespace fb {
namespace {
constexpr Uint32 kBuzzMs = 200;
}

SdlDevice::SdlDevice() {
    if (SDL_InitSubSystem(SDL_INIT_HAPTIC) != 0) return;
    m_subsystem = true;
    if (SDL_NumHaptics() > 0) {
        m_haptic = SDL_HapticOpen(0);
        if (m_haptic && SDL_HapticRumbleInit(m_haptic) != 0) {
            SDL_HapticClose(m_haptic);
            m_haptic = nullptr;
        }
    }
}

SdlDevice::~SdlDevice() {
    if (m_haptic) SDL_HapticClose(m_haptic);
    if (m_subsystem) SDL_QuitSubSystem(SDL_INIT_HAPTIC);
}

void SdlDevice::vibrate() {
    if (m_haptic && SDL_HapticRumblePlay(m_haptic, 0.6f, kBuzzMs) == 0) return;
    if (m_controller && SDL_GameControllerRumble(m_controller, 0x9000, 0x9000, kBuzzMs) == 0)
        return;
    Log::line("vibrate");
}

void SdlDevice::open_url(const std::string& url) {
    // SDL hands the address to the system's opener directly; no shell sees it. Its result
    // says little (it succeeds with no browser installed), so only a refusal is logged.
    if (SDL_OpenURL(url.c_str()) != 0)
        Log::warning("open url failed: " + url + ": " + SDL_GetError());
}

}  // namespace fb
