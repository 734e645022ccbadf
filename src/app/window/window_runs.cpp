#include "app/window/window_runs.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "app/autoplay.h"
#include "app/buttons.h"
#include "app/game_app.h"
#include "app/window/window_memory.h"
#include "game/player/virtual_joystick.h"
#include "game/state/game_manager.h"
#include "platform/core/log.h"
#include "platform/render/screen.h"
#include "platform/sdl/sdl_app.h"
#include "platform/sdl/sdl_messages.h"
#include "platform/sdl/sdl_renderer.h"
#include "platform/store/data_dir.h"

#include <SDL.h>

namespace fb {
namespace {

// An environment variable that is set and not empty.
bool has_env(const char* name) {
    const char* v = std::getenv(name);
    return v && *v;
}

// The name of the video driver SDL would use, or why none can start. When no display is
// reachable SDL falls back to its offscreen driver, which opens windows nobody can see.
// Unless the player chose a driver, the environment says which display there is: SDL would
// otherwise try Wayland even in an X session or with no display at all, and the Wayland
// library prints its own error ("XDG_RUNTIME_DIR is invalid...") before ours.
std::string probe_video_driver() {
    if (std::optional<std::string> missing = missing_display()) return "none: " + *missing;
    if (!has_env("SDL_VIDEODRIVER") && !has_env("WAYLAND_DISPLAY"))
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
    route_library_messages_to_log();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return std::string("none: ") + SDL_GetError();
    std::string name = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "none";
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return name;
}

// Frame rates of frame times in seconds: the average, the rate that 95 % of frames reach
// (the 5th percentile) and the slowest frame's.
void print_fps_report(std::vector<double> times) {
    if (times.empty()) {
        std::cout << "fps: no frames of play were timed" << std::endl;
        return;
    }
    double total = 0.0;
    for (double t : times) total += t;
    std::sort(times.begin(), times.end());
    const double p95 = times[std::min(times.size() - 1, times.size() * 95 / 100)];
    char line[160];
    std::snprintf(line, sizeof line,
                  "fps: average %.1f, 5th percentile %.1f, worst %.1f (%zu frames, %.1f s)",
                  static_cast<double>(times.size()) / total, 1.0 / p95, 1.0 / times.back(),
                  times.size(), total);
    std::cout << line << std::endl;
}

// The window run by hand, frame by frame: the bot steers before each frame (autoplay), and
// goes on to the next level (or tries again) two seconds after a level ends; each frame's
// time is taken from the first frame of play on (fps_report).
int run_timed_window(const WindowRunOptions& o, SdlApp& sdl, game::GameApp& app) {
    AutoplayBot bot(app);
    std::vector<double> times;
    bool timing = false;
    double timed = 0.0;
    double over_s = 0.0;  // since the level ended
    auto last = std::chrono::steady_clock::now();
    for (;;) {
        if (o.autoplay) {
            bot.steer();
            // At most one of these is visible at a time (each covers the panel below it).
            if (over_s > 2.0 && (tap_button(app, "Later") || tap_button(app, "Next Level") ||
                                 tap_button(app, "Retry")))
                over_s = 0.0;
        }
        if (!sdl.step(app.engine())) break;
        const auto now = std::chrono::steady_clock::now();
        const double dt = std::chrono::duration<double>(now - last).count();
        last = now;
        over_s = o.autoplay && bot.level_over() ? over_s + dt : 0.0;
        if (!o.fps_report) continue;
        if (timing) {
            times.push_back(dt);
            timed += dt;
            if (timed >= *o.fps_report) break;
        } else {
            // Play has begun once the joystick is up.
            auto* gm = game::GameManager::Instance.get();
            timing = gm && gm->Joystick && gm->Joystick->object().active_in_hierarchy();
        }
    }
    if (o.fps_report) print_fps_report(std::move(times));
    return 0;
}

// The offscreen software renderer as a script's screenshots use it.
class SdlScreenshotRenderer : public ScreenshotRenderer {
  public:
    explicit SdlScreenshotRenderer(glm::ivec2 size_px)
        : m_renderer(SdlRenderer::create_offscreen(size_px)) {}
    glm::ivec2 output_size() const override { return m_renderer->output_size(); }
    void render(const DrawList& list) override { m_renderer->render(list); }
    bool save_png(const std::filesystem::path& path, std::string* error) const override {
        return m_renderer->save_png(path, error);
    }

