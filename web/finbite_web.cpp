// finbite in a web page: the same game as the desktop window, on the same SDL backend, with
// the browser driving the frames. What differs from the desktop program lives here:
//   - the loop: the browser calls one pass per animation frame (emscripten_set_main_loop_arg);
//     everything the passes use is made once and lives until the page goes away;
//   - the data folder is filled from the browser's storage (IndexedDB, read by the page before
//     main runs); every committed store write asks the page to write what changed at once;
//     where the browser gives no storage, the store lives in memory;
//   - the log goes to the browser's console, and no log file is kept;
//   - drawn in software, the frames are drawn at a lower resolution while they take too
//     long (ResolutionController), never below the device's CSS pixels;
//   - the page reads the game through finbite_dump(), finbite_button_rect() and
//     finbite_buttons(), presses buttons for its twin of the interface, and runs scenario
//     lines for tools (finbite_run).

#include <emscripten.h>
#include <emscripten/html5.h>

#include <SDL.h>

#include <algorithm>
#include <cstdint>
#include <exception>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/buttons.h"
#include "app/game_app.h"
#include "app/scenario/dump.h"
#include "app/scenario/runner.h"
#include "app/scenario/script.h"
#include "game/player/virtual_joystick.h"
#include "game/state/game_manager.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/render/resolution_controller.h"
#include "platform/render/screen.h"
#include "platform/sdl/sdl_app.h"
#include "platform/store/store.h"
#include "platform/ui/image.h"
#include "platform/ui/ui_rect.h"

namespace {

// The folder the page fills from the browser's storage (see web/pre.js).
constexpr const char* kDataDir = "/finbite";

struct WebGame {
    std::unique_ptr<fb::SdlApp> sdl;
    std::unique_ptr<game::GameApp> app;
    // Drawn in software: the resolution the frames are drawn at, from the time they take.
    std::optional<fb::ResolutionController> resolution;
    bool first_frame_reported = false;
};

// Lives for the whole page: the browser runs the loop after main has returned.
WebGame* g_game = nullptr;

void frame(void* arg) {
    auto* game = static_cast<WebGame*>(arg);
    try {
        const double start = emscripten_get_now();
        if (!game->sdl->step(game->app->engine())) {
            emscripten_cancel_main_loop();
            return;
        }
        if (game->resolution && game->sdl->drew_last_step())
            game->sdl->set_render_scale(game->resolution->frame(emscripten_get_now() - start));
    } catch (const std::exception& e) {
        fb::Log::line(std::string("finbite: stopped: ") + e.what());
        emscripten_cancel_main_loop();
        return;
    }
    if (!game->first_frame_reported) {
        game->first_frame_reported = true;
        EM_ASM({
            if (Module.onFirstFrame) Module.onFirstFrame();
        });
    }
}

// A frame drawn in memory is already what the canvas's 2D context wants: bytes R, G, B, A
// (the software path's pixels), opaque, rows without gaps. It goes to putImageData straight
// from the program's memory; drawn smaller than the window (the dynamic resolution), the
// canvas takes its size and the page scales it up to the canvas's place.
void present(const SDL_Surface& frame) {
    if (frame.pitch != frame.w * 4) return;
    EM_ASM({ Module.presentFrame($0, $1, $2); }, frame.pixels, frame.w, frame.h);
}

// Set while finbite_run runs a script: the log lines go into its output as well.
std::ostringstream* g_script_output = nullptr;

// Lines go to the console, quietly: a line that repeats the one before (some are logged
// every frame) is counted, and the count is printed once another line comes.
void log_to_console() {
    fb::Log::set_stderr_enabled(false);
    fb::Log::add_sink([](std::string_view line) {
        if (g_script_output) *g_script_output << line << '\n';
        static std::string last;
        static long repeats = 0;
        if (line == last) {
            ++repeats;
            return;
        }
        if (repeats > 0) {
            const std::string note = "(the line above, " + std::to_string(repeats) + " more times)";
            EM_ASM({ console.log(UTF8ToString($0)); }, note.c_str());
        }
        last = std::string(line);
        repeats = 0;
        EM_ASM({ console.log(UTF8ToString($0)); }, last.c_str());
    });
}

std::string rect_json(const fb::FloatRect& r) {
    return nlohmann::json{
        {"x", r.min.x}, {"y", r.min.y}, {"width", r.width()}, {"height", r.height()}}
        .dump();
}

}  // namespace

