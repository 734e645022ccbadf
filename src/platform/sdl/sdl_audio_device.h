#pragma once
// The SDL audio device, fed by Audio::mixer() on SDL's audio thread. When no device can be
// opened (no sound card) it logs one line and the game carries on silently.

#include <cstdint>

namespace fb {

class SdlAudioDevice {
  public:
    // Starts SDL's audio subsystem and opens the default device (float stereo at the mixer's
    // rate; SDL may pick another rate, which the mixer then follows).
    SdlAudioDevice();
    ~SdlAudioDevice();
    SdlAudioDevice(const SdlAudioDevice&) = delete;
    SdlAudioDevice& operator=(const SdlAudioDevice&) = delete;

    bool is_open() const { return m_device != 0; }

  private:
    std::uint32_t m_device = 0;
    bool m_subsystem = false;
};

}  // namespace fb
