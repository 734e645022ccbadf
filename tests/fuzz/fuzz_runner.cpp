// Fuzz target: a scenario script run on the real game, headless. One game serves every
// input (a fresh one each time would cost more than the run); a script that asks for more
// than a few frames of play, or for a screenshot (a file anywhere), is only parsed. Whatever
// the script does, the run ends with 0 or 1 and the game stays usable for the next one.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>

#include "app/game_app.h"
#include "app/scenario/runner.h"
#include "app/scenario/script.h"
#include "fuzz_support.h"
#include "platform/core/log.h"

namespace {

using namespace fb::scenario;

// Whether the script is cheap enough to run: at most a handful of frames in all.
bool cheap(const std::vector<Step>& steps) {
    constexpr double kMaxSeconds = 0.05;  // three frames
    int frames = 0;
    for (const Step& s : steps) {
        const Command& c = s.command;
        if (auto* f = std::get_if<Frames>(&c)) frames += f->count;
        if (auto* sec = std::get_if<Seconds>(&c); sec && sec->seconds > kMaxSeconds) return false;
        if (auto* a = std::get_if<Autoplay>(&c); a && a->seconds > kMaxSeconds) return false;
        if (auto* u = std::get_if<Until>(&c); u && u->seconds > kMaxSeconds) return false;
        if (auto* d = std::get_if<AdsDuration>(&c); d && d->seconds > 1.0) return false;
        if (std::get_if<Screenshot>(&c)) return false;
        if (frames > 3) return false;
    }
    return steps.size() <= 32;
}

game::GameApp& app() {
    // Never destroyed: it outlives every input, and tearing it down at exit would race the
    // other statics' destructors.
    static game::GameApp* instance = [] {
        ::setenv("SDL_VIDEODRIVER", "dummy", 1);
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);
        fuzz::quiet_console();
        game::GameAppOptions o;
        o.session.data_dir = fuzz::scratch_path("runner");
        o.session.log_to_file = false;
        o.ads = game::headless_ad_settings();
        auto* a = new game::GameApp(o);
        a->start();
        return a;
    }();
    return *instance;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<Step> steps;
    try {
        steps = parse_script(std::string(reinterpret_cast<const char*>(data), size));
    } catch (const ScriptError&) {
        return 0;
    }
    if (!cheap(steps)) return 0;
    std::ostringstream out;
    Runner runner(app(), out);
    const int status = runner.run(steps);
    if (status != 0 && status != 1) __builtin_trap();
    return 0;
}
