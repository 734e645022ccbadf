// Finding and tapping buttons by what they read, in the real game: only what a player could
// press counts, icon buttons answer to their accessible names, and a modal panel hides what
// lies under it.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/buttons.h"
#include "app/game_app.h"
#include "game/state/panels_manager.h"
#include "platform/core/engine.h"
#include "platform/ui/button.h"
#include "platform/ui/ui_rect.h"
#include "support/temp_dir.h"

namespace fb {
namespace {

bool reads(game::GameApp& app, const std::string& caption) {
    const std::vector<std::string> all = visible_button_captions(app);
    return std::find(all.begin(), all.end(), caption) != all.end();
}

TEST(Buttons, OnlyWhatAPlayerCouldPressIsFoundAndTapped) {
    test::TempDir data;
    game::GameAppOptions options;
    options.session.data_dir = data.path();
    options.session.log_to_file = false;
    options.ads = game::headless_ad_settings();
    game::GameApp app(options);
    app.start();
    app.run_frames(2);

    // The consent scene: its buttons, none of the menu's.
    EXPECT_TRUE(find_visible_button(app, "Accept"));
    EXPECT_FALSE(find_visible_button(app, "Play"));
    ASSERT_TRUE(tap_button(app, "Accept"));
    for (int i = 0; i < 180 && !game::PanelsManager::Instance; ++i) app.run_frames(1);
    app.run_frames(2);
    game::PanelsManager& panels = game::PanelsManager::Instance.checked();
    ASSERT_TRUE(panels.shown(game::Panel::MainMenu));

    // The main menu: a captioned button, with its rectangle, and icon buttons by name.
    const auto play = find_visible_button(app, "Play");
    ASSERT_TRUE(play);
    ASSERT_NE(play->button, nullptr);
    EXPECT_EQ(play->caption, "Play");
    EXPECT_EQ(play->rect, play->button->object().get_component<UiRect>()->window_rect());
    for (const char* name : {"Settings", "Sound", "Shop"}) {
        EXPECT_TRUE(find_visible_button(app, name)) << name;
        EXPECT_TRUE(reads(app, name)) << name;
    }
    EXPECT_FALSE(find_visible_button(app, "No such button"));
    EXPECT_FALSE(tap_button(app, "No such button"));

    // The shop covers the menu: its Play button can no longer be pressed.
    ASSERT_TRUE(tap_button(app, "Shop"));
    app.run_frames(1);
    ASSERT_TRUE(panels.shown(game::Panel::Shop));
    EXPECT_FALSE(find_visible_button(app, "Play"));
    EXPECT_FALSE(reads(app, "Play"));
    EXPECT_TRUE(reads(app, "Back"));
    ASSERT_TRUE(tap_button(app, "Back"));
    app.run_frames(1);
    EXPECT_FALSE(panels.shown(game::Panel::Shop));
    EXPECT_TRUE(find_visible_button(app, "Play"));
}

}  // namespace
}  // namespace fb
