// finbite: the game. Without flags it opens a window; --headless runs it without one (a
// scenario script, or the autoplay bot through one level); --screenshot renders frames
// offscreen and saves the last one.

#include <algorithm>
#include <cstdio>
#include <exception>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <variant>

#include "app/autoplay.h"
#include "app/command_line.h"
#include "app/game_app.h"
#include "app/scenario/runner.h"
#include "app/scenario/script.h"
#include "app/sdl_backend.h"
#include "app/soak.h"
#include "app/stop_request.h"
#include "app/temporary_data_dir.h"
#include "game/state/game_manager.h"
#include "platform/core/log.h"
#include "platform/core/text_file.h"
#include "platform/render/screen.h"
#include "platform/store/data_dir.h"
#include "platform/store/data_dir_lock.h"

namespace {

using fb::Flags;
namespace exit_status = fb::exit_status;

// The data folder of one run, locked for the run's life (data_dir_lock.h).
struct RunFolder {
    std::unique_ptr<fb::TemporaryDataDir> temporary;  // removed once the lock is let go
    std::shared_ptr<fb::DataDirLock> lock;
};

// The player's folder: --data-dir, else FINBITE_DATA_DIR, XDG_DATA_HOME or HOME.
RunFolder player_folder(const Flags& f) {
    RunFolder folder;
    std::optional<std::filesystem::path> flag;
    if (f.data_dir) flag = *f.data_dir;
    folder.lock = fb::DataDirLock::acquire(fb::resolve_data_dir(flag));
    return folder;
}

// A headless run plays in --data-dir when given, else in a private temporary folder: the demo
// accepts the consent card and plays a level, and none of that may reach the player's store.
RunFolder headless_folder(const Flags& f) {
    if (f.data_dir) return player_folder(f);
    RunFolder folder;
    folder.temporary = std::make_unique<fb::TemporaryDataDir>();
    folder.lock = fb::DataDirLock::acquire(folder.temporary->path());
    return folder;
}

game::GameAppOptions options_for(const Flags& f, bool windowed, const RunFolder& folder) {
    game::GameAppOptions o;
    o.session.locked_dir = folder.lock;
    o.session.seed = f.seed;
    o.session.frame_time_s = f.frame_time;
    o.ads = windowed ? game::windowed_ad_settings() : game::headless_ad_settings();
    return o;
}

// A script's output is read together with every log line of the game, diagnostics included:
// they go to standard output as they are, in order with the runner's own lines.
void log_to_stdout() {
    fb::Log::set_stderr_enabled(false);
    fb::Log::add_sink([](std::string_view line) { std::cout << line << '\n'; });
}

// Scripts are a few hundred lines; a larger file is not a script.
constexpr std::size_t kMaxScriptBytes = std::size_t{4} * 1024 * 1024;

int run_script(const Flags& f) {
    std::string text;
    if (*f.script == "-") {
        std::stringstream in;
        in << std::cin.rdbuf();
        text = in.str();
        if (text.size() > kMaxScriptBytes) {
            std::cerr << "finbite: the script on standard input is larger than "
                      << fb::size_text(kMaxScriptBytes) << '\n';
            return exit_status::kBadCommandLine;
        }
    } else {
        fb::TextFileError error;
        std::optional<std::string> read = fb::read_text_file(*f.script, kMaxScriptBytes, error);
        if (!read) {
            std::cerr << "finbite: cannot read the script " << *f.script << " (" << error.reason
                      << ")\n";
            return exit_status::kBadCommandLine;
        }
        text = std::move(*read);
    }
    std::vector<fb::scenario::Step> steps;
    try {
        steps = fb::scenario::parse_script(text);
    } catch (const fb::scenario::ScriptError& e) {
        std::cerr << "finbite: " << (*f.script == "-" ? std::string("script") : *f.script) << ", "
                  << e.what() << '\n';
        return exit_status::kBadCommandLine;
    }
    // After the script is read: Ctrl-C while it is read from a terminal ends the program.
    fb::catch_stop_signals();
    RunFolder folder = headless_folder(f);
    log_to_stdout();
    game::GameApp app(options_for(f, false, folder));
    // Frames are drawn only for a script that takes a picture of one.
    app.engine().set_drawing(std::any_of(steps.begin(), steps.end(), [](const auto& s) {
        return std::holds_alternative<fb::scenario::Screenshot>(s.command);
    }));
    fb::scenario::Runner runner(app, std::cout, fb::sdl_screenshot_renderers());
    int status = runner.run(steps);
    std::cout << (status == 0 ? "scenario passed" : "scenario failed") << std::endl;
    return status;
}

// The autoplay bot through one level. The console shows the game's own messages (standard
// error), what the bot did, a short summary and the state dump; the game's diagnostic lines
// go to the log file only.
int run_demo(const Flags& f) {
    fb::catch_stop_signals();
    RunFolder folder = headless_folder(f);
    game::GameApp app(options_for(f, false, folder));
    app.engine().set_drawing(false);  // nothing shows its frames
    fb::scenario::Runner runner(app, std::cout);
    int status = runner.run(fb::scenario::parse_script("frames 2\n"));
    // A first launch answers the consent card; on a later one the game is already at the menu.
    if (status == 0 && fb::consent_card_up())
        status =
            runner.run(fb::scenario::parse_script("call AdsManager.AcceptConsent\n"
                                                  "seconds 1.5\n"));
    if (status == 0) status = runner.run(fb::scenario::parse_script("autoplay 120\n"));
    const auto& played = runner.last_autoplay();
    const int level = game::GameManager::Instance ? game::GameManager::Instance->LevelNumber : 0;
    char time[32];
    std::snprintf(time, sizeof time, "%.1f s", played.seconds);
    std::cout << "\nDemo summary\n"
              << "  level:  " << std::max(level, 0) + 1 << '\n'
              << "  eaten:  " << game::GameManager::Eaten_ObjectiveFishCount << " of "
              << game::GameManager::ObjectiveFishCount << ' '
              << game::GameManager::ObjectiveFish_Name << " fish\n"
              << "  time:   " << time << " of play\n"
              << "  result: "
              << (played.level_complete ? "level complete"
                  : played.died         ? "the fish died"
                                        : "time is up")
              << "\n\n";
    if (status == 0) status = runner.run(fb::scenario::parse_script("dump\n"));
    std::cout << "demo finished" << std::endl;
    return status;
}

int run_soak(const Flags& f) {
    fb::catch_stop_signals();
    RunFolder folder = headless_folder(f);
    game::GameApp app(options_for(f, false, folder));
    app.engine().set_drawing(false);  // nothing shows its frames
    fb::SoakOptions o;
    o.wall_seconds = *f.soak_minutes * 60.0;
    o.shop = !f.no_shop;
    return fb::run_soak(app, o, std::cout);
}

// The window runs come from the SDL backend, loaded here (app/sdl_backend.h).
int run_screenshot(const Flags& f) {
    std::string error;
    const fb::SdlBackend* sdl = fb::load_sdl_backend(error);
    if (!sdl) {
        std::cerr << "finbite: cannot take the screenshot: the SDL backend cannot be loaded ("
                  << error << ")\n";
        return exit_status::kFailed;
    }
    RunFolder folder = player_folder(f);
    fb::ScreenshotRunOptions o;
    o.game = options_for(f, false, folder);
    o.file = *f.screenshot;
    o.frames = f.frames;
    o.pixel_ratio = f.pixel_ratio;
    return sdl->run_screenshot(o);
}

// The window; the headless demo where none can be opened. With no display at all the backend
// is not even loaded.
int run_window(const Flags& f) {
    if (std::optional<std::string> missing = fb::missing_display()) {
        std::cerr << "finbite: no display is available (" << *missing
                  << "); running the headless demo instead\n";
        return run_demo(f);
    }
    std::string error;
    const fb::SdlBackend* sdl = fb::load_sdl_backend(error);
    if (!sdl) {
        std::cerr << "finbite: no window can be opened here (the SDL backend cannot be loaded: "
                  << error << "); running the headless demo instead\n";
        return run_demo(f);
    }
    std::optional<int> status;
    {
        // Locked before the window opens, so that a second game says so without one; let go
        // before the demo below, which takes it again when it plays in --data-dir.
        RunFolder folder = player_folder(f);
        fb::WindowRunOptions o;
        // The bot plays without advertisement cards: nobody is there to close them.
        o.game = options_for(f, !f.autoplay, folder);
        o.software = f.software;
        o.pixel_ratio = f.pixel_ratio;
        if (f.window_size) o.window_size = glm::ivec2(fb::Screen::window_size());
        o.autoplay = f.autoplay;
        o.fps_report = f.fps_report;
        status = sdl->run_window(o);
    }
    if (status) return *status;
    return run_demo(f);
}

int run(int argc, char** argv) {
    fb::CommandLine command_line = fb::parse_command_line(argc, argv, "finbite " FINBITE_VERSION);
    std::cout << command_line.out;
    std::cerr << command_line.err;
    if (!command_line.flags) return command_line.status;
    const Flags& f = *command_line.flags;
    if (f.window_size) fb::Screen::set_window_size(glm::vec2(*f.window_size));
    if (f.pixel_ratio > 0.0f) fb::Screen::set_pixel_ratio(f.pixel_ratio);
    if (f.verbose) fb::Log::set_stderr_level(fb::LogLevel::diagnostic);
    try {
        if (f.screenshot) return run_screenshot(f);
        if (f.headless && f.soak_minutes) return run_soak(f);
        if (f.headless) return f.script ? run_script(f) : run_demo(f);
        return run_window(f);
    } catch (const fb::DataDirInUse& e) {
        std::cerr << "finbite: " << e.what() << "\n  data folder: " << e.dir().string()
                  << "\n  (close that game first, or give this one another --data-dir)\n";
        return exit_status::kFolderInUse;
    } catch (const fb::DataDirError& e) {
        std::cerr << "finbite: " << e.what() << '\n';
        return exit_status::kFailed;
    } catch (const std::exception& e) {
        std::cerr << "finbite: " << e.what() << '\n';
        return exit_status::kFailed;
    }
}

}  // namespace

int main(int argc, char** argv) {
    // Every failure the program expects is reported where it happens; this catches the rest so
    // that nothing leaves main as an exception.
    try {
        const int status = run(argc, argv);
        // A headless run stopped by a signal has cleaned up (its folder, the store, the log);
        // it ends by that signal, as it would have without the handler.
        fb::end_by_stop_signal();
        return status;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "finbite: %s\n", e.what());
    } catch (...) {
        std::fprintf(stderr, "finbite: unexpected failure\n");
    }
    return exit_status::kFailed;
}
