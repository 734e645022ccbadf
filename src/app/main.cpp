// finbite: the game. Without flags it opens a window; --headless runs it without one (a
// scenario script, or the autoplay bot through one level); --screenshot renders frames
// offscreen and saves the last one.

#include <CLI/CLI.hpp>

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
#include "platform/core/log.h"
#include "platform/render/screen.h"
#include "platform/sdl/sdl_app.h"
#include "platform/store/data_dir.h"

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
};

game::GameAppOptions options_for(const Flags& f, bool windowed) {
    game::GameAppOptions o;
    if (f.data_dir) o.session.data_dir = *f.data_dir;
    o.session.seed = f.seed;
    o.session.frame_time_s = f.frame_time;
    o.ads = windowed ? game::windowed_ad_settings() : game::headless_ad_settings();
    return o;
}

// Log lines go to standard output as they are (the runner's output is read with them).
void log_to_stdout() {
    fb::Log::set_stderr_enabled(false);
    fb::Log::add_sink([](std::string_view line) { std::cout << line << '\n'; });
}

int run_script(const Flags& f) {
    std::string text;
    if (*f.script == "-") {
        std::stringstream in;
        in << std::cin.rdbuf();
        text = in.str();
    } else {
        std::ifstream in(*f.script);
        if (!in) {
            std::cerr << "finbite: cannot read the script " << *f.script << '\n';
            return 2;
        }
        std::stringstream buffer;
        buffer << in.rdbuf();
        text = buffer.str();
    }
    std::vector<fb::scenario::Step> steps;
    try {
        steps = fb::scenario::parse_script(text);
    } catch (const fb::scenario::ScriptError& e) {
        std::cerr << "finbite: " << (*f.script == "-" ? std::string("script") : *f.script) << ", " << e.what() << '\n';
        return 2;
    }
    log_to_stdout();
    game::GameApp app(options_for(f, false));
    fb::scenario::Runner runner(app, std::cout);
    int status = runner.run(steps);
    std::cout << (status == 0 ? "scenario passed" : "scenario failed") << std::endl;
    return status;
}

// The autoplay bot through one level, printing what happens.
int run_demo(const Flags& f) {
    log_to_stdout();
    game::GameApp app(options_for(f, false));
    std::string script =
        "frames 2\n"
        "call AdsManager.AcceptConsent\n"
        "seconds 1.5\n"
        "autoplay 120\n"
        "dump\n";
    // On a later launch the consent is already settled; calling it again only stores it again.
    fb::scenario::Runner runner(app, std::cout);
    int status = runner.run(fb::scenario::parse_script(script));
    std::cout << "demo finished" << std::endl;
    return status;
}

int run_screenshot(const Flags& f) {
    fb::SdlAppOptions so;
    so.offscreen = true;
    so.audio = false;
    so.window_size = glm::ivec2(fb::Screen::kDefaultSize);
    fb::SdlApp sdl(so);
    game::GameApp app(options_for(f, false), &sdl.draw_list());
    app.start();
    sdl.request_screenshot(*f.screenshot, f.frames);
    sdl.run(app.engine(), f.frames);
    return 0;
}

int run_window(const Flags& f) {
    fb::SdlAppOptions so;
    so.software = f.software;
    std::unique_ptr<fb::SdlApp> sdl;
    try {
        sdl = std::make_unique<fb::SdlApp>(so);
    } catch (const fb::SdlError& e) {
        std::cerr << "finbite: no window can be opened here (" << e.what()
                  << "); running the headless demo instead\n";
        return run_demo(f);
    }
    game::GameApp app(options_for(f, true), &sdl->draw_list());
    app.start();
    sdl->run(app.engine());
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App cli{"Finbite: a small fish in a big sea"};
    Flags f;
    cli.add_flag("--headless", f.headless, "Run without a window: a script, or the autoplay bot through one level");
    cli.add_option("--script", f.script, "Scenario script to run headless (- reads standard input)");
    cli.add_option("--screenshot", f.screenshot, "Render offscreen and save the last frame as a PNG file");
    cli.add_option("--frames", f.frames, "Frames to run before the screenshot (default 60)")->check(CLI::PositiveNumber);
    cli.add_option("--seed", f.seed, "Seed of the random generator (default 1)");
    cli.add_option("--frame-time", f.frame_time, "Real seconds per headless frame (default 1/60)")
        ->check(CLI::PositiveNumber);
    cli.add_option("--data-dir", f.data_dir, "Folder for the store, the log and the settings (else FINBITE_DATA_DIR)");
    cli.add_flag("--software", f.software, "Draw the window with the software renderer");
    try {
        cli.parse(argc, argv);
        if (f.script && !f.headless) throw CLI::ValidationError("--script", "needs --headless");
    } catch (const CLI::CallForHelp& e) {
        return cli.exit(e);
    } catch (const CLI::ParseError& e) {
        cli.exit(e);
        return 2;
    }
    try {
        if (f.screenshot) return run_screenshot(f);
        if (f.headless) return f.script ? run_script(f) : run_demo(f);
        return run_window(f);
    } catch (const fb::DataDirError& e) {
        std::cerr << "finbite: " << e.what() << '\n';
        return 1;
    } catch (const std::exception& e) {
        std::cerr << "finbite: " << e.what() << '\n';
        return 1;
    }
}
