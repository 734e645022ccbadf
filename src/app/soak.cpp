#include "app/soak.h"

#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

#include "app/autoplay.h"
#include "app/buttons.h"
#include "app/game_app.h"
#include "app/scenario/runner.h"
#include "app/scenario/script.h"
#include "app/stop_request.h"
#include "game/state/game_manager.h"
#include "game/state/keys.h"
#include "game/state/panels_manager.h"
#include "platform/ads/ad_service.h"
#include "platform/core/log.h"

namespace fb {
namespace {

// Resident memory of this process in bytes (from /proc/self/statm).
long resident_bytes() {
    std::ifstream in("/proc/self/statm");
    long pages = 0, resident = 0;
    in >> pages >> resident;
    // The second field of statm counts pages, so 2560 pages of 4096 bytes give 10 MiB. If the file
    // cannot be read, the result is 0.
    return resident * ::sysconf(_SC_PAGESIZE);
}

std::string mib(long bytes) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f MiB", static_cast<double>(bytes) / (1024.0 * 1024.0));
    return text;
}

constexpr long kAllowedGrowth = 1024L * 1024;

bool shop_shown() {
    auto* pm = game::PanelsManager::Instance.get();
    return pm && pm->shown(game::Panel::Shop);
}

// A video the player watches to the end: the card counts its passes (each the headless frame
// time of real time) and closes itself once it has played (the soak run's cards do, as every
// headless run's). False when it is still up after far more passes than the video lasts.
bool watch_to_the_end(game::GameApp& app) {
    fb::AdService& ads = app.ads();
    const double frame_s = app.engine().headless_frame_time();
    const long passes = std::lround((ads.settings().duration_s + 1.0) / frame_s) * 2 + 10;
    for (long i = 0; i < passes && ads.card(); ++i) app.run_frames(1);
    return !ads.card();
}

}  // namespace

int run_soak(game::GameApp& app, const SoakOptions& options, std::ostream& out) {
    // Every line the player would be told about, and every callback the engine's guard
    // caught, is a failure of the run.
    std::vector<std::string> problems;
    std::string stuck;  // where the run could not go on, as a player would have
    const std::size_t watch = Log::add_sink(
        [&](std::string_view line) {
            if (line.rfind("error: ", 0) == 0) problems.emplace_back(line);
        },
        LogLevel::diagnostic);
    const std::size_t loud = Log::add_sink(
        [&](std::string_view line) { problems.emplace_back(line); }, LogLevel::warning);

    // The runner's own lines are dropped: a tap that finds nothing is a normal answer here
    // (Play when play resumed by itself), and kept they would grow with every round.
    std::ostream discard(nullptr);
    scenario::Runner runner(app, discard);
    auto run = [&](const std::string& script) {
        return runner.run(scenario::parse_script(script)) == 0;
    };
    run("ads rewarded on\nads interstitial on\nads duration 0.5\nads autoclose on\nframes 2\n");
    // A first launch answers the consent card; a returning player's game is already in play.
    if (consent_card_up()) run("call AdsManager.AcceptConsent\nseconds 1.5\n");

    const auto start = std::chrono::steady_clock::now();
    auto elapsed = [&] {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    };
    long first_level_rss = -1, peak = resident_bytes();
    int levels = 0, deaths = 0, revives = 0, shop_visits = 0, bought = 0, by_video = 0;
    double last_level_at = -1.0;
    // The shop from the main menu: a look at a fish, a buy (with coins, or the fish's video
    // watched to the end), the fish chosen when it is the player's, and the shop closed again.
    // False when the menu is not up (play resumed after Next Level or Retry).
    auto visit_shop = [&](int fish) {
        if (!run("tap \"Shop\"\n")) return false;
        ++shop_visits;
        const std::string look =
            "call GameManager.Button_Image_Changer " + std::to_string(fish) + "\n";
        const std::string unlock_key = game::keys::Unlock(fish);
        const bool had_it = app.store().get(unlock_key) == 1;
        run(look + "call FishShop.BuyFish\n");
        if (app.ads().card()) {
            if (!watch_to_the_end(app))
                stuck = "the video of fish " + std::to_string(fish) + " in the shop did not end";
            if (!had_it && app.store().get(unlock_key) == 1) ++by_video;
        } else if (!had_it && app.store().get(unlock_key) == 1) {
            ++bought;
        }
        run(look + "frames 1\ntap \"Back\"\nframes 1\n");
        if (stuck.empty() && shop_shown())
            stuck = "the shop did not close after a look at fish " + std::to_string(fish);
        return true;
    };
    int shop_fish = 0;    // the fish of a visit that is due, 0 when none is
    bool by_time = true;  // the run ends when its time is up, not at a limit of the options
    for (int round = 0; elapsed() < options.wall_seconds; ++round) {
        if (stop_requested()) {
            by_time = false;
            out << "soak: interrupted by " << stop_signal_name() << " at "
                << static_cast<int>(elapsed()) << " s" << std::endl;
            break;
        }
        if ((options.max_levels >= 0 && levels >= options.max_levels) ||
            (options.max_rounds >= 0 && round >= options.max_rounds)) {
            by_time = false;
            break;
        }
        // Every seventh round the shop first, at the first main menu from then on (the
        // first at the start), then Play. The fish in turn: a video's first (4), then prices.
        if (options.shop && round % 7 == 0 && shop_fish == 0) shop_fish = 1 + (round / 7 + 3) % 5;
        if (shop_fish != 0 && visit_shop(shop_fish)) {
            shop_fish = 0;
            if (!stuck.empty()) break;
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
            last_level_at = elapsed();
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
        << shop_visits << " shop visits (" << bought << " fish bought, " << by_video
        << " unlocked by video), " << app.engine().clock().frame_count() << " frames, "
        << game::GameManager::Coins << " coins, " << problems.size()
        << " warnings or errors logged in " << static_cast<int>(elapsed())
        << " s; resident after the first level " << mib(first_level_rss < 0 ? 0 : first_level_rss)
        << ", peak " << mib(peak) << ", final " << mib(final_rss) << std::endl;
    int status = 0;
    if (first_level_rss >= 0 && final_rss - first_level_rss > kAllowedGrowth) {
        out << "soak: FAIL memory grew by " << mib(final_rss - first_level_rss)
            << " after the first level (at most 1 MiB)" << std::endl;
        status = 1;
    }
    if (stop_requested()) {
        status = 1;  // cut short: nothing more to judge
    } else if (!stuck.empty()) {
        out << "soak: FAIL stuck: " << stuck << std::endl;
        status = 1;
    } else if (levels == 0) {
        out << "soak: FAIL no level was completed" << std::endl;
        status = 1;
    } else if (by_time && last_level_at < options.wall_seconds / 2) {
        // Levels take the bot seconds: a run that stopped completing them is stuck somewhere
        // (a panel it does not get out of), whatever it did before.
        out << "soak: FAIL no level was completed in the second half of the run (the last at "
            << static_cast<int>(last_level_at) << " s of " << static_cast<int>(options.wall_seconds)
            << " s)" << std::endl;
        status = 1;
    }
    for (const std::string& p : problems) out << "soak: FAIL logged: " << p << std::endl;
    if (!problems.empty()) status = 1;
    return status;
}

}  // namespace fb
