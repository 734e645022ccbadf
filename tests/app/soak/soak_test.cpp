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

}  // namespace
}  // namespace fb
