// finbite: the game. Without flags it opens a window; --headless runs it without one (a
// scenario script, or the autoplay bot through one level); --screenshot renders frames
// offscreen and saves the last one.

#include <CLI/CLI.hpp>

#include <algorithm>
#include <cstdio>
#include <exception>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>

#include "app/autoplay.h"
#include "app/game_app.h"
#include "app/scenario/runner.h"
#include "app/scenario/script.h"
#include "app/sdl_backend.h"
#include "app/soak.h"
#include "app/temporary_data_dir.h"
#include "game/flow/game_manager.h"
#include "platform/core/log.h"
#include "platform/core/text_file.h"
#include "platform/render/screen.h"
#include "platform/store/data_dir.h"
#include "platform/store/data_dir_lock.h"

namespace {

struct Flags {
    bool headless = false;
    std::optional<std::string> script;
    std::optional<std::string> screenshot;
    int frames = 60;
    std::uint64_t seed = 1;
    double frame_time = 1.0 / 60.0;
    std::optional<std::string> data_dir;
    bool software = false;
    std::optional<std::string> window_size;  // "WxH" for headless and screenshot runs
    bool autoplay = false;                   // the window, with the bot steering
    std::optional<double> fps_report;        // seconds of play to time, then exit
    float pixel_ratio = 0.0f;                // drawing pixels per point; 0: the display's
    bool verbose = false;                    // diagnostic lines on the console too
    std::optional<double> soak_minutes;      // the soak run (headless)
    bool no_shop = false;                    // the soak run leaves the shop alone
};

// "1920x1080" as a size in pixels; nullopt for anything else.
std::optional<glm::ivec2> parse_window_size(const std::string& text) {
    int w = 0, h = 0;
    char x = 0, rest = 0;
    if (std::sscanf(text.c_str(), "%d%c%d%c", &w, &x, &h, &rest) != 3 || (x != 'x' && x != 'X'))
        return std::nullopt;
    if (w < 1 || h < 1 || w > 16384 || h > 16384) return std::nullopt;
    return glm::ivec2(w, h);
}

// Exit statuses besides 0 (done), 1 (a failure) and 2 (a bad command line or script line).
constexpr int kExitFolderInUse = 3;  // another game holds the data folder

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
            return 2;
        }
    } else {
        fb::TextFileError error;
        std::optional<std::string> read = fb::read_text_file(*f.script, kMaxScriptBytes, error);
        if (!read) {
            std::cerr << "finbite: cannot read the script " << *f.script << " (" << error.reason
                      << ")\n";
            return 2;
        }
        text = std::move(*read);
    }
    std::vector<fb::scenario::Step> steps;
    try {
        steps = fb::scenario::parse_script(text);
    } catch (const fb::scenario::ScriptError& e) {
        std::cerr << "finbite: " << (*f.script == "-" ? std::string("script") : *f.script) << ", "
                  << e.what() << '\n';
        return 2;
    }
    RunFolder folder = headless_folder(f);
    log_to_stdout();
    game::GameApp app(options_for(f, false, folder));
    fb::scenario::Runner runner(app, std::cout, fb::sdl_screenshot_renderers());
    int status = runner.run(steps);
    std::cout << (status == 0 ? "scenario passed" : "scenario failed") << std::endl;
    return status;
}