extern "C" {

// The state of the running game as JSON, the same object the headless `dump` prints.
EMSCRIPTEN_KEEPALIVE const char* finbite_dump() {
    static std::string text;
    text = g_game ? fb::scenario::make_dump(*g_game->app).dump() : "null";
    return text.c_str();
}

// The rectangle (drawing pixels, {x, y, width, height}) of the topmost visible button with
// this caption or accessible name, as JSON; "null" when there is none (see app/buttons.h).
EMSCRIPTEN_KEEPALIVE const char* finbite_button_rect(const char* caption) {
    static std::string text;
    text = "null";
    if (!g_game || !caption) return text.c_str();
    if (auto b = fb::find_visible_button(*g_game->app, caption)) text = rect_json(b->rect);
    return text.c_str();
}

// The rectangle of the on-screen joystick's ring, as finbite_button_rect gives a button's;
// "null" outside play.
EMSCRIPTEN_KEEPALIVE const char* finbite_joystick_rect() {
    static std::string text;
    text = "null";
    auto* gm = game::GameManager::Instance.get();
    if (!g_game || !gm || !gm->Joystick || !gm->Joystick->bgImg) return text.c_str();
    if (!gm->Joystick->object().active_in_hierarchy()) return text.c_str();
    if (auto rect = gm->Joystick->bgImg->object().get_component<fb::UiRect>())
        text = rect_json(rect->window_rect());
    return text.c_str();
}

// Every visible button that reads something, as JSON: [{name, x, y, width, height}] in
// drawing pixels, in creation order (later ones draw over earlier ones).
EMSCRIPTEN_KEEPALIVE const char* finbite_buttons() {
    static std::string text;
    nlohmann::json list = nlohmann::json::array();
    if (g_game) {
        for (const fb::VisibleButton& b : fb::visible_buttons(*g_game->app)) {
            nlohmann::json r = nlohmann::json::parse(rect_json(b.rect));
            r["name"] = b.caption;
            list.push_back(std::move(r));
        }
    }
    text = list.dump();
    return text.c_str();
}

// Presses the `index`-th visible button that reads `name` (in the order finbite_buttons
// lists them), as a tap at its centre would; 0 when there is none.
EMSCRIPTEN_KEEPALIVE int finbite_press(const char* name, int index) {
    if (!g_game || !name) return 0;
    int seen = 0;
    for (const fb::VisibleButton& b : fb::visible_buttons(*g_game->app)) {
        if (b.caption != name) continue;
        if (seen++ == index) {
            fb::tap_at(b.centre());
            return 1;
        }
    }
    return 0;
}

// Runs scenario-script lines on the running game, as `finbite --headless --script` does,
// between two of the browser's frames. Returns {"status": 0|1|2, "output": text}: 2 when
// the text does not parse (the output says which line and why).
EMSCRIPTEN_KEEPALIVE const char* finbite_run(const char* script) {
    static std::string text;
    std::ostringstream out;
    int status = 2;
    if (!g_game || !script) {
        out << "finbite: the game has not started\n";
    } else {
        g_script_output = &out;
        try {
            const std::vector<fb::scenario::Step> steps = fb::scenario::parse_script(script);
            fb::scenario::Runner runner(*g_game->app, out);
            status = runner.run(steps);
        } catch (const std::exception& e) {
            out << "finbite: script, " << e.what() << '\n';
        }
        g_script_output = nullptr;
    }
    text = nlohmann::json{{"status", status}, {"output", out.str()}}.dump();
    return text.c_str();
}

// The page's storage has stopped taking writes (full, blocked, gone): the store goes on in
// memory, and says so once.
EMSCRIPTEN_KEEPALIVE void finbite_storage_failed() {
    if (!g_game || !g_game->app->store().persistent()) return;
    g_game->app->store().keep_in_memory();
    fb::Log::warning("store: the browser's storage failed; nothing more will be saved in this run");
}

// Another tab plays now: no more frames in this one.
EMSCRIPTEN_KEEPALIVE void finbite_stop() {
    emscripten_cancel_main_loop();
}

// The safe area (notches, rounded corners) in CSS pixels, as the page reads it from
// env(safe-area-inset-*); kept in drawing pixels for the layout.
EMSCRIPTEN_KEEPALIVE void finbite_set_safe_area(float top, float right, float bottom, float left) {
    const float s = static_cast<float>(emscripten_get_device_pixel_ratio());
    fb::Screen::set_safe_area({top * s, right * s, bottom * s, left * s});
}

}  // extern "C"

