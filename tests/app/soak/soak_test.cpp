// The soak run on the real game, cut to one level.

#include "app/soak.h"

#include <gtest/gtest.h>

#include <sstream>

#include "app/game_app.h"
#include "support/temp_dir.h"

namespace fb {
namespace {

// A returning player's folder has the consent answer stored: the game goes straight from the
// consent scene to play, and the soak run must not answer a card that is not there.
TEST(Soak, PlaysForNewAndReturningPlayersWithoutAFailure) {
    test::TempDir dir;
    for (const char* player : {"new", "returning"}) {
        SCOPED_TRACE(player);
        game::GameAppOptions options;
        options.session.data_dir = dir.path();
        options.ads = game::headless_ad_settings();
        game::GameApp app(options);
        EXPECT_EQ(app.store().has("isConsentYes"), std::string(player) == "returning");
        SoakOptions soak;
        soak.wall_seconds = 600.0;
        soak.max_levels = 1;
        soak.shop = false;
        std::ostringstream out;
        EXPECT_EQ(run_soak(app, soak, out), 0) << out.str();
        EXPECT_NE(out.str().find("soak: 1 levels"), std::string::npos) << out.str();
    }
}

// The shop's detour: the first visit, at the first main menu, looks at fish 4, which is
// unlocked by a video. The run waits for the video to play out, closes the shop with its Back
// button and plays on; a shop left open stops the run with a FAIL line instead of playing on
// in it. Memory is not judged here: under AddressSanitizer freed memory is held back.
TEST(Soak, WatchesTheShopsVideoToTheEndAndPlaysOn) {
    test::TempDir dir;
    game::GameAppOptions options;
    options.session.data_dir = dir.path();
    options.ads = game::headless_ad_settings();
    game::GameApp app(options);
    SoakOptions soak;
    soak.wall_seconds = 1e6;  // bounded by levels and rounds, never by the clock
    soak.max_levels = 2;
    soak.max_rounds = 10;
    std::ostringstream out;
    run_soak(app, soak, out);
    EXPECT_NE(out.str().find("soak: 2 levels"), std::string::npos) << out.str();
    EXPECT_NE(out.str().find("(0 fish bought, 1 unlocked by video)"), std::string::npos)
        << out.str();
    EXPECT_NE(out.str().find(" 0 warnings or errors logged"), std::string::npos) << out.str();
    EXPECT_EQ(out.str().find("FAIL stuck"), std::string::npos) << out.str();
    EXPECT_EQ(app.store().get("Unlock4"), 1);
    EXPECT_EQ(app.store().get("PlayerFishIndex"), 4);  // and the player swims as it
}

}  // namespace
}  // namespace fb
