/*
 * Keeps the two feel settings in one static State, passes changes on to the store and, for
 * vibration, to the device, and drives the settings panel's two rows. load_settings() fills the
 * state when the panel is created; a toggle then flips the value in memory, stores it and redraws
 * both captions. The getters read memory alone, so they give the defaults until a load or a set
 * has run.
 */
#include "game/feel/feel_settings.h"

#include "game/state/keys.h"
#include "game/state/prefs.h"
#include "platform/device/device.h"
#include "platform/ui/text.h"

namespace game {
namespace feel {
namespace {

struct State {
    bool vibration = true;
    bool reduce_motion = false;
};

State& state() {
    static State s;
    return s;
}

const ClassWideReset kFeelReset([] {
    // The device is told separately from the state, so both go back to on together.
    state() = State{};
    fb::Device::set_vibration_enabled(true);
});

}  // namespace

bool vibration() {
    return state().vibration;
}

bool reduce_motion() {
    return state().reduce_motion;
}

void load_settings() {
    State& s = state();
    s.vibration = prefs::GetInt(keys::Vibration, 1) != 0;
    // The system's preference is asked for only while the key is absent. It is not written back,
    // so each load asks again until the player picks a value.
    s.reduce_motion = prefs::HasKey(keys::ReduceMotion) ? prefs::GetInt(keys::ReduceMotion) != 0
                                                        : fb::Device::prefers_reduced_motion();
    fb::Device::set_vibration_enabled(s.vibration);
}

void set_vibration(bool on) {
    state().vibration = on;
    prefs::SetInt(keys::Vibration, on ? 1 : 0);
    fb::Device::set_vibration_enabled(on);
}

void set_reduce_motion(bool on) {
    state().reduce_motion = on;
    prefs::SetInt(keys::ReduceMotion, on ? 1 : 0);
}

}  // namespace feel

void FeelSettings::declare_operations(fb::OperationTable& ops) {
    ops.add("ToggleVibration", &FeelSettings::ToggleVibration);
    ops.add("ToggleReduceMotion", &FeelSettings::ToggleReduceMotion);
}

std::string FeelSettings::vibration_caption() {
    return feel::vibration() ? "Vibration: On" : "Vibration: Off";
}

std::string FeelSettings::reduce_motion_caption() {
    return feel::reduce_motion() ? "Reduce motion: On" : "Reduce motion: Off";
}

void FeelSettings::on_create() {
    feel::load_settings();
    refresh();
}

void FeelSettings::ToggleVibration() {
    feel::set_vibration(!feel::vibration());
    refresh();
}

void FeelSettings::ToggleReduceMotion() {
    feel::set_reduce_motion(!feel::reduce_motion());
    refresh();
}

void FeelSettings::refresh() {
    // A caption that is not assigned is skipped; the other row still updates.
    if (VibrationCaption) VibrationCaption->set_text(vibration_caption());
    if (ReduceMotionCaption) ReduceMotionCaption->set_text(reduce_motion_caption());
}

}  // namespace game