namespace {

void report_failure(const std::exception& e) {
    fb::Log::line(std::string("finbite: cannot start: ") + e.what());
    EM_ASM(
        {
            if (Module.onFailure) Module.onFailure(UTF8ToString($0));
        },
        e.what());
}

// The last part of the start: the game started (its first scene loaded), and the
// browser's frames. Only then does g_game answer the page.
void run_game(void* arg) {
    auto* game = static_cast<WebGame*>(arg);
    try {
        game->app->start();
        // A damaged store moved aside at open is a change to keep as well.
        EM_ASM({
            if (Module.saveData) Module.saveData();
        });
    } catch (const std::exception& e) {
        report_failure(e);
        return;
    }
    g_game = game;
    emscripten_set_main_loop_arg(frame, game, 0, false);
}

// The second part of the start: the game (its store opened). Each part of the start is a
// task of its own, so that none holds the page for long.
void make_game(void* arg) {
    auto* game = static_cast<WebGame*>(arg);
    try {
        game::GameAppOptions o;
        o.session.data_dir = kDataDir;
        o.session.log_to_file = false;
        o.session.persistent_store = EM_ASM_INT({ return Module.storageFailed() ? 0 : 1; }) != 0;
        o.ads = game::windowed_ad_settings();
        game->app = std::make_unique<game::GameApp>(o, &game->sdl->draw_list());
    } catch (const std::exception& e) {
        report_failure(e);
        return;
    }
    emscripten_async_call(run_game, game, 0);
}

}  // namespace

extern "C" {

// The player's first touch, click or key (the page calls it): a browser lets a page play
// sound only after one, so the audio device is opened then rather than at the start.
// Returns 0 while the game has not started yet.
EMSCRIPTEN_KEEPALIVE int finbite_open_audio() {
    if (!g_game) return 0;
    g_game->sdl->open_audio();
    return 1;
}

}  // extern "C"

// The first part of the start: the window, the renderer and its fonts.
int main() {
    log_to_console();
    auto* game = new WebGame;
    try {
        fb::Store::set_commit_listener([] {
            EM_ASM({
                if (Module.saveData) Module.saveData();
            });
        });
        fb::SdlAppOptions so;
        so.software = EM_ASM_INT({ return Module.softwareRendering ? 1 : 0; }) != 0;
        double w = 0, h = 0;
        emscripten_get_element_css_size("#canvas", &w, &h);
        so.window_size = glm::ivec2(static_cast<int>(w), static_cast<int>(h));
        so.present_offscreen = so.software;
        so.audio = false;  // at the first touch (finbite_open_audio)
        // Never below the device's CSS pixels; from there while the page starts.
        if (so.software) {
            fb::ResolutionSettings settings;
            settings.start_lowest = true;
            game->resolution.emplace(
                static_cast<float>(1.0 / std::max(1.0, emscripten_get_device_pixel_ratio())),
                settings);
            so.render_scale = game->resolution->scale();
        }
        game->sdl = std::make_unique<fb::SdlApp>(so);
        game->sdl->set_presenter(present);
    } catch (const std::exception& e) {
        report_failure(e);
        return 1;
    }
    emscripten_async_call(make_game, game, 0);
    return 0;
}
