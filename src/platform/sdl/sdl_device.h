#pragma once
// Device services through SDL: vibration with the first haptic device or a game
// controller's rumble (else one log line "vibrate"), web addresses with SDL_OpenURL. In the
// browser, vibration is the page's navigator.vibrate and the application cannot quit.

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
    void vibrate_pattern(std::span<const int> on_off_ms) override;
    bool can_quit() const override;
    bool prefers_reduced_motion() const override;
    // The controller whose rumble serves as vibration when there is no haptic device.
    void set_controller(_SDL_GameController* controller) { m_controller = controller; }

  private:
    _SDL_Haptic* m_haptic = nullptr;
    _SDL_GameController* m_controller = nullptr;
    bool m_subsystem = false;
};

}  // namespace fb
