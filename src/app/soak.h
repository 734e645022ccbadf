#pragma once
// The soak run: the autoplay bot plays level after level on the real game, headless, with
// real time compressed (frames run as fast as they can), and a player's detours in the mix:
// Next Level, Retry and Home after a death, a revive paid with a video, the shop (buying and
// choosing a fish). It watches the process's memory and the log.

#include <iosfwd>

namespace game {
class GameApp;
}

namespace fb {

struct SoakOptions {
    double wall_seconds = 60.0;  // real time to play for
    bool shop = true;            // buying spends coins: off where coins must only grow
    int max_levels = -1;         // stop after this many levels (-1: no limit)
};

// Plays until the time is up, printing one line per level and a closing line with the
// memory figures. Returns 0, or 1 when memory grew by more than 1 MiB from the end of the
// first level to the end, or when the game logged a warning, an error or a callback failure.
int run_soak(game::GameApp& app, const SoakOptions& options, std::ostream& out);

}  // namespace fb
