#pragma once
// The fixture of the game's tests: a fresh engine (see engine_fixture.h) with the state of a
// newly started application: class-wide fields reset, no queued input, the headless window
// size, full listener volume, a recording device, every picture and sound registered, and
// the world renderer and UI system that the app adds to its engine (in the app's order: the
// world first, the UI over it, into one draw list). World labels follow the main camera.
// Header-only: only test programs that link finbite_game include it.

#include "game/art/art.h"
#include "game/state/class_wide.h"
#include "platform/audio/audio.h"
#include "platform/device/device.h"
#include "platform/input/input.h"
#include "platform/render/draw_list.h"
#include "platform/render/screen.h"
#include "platform/render/sprite.h"
#include "platform/ui/ui_system.h"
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
        ui.set_clear_on_draw(false);
        ui.set_world_to_screen([](const glm::vec3& world) { return world_to_window(world); });
    }
    ~GameTest() override {
        Device::set_backend(nullptr);
        game::reset_class_wide_state();
    }

    RecordingDevice device;
    // Declared in drawing order; destroyed before the engine (which the base class owns).
    DrawList draw_list;
    WorldRenderer world_renderer{engine(), draw_list};
    UiSystem ui{engine(), &draw_list};
};

}  // namespace fb::test