  private:
    std::unique_ptr<SdlRenderer> m_renderer;
};

}  // namespace

std::optional<int> run_window(const WindowRunOptions& o) {
    std::string driver = probe_video_driver();
    if (driver == "offscreen" || driver == "dummy" || driver.rfind("none", 0) == 0) {
        std::cerr << "finbite: no display is available ("
                  << (driver.rfind("none: ", 0) == 0 ? driver.substr(6) : "video driver: " + driver)
                  << "); running the headless demo instead\n";
        return std::nullopt;
    }
    SdlAppOptions so;
    so.software = o.software;
    so.pixel_ratio = o.pixel_ratio;
    // A size on the command line is that run's own; otherwise the window opens where the
    // player left it, or to fit the screen, and is remembered when it closes. A timed run is
    // a measurement and leaves the player's window alone.
    const bool remembers = !o.window_size && !o.fps_report;
    game::GameAppOptions game = o.game;
    game.session.data_dir = resolve_data_dir(o.game.session.data_dir);
    std::string memory_note;
    if (o.window_size) {
        so.window_size = *o.window_size;
    } else {
        so.fit_to_display = true;
        so.remembered = read_remembered_window(*game.session.data_dir, memory_note);
    }
    std::unique_ptr<SdlApp> sdl;
    try {
        sdl = std::make_unique<SdlApp>(so);
    } catch (const SdlError& e) {
        std::cerr << "finbite: no window can be opened here (" << e.what()
                  << "); running the headless demo instead\n";
        return std::nullopt;
    }
    game::GameApp app(game, &sdl->draw_list());
    if (!memory_note.empty()) Log::warning(memory_note);
    app.start();
    int status = 0;
    if (!o.autoplay && !o.fps_report)
        sdl->run(app.engine());
    else
        status = run_timed_window(o, *sdl, app);
    if (const std::optional<WindowRect> last = sdl->windowed_rect(); remembers && last) {
        if (!remember_window(app.data_dir(), *last, memory_note)) Log::warning(memory_note);
    }
    return status;
}

int run_screenshot(const ScreenshotRunOptions& o) {
    // The frames are drawn in memory: no display server needs to be looked for.
    if (!has_env("SDL_VIDEODRIVER")) SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    route_library_messages_to_log();
    SdlAppOptions so;
    so.offscreen = true;
    so.audio = false;
    so.window_size = glm::ivec2(Screen::window_size());
    so.pixel_ratio = o.pixel_ratio;
    SdlApp sdl(so);
    game::GameApp app(o.game, &sdl.draw_list());
    app.start();
    // The screenshot counts frames drawn. A pass that replaces its scene draws nothing (for
    // a returning player the very first one: the consent scene goes straight on to play), so
    // the passes run until the screenshot is taken, with a few to spare for such passes.
    sdl.request_screenshot(o.file, o.frames);
    constexpr int kSceneChangesToSpare = 8;
    for (int pass = 0; !sdl.screenshot_saved() && pass < o.frames + kSceneChangesToSpare &&
                       sdl.step(app.engine());
         ++pass) {
    }
    if (sdl.screenshot_saved() != true) {
        // When it was taken, the reason is in the line the backend logged just before.
        std::cerr << "finbite: the screenshot " << o.file.string() << " was not saved\n";
        return 1;
    }
    return 0;
}

std::unique_ptr<ScreenshotRenderer> make_screenshot_renderer(glm::ivec2 size_px) {
    return std::make_unique<SdlScreenshotRenderer>(size_px);
}

const SdlBackend& sdl_backend() {
    static const SdlBackend backend{&run_window, &run_screenshot, &make_screenshot_renderer};
    return backend;
}

}  // namespace fb

// The module's one entry point (app/sdl_backend.h).
extern "C" const fb::SdlBackend* finbite_sdl_backend() {
    return &fb::sdl_backend();
}
