#pragma once
// The fixture of the game's tests: a fresh engine (see engine_fixture.h) with the state of a
// newly started application: class-wide fields reset, no queued input, the headless window
// size, full listener volume, a recording device, every picture and sound registered.
// Header-only: only test programs that link finbite_game include it.

#include "game/art/art.h"
#include "game/flow/class_wide.h"
#include "platform/audio/audio.h"
#include "platform/device/device.h"
#include "platform/input/input.h"
#include "platform/render/screen.h"
#include "support/engine_fixture.h"

namespace fb::test {

class GameTest : public EngineTest {
protected:
    GameTest() {
        game::reset_class_wide_state();
        Input::reset();
        Screen::reset();
        Audio::reset();
        Device::reset();
        Device::set_backend(&device);
        game::art::register_all();
    }
    ~GameTest() override {
        Device::set_backend(nullptr);
        game::reset_class_wide_state();
    }

    RecordingDevice device;
};

}  // namespace fb::test
