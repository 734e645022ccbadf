#include "platform/sdl/sdl_device.h"

#include <SDL.h>

#include <algorithm>
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include "platform/core/log.h"

namespace fb {
namespace {
constexpr Uint32 kBuzzMs = 200;

#ifdef __EMSCRIPTEN__
// The page's vibration: a phone buzzes, a browser without it (or a desktop) ignores it.
// clang-format off
EM_JS(void, web_vibrate, (const int* ms, int count), {
    if (!navigator.vibrate) return;
    const pattern = [];
    for (let i = 0; i < count; ++i) pattern.push(HEAP32[(ms >> 2) + i]);
    try { navigator.vibrate(pattern); } catch (e) {}
});
EM_JS(int, web_prefers_reduced_motion, (), {
    return window.matchMedia && window.matchMedia("(prefers-reduced-motion: reduce)").matches ? 1 : 0;
});
// clang-format on
#endif
}  // namespace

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
#ifdef __EMSCRIPTEN__
    const int ms = static_cast<int>(kBuzzMs);
    web_vibrate(&ms, 1);
    return;
#endif
    if (m_haptic && SDL_HapticRumblePlay(m_haptic, 0.6f, kBuzzMs) == 0) return;
    if (m_controller && SDL_GameControllerRumble(m_controller, 0x9000, 0x9000, kBuzzMs) == 0)
        return;
    Log::line("vibrate");
}

void SdlDevice::vibrate_pattern(std::span<const int> on_off_ms) {
#ifdef __EMSCRIPTEN__
    web_vibrate(on_off_ms.data(), static_cast<int>(on_off_ms.size()));
    return;
#endif
    // A rumble has no pauses: the pattern's buzzes add up to one, as strong as its longest
    // buzz is long (a tap is light, a death heavy).
    int on = 0, longest = 0;
    for (std::size_t i = 0; i < on_off_ms.size(); i += 2) {
        on += std::max(on_off_ms[i], 0);
        longest = std::max(longest, on_off_ms[i]);
    }
    if (on == 0) return;
    const auto ms = static_cast<Uint32>(on);
    const float strength = std::clamp(static_cast<float>(longest) / 100.0f, 0.25f, 1.0f);
    if (m_haptic && SDL_HapticRumblePlay(m_haptic, strength, ms) == 0) return;
    if (m_controller) {
        const auto level = static_cast<Uint16>(strength * 65535.0f);
        SDL_GameControllerRumble(m_controller, level, level, ms);
    }
}

bool SdlDevice::can_quit() const {
#ifdef __EMSCRIPTEN__
    return false;
#else
    return true;
#endif
}

bool SdlDevice::prefers_reduced_motion() const {
#ifdef __EMSCRIPTEN__
    return web_prefers_reduced_motion() != 0;
#else
    return false;
#endif
}

void SdlDevice::open_url(const std::string& url) {
    // SDL hands the address to the system's opener directly; no shell sees it. Its result
    // says little (it succeeds with no browser installed), so only a refusal is logged.
    if (SDL_OpenURL(url.c_str()) != 0)
        Log::warning("open url failed: " + url + ": " + SDL_GetError());
}

}  // namespace fb
