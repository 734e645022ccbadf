// The camera's rectangle follows the window's shape: the player fish pressed against any wall
// or corner stays wholly on screen and clear of the HUD and the joystick.

#include <gtest/gtest.h>

#include "flow_fixture.h"
#include "game/player/camera_bounds.h"
#include "platform/render/screen.h"
#include "platform/render/sprite.h"

namespace game::test {
namespace {

using CameraView = FlowTest;

TEST_F(CameraView, TheFishAtEveryWallStaysInViewAndClearOfTheInterface) {
    struct Window {
        const char* name;
        glm::vec2 size;
    };
    const Window windows[] = {{"16:9", {1920, 1080}},
                              {"21:9", {2520, 1080}},
                              {"4:3", {1440, 1080}},
                              {"9:19.5", {1080, 2340}}};
    const glm::vec2 walls[] = {{0, 1}, {0, -1},  {1, 0},  {-1, 0},
                               {1, 1}, {-1, -1}, {1, -1}, {-1, 1}};
    start(1);
    press(panel(Panel::MainMenu), "Play");
    CameraBounds& bounds = *engine().find_component<CameraBounds>();
    for (const Window& w : windows) {
        fb::Screen::set_window_size(w.size);
        for (float scale : {0.1f, 0.25f}) {  // new and fully grown
            player().set_local_scale(glm::vec3(scale));
            for (glm::vec2 wall : walls) {
                SCOPED_TRACE(std::string(w.name) + " wall " + std::to_string(wall.x) + "," +
                             std::to_string(wall.y) + " scale " + std::to_string(scale));
                // Far past the wall: the fish's clamp pulls it back to its rectangle.
                player().set_position({wall.x * 40.0f, wall.y * 40.0f, 0.0f});
                frames(3);
                EXPECT_NEAR(std::abs(player().position().x), wall.x ? 15.0f : 0.0f, 0.2f);
                EXPECT_TRUE(bounds.fish_in_clear_view())
                    << "camera " << engine().find_component<fb::Camera>()->object().position().x
                    << "," << engine().find_component<fb::Camera>()->object().position().y
                    << " fish " << player().position().x << "," << player().position().y
                    << " clear " << bounds.clear_view_px().x << "," << bounds.clear_view_px().y
                    << "," << bounds.clear_view_px().z << "," << bounds.clear_view_px().w;
            }
        }
    }
}

}  // namespace
}  // namespace game::test
