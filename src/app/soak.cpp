#include "app/soak.h"

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "app/autoplay.h"
#include "app/game_app.h"
#include "app/scenario/runner.h"
#include "app/scenario/script.h"
#include "game/state/game_manager.h"
#include "platform/core/log.h"

namespace fb {
namespace {

// Resident memory of this process in bytes (from /proc/self/statm).
long resident_bytes() {
    std::ifstream in("/proc/self/statm");
    long pages = 0, resident = 0;
    in >> pages >> resident;
    return resident * ::sysconf(_SC_PAGESIZE);
}

std::string mib(long bytes) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f MiB", static_cast<double>(bytes) / (1024.0 * 1024.0));
    return text;
}

constexpr long kAllowedGrowth = 1024L * 1024;

}  // namespace

int run_soak(game::GameApp& app, const SoakOptions& options, std::ostream& out) {
    // Every line the player would be told about, and every callback the engine's guard
    // caught, is a failure of the run.
    std::vector<std::string> problems;
    const std::size_t watch = Log::add_sink(
        [&](std::string_view line) {
            if (line.rfind("error: ", 0) == 0) problems.emplace_back(line);
        },
        LogLevel::diagnostic);
    const std::size_t loud = Log::add_sink(
        [&](std::string_view line) { problems.emplace_back(line); }, LogLevel::warning);

    std::ostringstream quiet;  // the runner's own lines; failures are reported from here
    scenario::Runner runner(app, quiet);
    auto run = [&](const std::string& script) {
        return runner.run(scenario::parse_script(script)) == 0;
    };
    run("ads rewarded on\nads interstitial on\nads duration 0.5\nframes 2\n");
    // A first launch answers the consent card; a returning player's game is already in play.
    if (consent_card_up()) run("call AdsManager.AcceptConsent\nseconds 1.5\n");

    const auto start = std::chrono::steady_clock::now();
    auto elapsed = [&] {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    };
    long first_level_rss = -1, peak = resident_bytes();
    int levels = 0, deaths = 0, revives = 0, shop_visits = 0;
    for (int round = 0; elapsed() < options.wall_seconds &&
                        (options.max_levels < 0 || levels < options.max_levels);
         ++round) {
        // From the main menu: now and then the shop first, then Play.
        if (options.shop && round % 7 == 3) {
            ++shop_visits;
            const int fish = 1 + round % 5;
            run("tap \"Shop\"\ncall GameManager.Button_Image_Changer " + std::to_string(fish) +
                "\ncall FishShop.BuyFish\ncall GameManager.Button_Image_Changer " +
                std::to_string(fish) + "\nframes 1\ntap \"Close\"\nframes 1\n");
        }
        run("tap \"Play\"\n");  // fails harmlessly when play resumed by itself
        bool complete = false, died = false;
        if (round % 5 == 2) {
            // A player who swims on without eating until the stamina runs out.
            died = run("joystick 0 1\nframes 10\nrelease\nuntil panels contains 7 120\n");
        } else {
            run("autoplay 180\n");
            complete = runner.last_autoplay().level_complete;
            died = runner.last_autoplay().died;
        }
        if (complete) {
            ++levels;
            // The rating prompt's Later button comes 5 s after it; Next Level is under it.
            if (!run("tap \"Next Level\"\n"))
                run("seconds 5.5\ntap \"Later\"\ntap \"Next Level\"\n");
            run("seconds 1\n");  // the interstitial plays out
            const long rss = resident_bytes();
            if (first_level_rss < 0) first_level_rss = rss;
            if (rss > peak) peak = rss;
            out << "soak: level " << levels << " done at " << static_cast<int>(elapsed())
                << " s, resident " << mib(rss) << std::endl;
        } else if (died) {
            ++deaths;
            if (deaths % 3 == 0) {
                ++revives;
                run("tap \"Revive\"\nseconds 1\n");
            } else {
                run("until panels contains 8 12\n");
                run(deaths % 3 == 1 ? "tap \"Retry\"\nframes 2\n" : "tap \"Home\"\nframes 2\n");
            }
        } else {
            run("tap \"Home\"\nframes 2\n");
        }
    }
    Log::remove_sink(watch);
    Log::remove_sink(loud);

    const long final_rss = resident_bytes();
    if (final_rss > peak) peak = final_rss;
    out << "soak: " << levels << " levels, " << deaths << " deaths (" << revives << " revived), "
        << shop_visits << " shop visits in " << static_cast<int>(elapsed())
        << " s; resident after the first level " << mib(first_level_rss < 0 ? 0 : first_level_rss)
        << ", peak " << mib(peak) << ", final " << mib(final_rss) << std::endl;
    int status = 0;
    if (first_level_rss >= 0 && final_rss - first_level_rss > kAllowedGrowth) {
        out << "soak: FAIL memory grew by " << mib(final_rss - first_level_rss)
            << " after the first level (at most 1 MiB)" << std::endl;
        status = 1;
    }
    if (levels == 0) {
        out << "soak: FAIL no level was completed" << std::endl;
        status = 1;
    }
    for (const std::string& p : problems) out << "soak: FAIL logged: " << p << std::endl;
    if (!problems.empty()) status = 1;
    return status;
}

}  // namespace fb
