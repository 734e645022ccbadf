#pragma once
// Device services through SDL: vibration with the first haptic device or a game
// controller's rumble (else one log line "vibrate"), web addresses with SDL_OpenURL.

#include <string>

#include "platform/device/device.h"

// SDL's own names for these types, declared here so that this header needs no SDL include.
struct _SDL_Haptic;          // NOLINT(bugprone-reserved-identifier)
struct _SDL_GameController;  // NOLINT(bugprone-reserved-identifier)

namespace fb {

class SdlDevice : public DeviceBackend {
  public:
    SdlDevice();
    ~SdlDevice() override;
    SdlDevice(const SdlDevice&) = delete;
    SdlDevice& operator=(const SdlDevice&) = delete;

    void vibrate() override;
    void open_url(const std::string& url) override;
    // The controller whose rumble serves as vibration when there is no haptic device.
    void set_controller(_SDL_GameController* controller) { m_controller = controller; }

  private:
    _SDL_Haptic* m_haptic = nullptr;
    _SDL_GameController* m_controller = nullptr;
    bool m_subsystem = false;
};

}  // namespace fb
