#pragma once
// The soak run: the autoplay bot plays level after level on the real game, headless, with
// real time compressed (frames run as fast as they can), and a player's detours in the mix:
// Next Level, Retry and Home after a death, a revive paid with a video, the shop (buying with
// coins, unlocking by a video watched to the end, choosing a fish). It watches the process's
// memory, the log and that levels go on being completed.

#include <iosfwd>

namespace game {
class GameApp;
}

namespace fb {

struct SoakOptions {
    double wall_seconds = 60.0;  // real time to play for
    bool shop = true;            // buying spends coins: off where coins must only grow
    int max_levels = -1;         // stop after this many levels (-1: no limit)
    int max_rounds = -1;         // stop after this many goes at a level (-1: no limit)
};

// Plays until the time is up (or a limit above is reached), printing one line per level and
// a closing line with the memory figures. Returns 0, or 1 when memory grew by more than 1 MiB
// from the end of the first level to the end, when the game logged a warning, an error or a
// callback failure, when no level was completed, when a run that played its whole time
// completed none in its second half, or when the bot could not get on (a video that never
// ended, a shop that did not close: the run stops there).
int run_soak(game::GameApp& app, const SoakOptions& options, std::ostream& out);

}  // namespace fb
