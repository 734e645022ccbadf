// finbite: the game's entry point. The windowed game comes with the SDL backend; until then
// the binary runs the engine headless for tools and checks.

#include <CLI/CLI.hpp>

#include <cstdio>
#include <exception>
#include <optional>
#include <string>

#include "platform/core/log.h"
#include "platform/headless/headless_session.h"
#include "platform/store/data_dir.h"

int main(int argc, char** argv) {
    CLI::App app{"Finbite: a small fish in a big sea"};
    bool headless = false;
    int frames = 60;
    std::uint64_t seed = 1;
    double frame_time = 1.0 / 60.0;
    std::optional<std::string> data_dir;
    app.add_flag("--headless", headless, "Run without a window");
    app.add_option("--frames", frames, "Frames to run headless")->check(CLI::PositiveNumber);
    app.add_option("--seed", seed, "Seed of the random generator");
    app.add_option("--frame-time", frame_time, "Real seconds per headless frame")
        ->check(CLI::PositiveNumber);
    app.add_option("--data-dir", data_dir, "Folder for the store and the log (else FINBITE_DATA_DIR)");
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        return app.exit(e);
    } catch (const CLI::ParseError& e) {
        app.exit(e);
        return 2;
    }
    if (!headless) {
        std::fprintf(stderr, "finbite: the window is not part of this build yet; use --headless\n");
        return 2;
    }
    try {
        fb::HeadlessOptions options;
        if (data_dir) options.data_dir = *data_dir;
        options.seed = seed;
        options.frame_time_s = frame_time;
        fb::HeadlessSession session(options);
        session.run_frames(frames);
        std::printf("finbite: ran %d frames headless (data in %s)\n", frames,
                    session.data_dir().string().c_str());
    } catch (const fb::DataDirError& e) {
        std::fprintf(stderr, "finbite: %s\n", e.what());
        return 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "finbite: %s\n", e.what());
        return 1;
    }
    return 0;
}