// The autoplay bot through one level. The console shows the game's own messages (standard
// error), what the bot did, a short summary and the state dump; the game's diagnostic lines
// go to the log file only.
int run_demo(const Flags& f) {
    RunFolder folder = headless_folder(f);
    game::GameApp app(options_for(f, false, folder));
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
    RunFolder folder = headless_folder(f);
    game::GameApp app(options_for(f, false, folder));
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
        return 1;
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
    CLI::App cli{"Finbite: a small fish in a big sea"};
    cli.set_version_flag("--version", "finbite " FINBITE_VERSION, "Print the version and exit");
    Flags f;
    cli.add_flag("--headless", f.headless,
                 "Run without a window: a script, or the autoplay bot through one level");
    cli.add_option("--script", f.script,
                   "Scenario script to run headless (- reads standard input)");
    cli.add_option("--screenshot", f.screenshot,
                   "Render offscreen and save the last frame as a PNG file");
    cli.add_option("--frames", f.frames, "Frames to run before the screenshot (default 60)")
        ->check(CLI::PositiveNumber);
    cli.add_option("--seed", f.seed, "Seed of the random generator (default 1)");
    cli.add_option("--frame-time", f.frame_time,
                   "Real seconds per headless frame, 0.0001 to 1 (default 1/60)")
        ->check(CLI::Range(0.0001, 1.0));
    cli.add_option("--data-dir", f.data_dir,
                   "Folder for the store, the log and the settings (else FINBITE_DATA_DIR; "
                   "headless runs: else a temporary folder, removed at exit)");
    cli.add_flag("--software", f.software, "Draw the window with the software renderer");
    cli.add_option(
        "--window-size", f.window_size,
        "Window size WxH of the window, headless and screenshot runs (default 1280x720)");
    cli.add_flag("--autoplay", f.autoplay, "Open the window and let the autoplay bot play");
    cli.add_option("--pixel-ratio", f.pixel_ratio,
                   "Drawing pixels per point, as a phone's display has (default: the display's, "
                   "1 headless)")
        ->check(CLI::PositiveNumber);
    cli.add_option("--soak", f.soak_minutes,
                   "With --headless: the bot plays level after level for this many minutes of "
                   "real time, then prints the memory figures")
        ->check(CLI::Range(0.0, 100000.0));
    cli.add_flag("--no-shop", f.no_shop, "With --soak: never buy in the shop");
    cli.add_flag("--verbose", f.verbose,
                 "Show the game's diagnostic lines on the console too (they are always in the "
                 "log file)");
    cli.add_option("--fps-report", f.fps_report,
                   "Time this many seconds of play in the window, print the frame rates and exit")
        ->check(CLI::PositiveNumber);
    try {
        cli.parse(argc, argv);
        if (f.script && !f.headless) throw CLI::ValidationError("--script", "needs --headless");
        if (f.soak_minutes && !f.headless) throw CLI::ValidationError("--soak", "needs --headless");
        if (f.window_size) {
            auto size = parse_window_size(*f.window_size);
            if (!size) throw CLI::ValidationError("--window-size", "expects WxH, e.g. 1920x1080");
            fb::Screen::set_window_size(glm::vec2(*size));
        }
        if (f.pixel_ratio > 0.0f) fb::Screen::set_pixel_ratio(f.pixel_ratio);
    } catch (const CLI::CallForHelp& e) {
        return cli.exit(e);
    } catch (const CLI::CallForVersion& e) {
        return cli.exit(e);
    } catch (const CLI::ParseError& e) {
        cli.exit(e);
        return 2;
    }
    if (f.verbose) fb::Log::set_stderr_level(fb::LogLevel::diagnostic);
    try {
        if (f.screenshot) return run_screenshot(f);
        if (f.headless && f.soak_minutes) return run_soak(f);
        if (f.headless) return f.script ? run_script(f) : run_demo(f);
        return run_window(f);
    } catch (const fb::DataDirInUse& e) {
        std::cerr << "finbite: " << e.what() << "\n  data folder: " << e.dir().string()
                  << "\n  (close that game first, or give this one another --data-dir)\n";
        return kExitFolderInUse;
    } catch (const fb::DataDirError& e) {
        std::cerr << "finbite: " << e.what() << '\n';
        return 1;
    } catch (const std::exception& e) {
        std::cerr << "finbite: " << e.what() << '\n';
        return 1;
    }
}

}  // namespace

int main(int argc, char** argv) {
    // Every failure the program expects is reported where it happens; this catches the rest so
    // that nothing leaves main as an exception.
    try {
        return run(argc, argv);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "finbite: %s\n", e.what());
    } catch (...) {
        std::fprintf(stderr, "finbite: unexpected failure\n");
    }
    return 1;
}
