#pragma once
// The player's two feel settings, each a key of its own in the store, written only when the
// player changes it:
//   "Vibration"     1 (absent: on): the device vibrates at the events of play;
//   "ReduceMotion"  1 on, 0 off (absent: what the system asks for, a browser's
//                   prefers-reduced-motion): no shake, squash or flying coins, fewer and
//                   shorter bursts.
// FeelSettings is the settings panel's side of them: the two rows' operations and captions.

#include <string>
#include <string_view>

#include "game/state/class_wide.h"
#include "platform/core/component.h"

namespace fb {
class Text;
}

namespace game {
namespace feel {

// As read from the store by load_settings() (at every scene load) and changed since.
bool vibration();
bool reduce_motion();
void load_settings();
void set_vibration(bool on);
void set_reduce_motion(bool on);

}  // namespace feel

class FeelSettings : public fb::ComponentOf<FeelSettings> {
  public:
    static constexpr std::string_view kTypeName = "FeelSettings";
    static void declare_operations(fb::OperationTable& ops);

    fb::Handle<fb::Text> VibrationCaption;     // scene
    fb::Handle<fb::Text> ReduceMotionCaption;  // scene

    void ToggleVibration();
    void ToggleReduceMotion();

    // The rows' captions: "Vibration: On", "Reduce motion: Off".
    static std::string vibration_caption();
    static std::string reduce_motion_caption();

  protected:
    void on_create() override;

  private:
    void refresh();
};

}  // namespace game
