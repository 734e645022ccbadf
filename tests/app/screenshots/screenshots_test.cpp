// The README's screenshots, rendered from their scripts in docs/screenshots/scripts into the
// build folder at 1920 x 1080: every script runs to its end on a fresh data folder, every
// picture shows a real screen (neither blank nor one colour) and no two are alike.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <variant>
#include <vector>

#include "app/game_app.h"
#include "app/scenario/runner.h"
#include "app/scenario/script.h"
#include "app/window/window_runs.h"
#include "platform/render/screen.h"
#include "platform/sdl/sdl_renderer.h"

namespace fb {
namespace {

namespace fs = std::filesystem;

constexpr glm::ivec2 kShotSize{1920, 1080};

fs::path scripts_dir() {
    return fs::path(__FILE__).parent_path().parent_path().parent_path().parent_path() / "docs" /
           "screenshots" / "scripts";
}

fs::path out_dir() {
    const char* tmp = std::getenv("FINBITE_TEST_TMP");
    fs::path dir = fs::path(tmp ? tmp : fs::temp_directory_path().string()) / "screenshots";
    fs::create_directories(dir);
    return dir;
}

std::string read_file(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

std::uint32_t be32(const unsigned char* p) {
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) |
           p[3];
}

struct Shot {
    std::string name;
    std::vector<std::uint8_t> rgba;
};

// Runs the script on a fresh game, its screenshot going into `dir`, and returns the pixels
// of the frame it ended on, drawn again by the software renderer.
// A game on an empty data folder, seeded as the README's screenshots are, at the shots' size.
game::GameAppOptions fresh_game(const fs::path& data) {
    fs::remove_all(data);
    game::GameAppOptions options;
    options.session.data_dir = data;
    options.session.seed = 3;
    options.ads = game::headless_ad_settings();
    Screen::set_window_size(glm::vec2(kShotSize));
    return options;
}

Shot render(const std::string& name, const fs::path& dir) {
    const fs::path script = scripts_dir() / (name + ".txt");
    std::vector<scenario::Step> steps = scenario::parse_script(read_file(script));
    int screenshots = 0;
    for (scenario::Step& s : steps)
        if (auto* shot = std::get_if<scenario::Screenshot>(&s.command)) {
            shot->file = (dir / fs::path(shot->file).filename()).string();
            ++screenshots;
        }
    EXPECT_EQ(screenshots, 1) << script;

    game::GameApp app(fresh_game(dir / (name + "-data")));
    std::ostringstream out;
    scenario::Runner runner(app, out, &make_screenshot_renderer);
    EXPECT_EQ(runner.run(steps), 0) << name << ":\n" << out.str();

    auto renderer = SdlRenderer::create_offscreen(kShotSize);
    renderer->render(app.draw_list());
    return {name, renderer->read_pixels()};
}

std::uint32_t pixel(const std::vector<std::uint8_t>& rgba, std::size_t i) {
    return (std::uint32_t{rgba[i * 4]} << 16) | (std::uint32_t{rgba[i * 4 + 1]} << 8) |
           rgba[i * 4 + 2];
}

TEST(Screenshots, EachScriptRendersItsOwnScreen) {
    const std::vector<std::string> names = {"consent",      "main_menu",      "shop", "boss_level",
                                            "revive_offer", "level_complete", "bite", "death"};
    const fs::path dir = out_dir();
    const std::size_t count = static_cast<std::size_t>(kShotSize.x) * kShotSize.y;
    std::vector<Shot> shots;
    for (const std::string& name : names) {
        Shot shot = render(name, dir);
        ASSERT_EQ(shot.rgba.size(), count * 4) << name;

        // The PNG the script wrote: our signature and the full size.
        const std::string png = read_file(dir / (name + ".png"));
        ASSERT_GT(png.size(), 33u) << name;
        EXPECT_EQ(png.substr(1, 3), "PNG") << name;
        const auto* header = reinterpret_cast<const unsigned char*>(png.data()) + 16;
        EXPECT_EQ(be32(header), 1920u) << name;
        EXPECT_EQ(be32(header + 4), 1080u) << name;

        // Not blank and not (nearly) one colour: the commonest colour leaves a fifth of the
        // picture to others, and there are many colours (pictures, gradients, text).
        std::map<std::uint32_t, std::size_t> colours;
        for (std::size_t i = 0; i < count; ++i) ++colours[pixel(shot.rgba, i)];
        std::size_t commonest = 0;
        for (const auto& [colour, n] : colours) commonest = std::max(commonest, n);
        EXPECT_LT(commonest, count * 4 / 5) << name;
        EXPECT_GT(colours.size(), 200u) << name;
        shots.push_back(std::move(shot));
    }

    // No two alike: at least a tenth of the pixels differ between any two screens.
    for (std::size_t a = 0; a < shots.size(); ++a)
        for (std::size_t b = a + 1; b < shots.size(); ++b) {
            std::size_t differing = 0;
            for (std::size_t i = 0; i < count; ++i)
                differing += pixel(shots[a].rgba, i) != pixel(shots[b].rgba, i);
            EXPECT_GT(differing, count / 10) << shots[a].name << " and " << shots[b].name;
        }
}

// The main menu's frames make, a little at a time, what the first frame of play shows: the
// level's fish and power-ups, the HUD, the joystick, the boss pointer and the first tutorial
// card, so that pressing Play rasterises next to nothing.
TEST(Screenshots, TheMenuMakesWhatTheFirstFrameOfPlayShows) {
    game::GameApp app(fresh_game(out_dir() / "ahead-data"));
    std::ostringstream out;
    scenario::Runner runner(app, out);
    ASSERT_EQ(runner.run(scenario::parse_script("key isConsentYes 1\nframes 2\n"
                                                "until scene == \"Gameplay\" 2\n")),
              0)
        << out.str();
    auto renderer = SdlRenderer::create_offscreen(kShotSize);
    const PictureCacheStats& stats = renderer->picture_cache().stats();
    for (int i = 0; i < 60; ++i) {
        app.run_frames(1);
        renderer->render(app.draw_list());
    }
    const std::uint64_t before = stats.rasterised;
    const std::size_t lines = renderer->cached_text_count();
    ASSERT_EQ(runner.run(scenario::parse_script("tap Play\n")), 0) << out.str();
    renderer->render(app.draw_list());
    EXPECT_EQ(stats.rasterised, before);
    EXPECT_EQ(stats.declined, 0u);
    EXPECT_LE(renderer->cached_text_count(), lines + 1);
}

}  // namespace
}  // namespace fb
