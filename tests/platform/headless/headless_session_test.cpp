// A headless session: data folder, store and log file, fixed frame time.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "platform/core/log.h"
#include "platform/headless/headless_session.h"
#include "support/temp_dir.h"

namespace fb {
namespace {

TEST(HeadlessSession, KeepsStoreAndLogInItsDataFolderAcrossSessions) {
    test::TempDir dir;
    HeadlessOptions options;
    options.data_dir = dir.path() / "data";
    options.frame_time_s = 0.05;
    {
        HeadlessSession s(options);
        s.store().set("Coins", 290);
        // Written at the end of the pass: the file has it once one has run.
        EXPECT_FALSE(Store::open(dir.path() / "data" / "store.db")->has("Coins"));
        s.run_frames(1);
        EXPECT_EQ(Store::open(dir.path() / "data" / "store.db")->get("Coins"), 290);
        s.run_frames(19);
        EXPECT_NEAR(s.engine().clock().time(), 1.0, 1e-9);
        // The session holds its folder: a second one on it is refused.
        EXPECT_THROW(HeadlessSession{options}, DataDirInUse);
        Log::line("hello from the first session");
    }
    HeadlessSession again(options);
    EXPECT_EQ(again.store().get("Coins"), 290);
    std::ifstream log_file(dir.path() / "data" / "finbite.log");
    std::stringstream text;
    text << log_file.rdbuf();
    EXPECT_NE(text.str().find("hello from the first session\n"), std::string::npos);
}

TEST(HeadlessSession, RejectsAFrameTimeThatIsNotPositive) {
    test::TempDir dir;
    HeadlessOptions options;
    options.data_dir = dir.path();
    // NaN compares false with everything, so a plain "<= 0" test would let it through.
    for (double bad : {0.0, -1.0, std::nan("")}) {
        options.frame_time_s = bad;
        EXPECT_THROW(HeadlessSession{options}, std::invalid_argument);
    }
}

}  // namespace
}  // namespace fb
