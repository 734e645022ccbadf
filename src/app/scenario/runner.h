#pragma once
// Runs a parsed scenario script on the game, headless. Log lines of the game go to the
// output as they are; a failed expectation prints its line, the field, its value and the
// expectation, and ends the run with status 1. So does a stop asked for by a signal
// (app/stop_request.h): the step in progress ends after its current frame.

#include <iosfwd>
#include <memory>
#include <vector>

#include "app/scenario/script.h"
#include "app/screenshot_renderer.h"

namespace game {
class GameApp;
}

namespace fb {
class AutoplayBot;
}  // namespace fb

namespace fb::scenario {

class Runner {
  public:
    // Screenshot steps draw with renderers from `screenshots`; without one they fail.
    Runner(game::GameApp& app, std::ostream& out, ScreenshotRendererFactory screenshots = {});
    ~Runner();

    // 0 when every step ran and every expectation held, 1 when one failed.
    int run(const std::vector<Step>& steps);

    // How the last `autoplay` step ended.
    struct AutoplayResult {
        bool ran = false;
        bool level_complete = false;
        bool died = false;
        double seconds = 0.0;  // of game time
    };
    const AutoplayResult& last_autoplay() const { return m_autoplay; }

  private:
    bool step(const Step& s);
    void frame();
    bool tap(const Step& s, const std::string& caption);
    bool call(const Step& s, const Call& c);
    void joystick(float dx, float dy);
    void release_joystick();
    bool screenshot(const Step& s, const std::string& file);
    bool fail(const Step& s, const std::string& message);

    game::GameApp& m_app;
    std::ostream& m_out;
    std::unique_ptr<AutoplayBot> m_bot;
    ScreenshotRendererFactory m_screenshots;
    std::unique_ptr<ScreenshotRenderer> m_renderer;
    bool m_joystick_held = false;
    AutoplayResult m_autoplay;
};

}  // namespace fb::scenario
