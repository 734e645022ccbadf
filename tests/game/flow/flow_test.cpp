// The flow of a level: start routing, Play, level completion with its reward and rating
// prompt, the reloads of Retry, Home and Next Level, the sound button.

#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <cstdint>
#include <limits>

#include "flow_fixture.h"
#include "game/art/art.h"
#include "game/meta/ads_manager.h"
#include "game/player/virtual_joystick.h"
#include "platform/ads/ad_service.h"
#include "platform/audio/audio.h"
#include "platform/audio/audio_source.h"
#include "platform/input/input.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_rect.h"

namespace game::test {
namespace {

using Flow = FlowTest;

TEST_F(Flow, StartRoutingShowsTheMenuOrResumesPlay) {
    for (const bool playing : {false, true}) {
        SCOPED_TRACE(playing);
        GameManager::isPlaying = playing;
        start(1);
        EXPECT_EQ(panel(Panel::MainMenu).active_self(), !playing);
        EXPECT_EQ(panel(Panel::InGame).active_self(), playing);
        EXPECT_EQ(gm().Joystick->object().active_self(), playing);
        EXPECT_EQ(gm().TargetIndicator->active_self(), playing);
        EXPECT_EQ(controller().Stopped, !playing);
        EXPECT_EQ(first_child_collider_enabled(), playing);
        // Resumed play is not Play: no tutorial card, `played` stays false.
        EXPECT_FALSE(gm().played);
        EXPECT_FALSE(gm().Tutorials[0]->active_self());
        // Start routing hides nothing: the other panels keep the scene's flags.
        for (Panel p : {Panel::LevelComplete, Panel::Shop, Panel::RateUs, Panel::Privacy,
                        Panel::Revive, Panel::GameOver})
            EXPECT_FALSE(panel(p).active_self()) << panel_index(p);
    }
}

TEST_F(Flow, ConsentSceneLeadsIntoTheMainMenu) {
    launch();
    EXPECT_EQ(engine().active_scene_name(), kGameplaySceneName);
    EXPECT_EQ(engine().active_scene_index(), 1);
    EXPECT_TRUE(panel(Panel::MainMenu).active_self());
    EXPECT_FALSE(panel(Panel::InGame).active_self());
}

TEST_F(Flow, PlayButtonSwitchesToTheGameAndReleasesTheFish) {
    for (const int tutorial : {0, 1}) {
        SCOPED_TRACE(tutorial);
        start(0, tutorial == 0);
        press(panel(Panel::MainMenu), "Play");
        EXPECT_FALSE(panel(Panel::MainMenu).active_self());
        EXPECT_TRUE(panel(Panel::InGame).active_self());
        EXPECT_EQ(gm().Tutorials[0]->active_self(), tutorial == 0);
        EXPECT_FALSE(controller().Stopped);
        EXPECT_TRUE(gm().played);
        EXPECT_TRUE(GameManager::isPlaying);
        EXPECT_TRUE(gm().Joystick->object().active_in_hierarchy());
        EXPECT_TRUE(gm().TargetIndicator->active_self());
        EXPECT_TRUE(first_child_collider_enabled());
        GameManager::isPlaying = false;
    }
}

TEST_F(Flow, NothingPlaysBehindTheMainMenu) {
    start(3);
    // The fish, the boss, the power-ups and bacteria all sit in the hidden in-game screen.
    EXPECT_FALSE(pooler().ObjectiveFish_List[0]->active_in_hierarchy());
    EXPECT_FALSE(gm().BossFishesContainer->child_ref(0).active_in_hierarchy());
    EXPECT_FALSE(gm().PowerUpsList[0]->active_in_hierarchy());
    EXPECT_FALSE(gm().Bacteria_List[0]->active_in_hierarchy());
    // The player fish waits, active and stopped, outside it.
    EXPECT_TRUE(player().active_in_hierarchy());
    const glm::vec3 fish_at = pooler().ObjectiveFish_List[0]->position();
    seconds(1.0);
    EXPECT_EQ(pooler().ObjectiveFish_List[0]->position(), fish_at);
    EXPECT_EQ(player().position(), glm::vec3(0.0f));
}

TEST_F(Flow, LevelCompletePaysOnceAndAsksForARatingAfterLevelsZeroThreeAndSix) {
    struct Case {
        int level;
        int rated;
        bool prompt;
    };
    for (const Case c :
         {Case{0, 0, true}, Case{0, 1, false}, Case{1, 0, false}, Case{2, 0, false},
          Case{3, 0, true}, Case{4, 0, false}, Case{6, 0, true}, Case{6, 1, false}}) {
        SCOPED_TRACE(c.level * 10 + c.rated);
        store->set(keys::Coins, 40);
        store->set(keys::Rated, c.rated);
        start(c.level);
        press(panel(Panel::MainMenu), "Play");
        log.clear();
        gm().LevelComplete();
        EXPECT_FALSE(player().active_self());
        EXPECT_TRUE(panel(Panel::LevelComplete).active_self());
        EXPECT_EQ(log.count("Level Completed"), 1u);
        EXPECT_EQ(GameManager::Coins, 290);
        EXPECT_EQ(gm().CoinsText->text(), "290");
        EXPECT_EQ(store->get(keys::Coins), 290);
        // The level advance waits for Next Level.
        EXPECT_EQ(store->get(keys::LevelNumber), c.level);
        EXPECT_EQ(panel(Panel::RateUs).active_self(), c.prompt);
        EXPECT_EQ(panels().is_invoking("LaterBtn"), c.prompt);
        GameManager::isPlaying = false;
    }
}

// Stored numbers at the ends of the range: the payout and the level advance stop at the top
// instead of wrapping round, and a stored negative level plays and counts as level 0.
TEST_F(Flow, StoredNumbersAtTheEdgesSaturateAndANegativeLevelCountsAsZero) {
    constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
    constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
    struct Case {
        std::int32_t coins, level;
        std::int32_t coins_after, level_after;
        bool prompt;
    };
    for (const Case c : {Case{kMax - 100, kMax, kMax, kMax, false},
                         Case{kMin, -7, kMin + 250, 1, true}, Case{5, -1, 255, 1, true}}) {
        SCOPED_TRACE(std::to_string(c.coins) + " coins, level " + std::to_string(c.level));
        store->set(keys::Coins, c.coins);
        store->set(keys::Rated, 0);
        store->set(keys::LevelNumber, c.level);
        store->set(keys::Tutorial, 1);
        launch();  // Next Level needs the consent scene's AdsManager
        press(panel(Panel::MainMenu), "Play");
        gm().LevelComplete();
        EXPECT_EQ(store->get(keys::Coins), c.coins_after);
        EXPECT_EQ(panel(Panel::RateUs).active_self(), c.prompt);
        gm().NextLevel();
        EXPECT_EQ(store->get(keys::LevelNumber), c.level_after);
        frames(2);
        GameManager::isPlaying = false;
    }
}

TEST_F(Flow, ReachingTheObjectiveCompletesTheLevelOnce) {
    store->set(keys::Coins, 0);
    start(1);
    press(panel(Panel::MainMenu), "Play");
    // The objective met; on a level without a boss the next thing the fish touches ends it.
    GameManager::Eaten_ObjectiveFishCount = GameManager::ObjectiveFishCount;
    fb::SceneObject& stamina_up = gm().PowerUpsList[1].checked();
    stamina_up.set_position(player().position());
    seconds(1.0);
    EXPECT_EQ(log.count("Level Completed"), 1u);
    EXPECT_EQ(GameManager::Coins, 250);
    EXPECT_TRUE(panel(Panel::LevelComplete).active_self());
    EXPECT_FALSE(panel(Panel::RateUs).active_self());
    seconds(2.0);
    EXPECT_EQ(GameManager::Coins, 250);
    EXPECT_EQ(store->get(keys::Coins), 250);
}

TEST_F(Flow, LaterButtonAppearsFiveSecondsOfGameTimeAfterThePrompt) {
    for (const bool paused : {false, true}) {
        SCOPED_TRACE(paused);
        store->set(keys::Rated, 0);
        start(0);
        gm().LevelComplete();
        fb::SceneObject& later = panels().RateUsLater_Button.checked();
        EXPECT_FALSE(later.active_self());
        if (paused) {
            // An advertisement holds time for two seconds: the button comes that much later.
            seconds(1.0);
            engine().clock().set_time_scale(0.0f);
            seconds(2.0);
            engine().clock().set_time_scale(1.0f);
            seconds(3.9);
            EXPECT_FALSE(later.active_self());
            seconds(0.2);
        } else {
            seconds(4.9);
            EXPECT_FALSE(later.active_self());
            seconds(0.2);
        }
        EXPECT_TRUE(later.active_self());
        // Later hides the prompt and leaves the level-complete panel.
        press(panel(Panel::RateUs), "Later");
        EXPECT_FALSE(panel(Panel::RateUs).active_self());
        EXPECT_TRUE(panel(Panel::LevelComplete).active_self());
    }
}

TEST_F(Flow, RetryKeepsTheLevelAndGoesStraightBackIntoPlay) {
    start(2, /*tutorial=*/true);
    press(panel(Panel::MainMenu), "Play");
    GameManager::GameOver = true;
    const auto loads = engine().scene_load_count();
    // A handle, not an address: the new instance may well reuse the old one's memory.
    const fb::Handle<GameManager> before = GameManager::Instance;
    gm().Retry();
    frames(2);
    EXPECT_EQ(engine().scene_load_count(), loads + 1);
    EXPECT_TRUE(before == nullptr);  // the old instance went with the old scene
    EXPECT_TRUE(GameManager::Instance);
    EXPECT_EQ(gm().LevelNumber, 2);
    EXPECT_FALSE(GameManager::GameOver);
    EXPECT_TRUE(GameManager::isPlaying);
    EXPECT_TRUE(panel(Panel::InGame).active_self());
    EXPECT_FALSE(panel(Panel::MainMenu).active_self());
    EXPECT_FALSE(controller().Stopped);
    EXPECT_TRUE(first_child_collider_enabled());
    // No tutorial card: Play did not run in this load.
    EXPECT_FALSE(gm().played);
    EXPECT_FALSE(gm().Tutorials[0]->active_self());
}

TEST_F(Flow, HomeKeepsTheLevelAndReturnsToTheMainMenu) {
    start(2);
    press(panel(Panel::MainMenu), "Play");
    GameManager::GameOver = true;
    gm().Home();
    frames(2);
    EXPECT_EQ(gm().LevelNumber, 2);
    EXPECT_FALSE(GameManager::isPlaying);
    EXPECT_FALSE(GameManager::GameOver);
    EXPECT_TRUE(panel(Panel::MainMenu).active_self());
    EXPECT_FALSE(panel(Panel::InGame).active_self());
    EXPECT_TRUE(controller().Stopped);
    EXPECT_FALSE(gm().Joystick->object().active_self());
}

TEST_F(Flow, NextLevelStoresTheLevelShowsAnInterstitialAndReloadsIntoPlay) {
    fb::AdSettings quick;  // an interstitial is ready; its close button after half a second
    quick.duration_s = 0.5;
    fb::AdService ads{quick};
    engine().add_system(&ads);
    AdsManager::service = &ads;
    launch();  // a new player: level 0, through the consent scene
    press(panel(Panel::MainMenu), "Play");
    gm().LevelComplete();
    press(panel(Panel::LevelComplete), "Next Level");
    EXPECT_EQ(store->get(keys::LevelNumber), 1);
    EXPECT_FALSE(panel(Panel::LevelComplete).active_self());
    EXPECT_TRUE(ads.card().has_value());
    EXPECT_EQ(engine().clock().time_scale(), 0.0f);

    frames(2);
    // The next level is built at once behind the advertisement, straight into play.
    EXPECT_EQ(gm().LevelNumber, 1);
    EXPECT_TRUE(panel(Panel::InGame).active_self());
    EXPECT_FALSE(panel(Panel::MainMenu).active_self());
    EXPECT_FALSE(controller().Stopped);
    EXPECT_EQ(pooler().InGameFishes.count(), 100);
    // Nothing that counts game time runs until the advertisement closes.
    const glm::vec3 fish_at = pooler().ObjectiveFish_List[0]->position();
    seconds(1.0);
    EXPECT_EQ(pooler().ObjectiveFish_List[0]->position(), fish_at);
    EXPECT_EQ(engine().clock().time_scale(), 0.0f);
    ads.close();
    frames(2);
    EXPECT_EQ(engine().clock().time_scale(), 1.0f);

    AdsManager::service = nullptr;
    engine().remove_system(&ads);
}

TEST_F(Flow, NextLevelWithoutAnInterstitialStillMovesOn) {
    launch();  // no ad service: nothing is ever loaded
    gm().LevelComplete();
    gm().NextLevel();
    frames(2);
    EXPECT_EQ(gm().LevelNumber, 1);
    EXPECT_EQ(engine().clock().time_scale(), 1.0f);
}

TEST_F(Flow, SoundButtonTogglesTheMusicAndTheListenerVolumeOutlivesAReload) {
    start(1);
    auto& sound = *gm().VolumeButton;
    auto& image = *sound.get_component<fb::Image>();
    const auto expect = [&](bool muted, float volume, std::string_view picture) {
        EXPECT_EQ(gm().BgSound->mute(), muted);
        EXPECT_EQ(fb::Audio::listener_volume(), volume);
        EXPECT_EQ(image.picture()->name(), picture);
        EXPECT_EQ(sound.get_component<fb::UiRect>()->size_delta(), image.picture()->native_size());
    };
    ASSERT_EQ(image.picture()->name(), art::kSoundOn);
    press(panel(Panel::MainMenu), "Sound");
    expect(true, 0.0f, art::kSoundOff);
    press(panel(Panel::MainMenu), "Sound");
    expect(false, 1.0f, art::kSoundOn);

    // Muted, then reloaded: the music and the button come back from the scene data, the
    // listener volume stays at 0, so the game stays silent.
    press(panel(Panel::MainMenu), "Sound");
    gm().Home();
    frames(2);
    auto& image2 = *gm().VolumeButton->get_component<fb::Image>();
    EXPECT_FALSE(gm().BgSound->mute());
    EXPECT_EQ(image2.picture()->name(), art::kSoundOn);
    EXPECT_EQ(fb::Audio::listener_volume(), 0.0f);
    press(panel(Panel::MainMenu), "Sound");
    EXPECT_EQ(fb::Audio::listener_volume(), 0.0f);
    EXPECT_EQ(image2.picture()->name(), art::kSoundOff);
    press(panel(Panel::MainMenu), "Sound");
    EXPECT_EQ(fb::Audio::listener_volume(), 1.0f);
    EXPECT_EQ(image2.picture()->name(), art::kSoundOn);
}

TEST_F(Flow, NoThanksIsShownAndHiddenTogetherWithItsText) {
    start(1);
    ASSERT_FALSE(gm().NoThanksButton->active_self());
    gm().EnableNoThanks();
    EXPECT_TRUE(gm().NoThanksButton->active_self());
    EXPECT_TRUE(gm().NoThanksText->active_self());
    gm().DisableNoThanks();
    EXPECT_FALSE(gm().NoThanksButton->active_self());
    EXPECT_FALSE(gm().NoThanksText->active_self());
}

TEST_F(Flow, ExitEndsTheApplication) {
    start(1);
    EXPECT_FALSE(engine().quit_requested());
    gm().Exit();
    EXPECT_TRUE(engine().quit_requested());
}

TEST_F(Flow, HalfAMinuteOfPlayOnABossLevelRunsWithoutAFault) {
    // Every part of the scene at work: steering, wandering, fleeing, the chase, eating,
    // pickups, respawns, deaths and the countdown. No callback may fail on scene data.
    start(3);
    press(panel(Panel::MainMenu), "Play");
    const glm::vec2 stick =
        gm().Joystick->object().get_component<fb::UiRect>()->window_rect().center();
    fb::Input::push_pointer({fb::PointerEvent::Kind::Down, stick + glm::vec2(40.0f, 10.0f)});
    for (int i = 0; i < 30; ++i) {
        const float a = 0.7f * static_cast<float>(i);
        fb::Input::push_pointer(
            {fb::PointerEvent::Kind::Drag, stick + 60.0f * glm::vec2(std::cos(a), std::sin(a))});
        seconds(1.0);
    }
    fb::Input::push_pointer({fb::PointerEvent::Kind::Up, stick});
    frames(1);
    for (const std::string& line : log.lines()) EXPECT_NE(line.rfind("error", 0), 0u) << line;
}

// The named child of `root`, depth first.
fb::SceneObject* find_named(fb::SceneObject& root, const std::string& name) {
    if (root.name() == name) return &root;
    for (fb::SceneObject* child : root.children())
        if (fb::SceneObject* found = find_named(*child, name)) return found;
    return nullptr;
}

TEST_F(Flow, TheMenuAndTheHudCountLevelsFromOneAndShowTheObjectiveFish) {
    struct Case {
        int stored;
        const char* shown;
    };
    for (const Case& c : {Case{0, "Level 1"}, Case{4, "Level 5"}, Case{-3, "Level 1"}}) {
        SCOPED_TRACE(c.stored);
        game::reset_class_wide_state();  // a fresh launch: the main menu, not resumed play
        start(c.stored);
        fb::SceneObject* menu_level = find_named(panel(Panel::MainMenu), "Level");
        ASSERT_NE(menu_level, nullptr);
        EXPECT_EQ(menu_level->get_component<fb::Text>()->text(), c.shown);
        press(panel(Panel::MainMenu), "Play");
        frames(1);
        fb::SceneObject& hud = gm().Ui.checked();
        EXPECT_EQ(find_named(hud, "Level")->get_component<fb::Text>()->text(), c.shown);
        const fb::PictureRef fish =
            find_named(hud, "ObjectiveFish")->get_component<fb::Image>()->picture();
        ASSERT_TRUE(fish);
        // The picture of the objective's kind, as its template names it.
        EXPECT_EQ(fish->name().rfind("fish_", 0), 0u);
        std::string kind = GameManager::ObjectiveFish_Name;
        for (char& ch : kind) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
        EXPECT_EQ(fish->name(), "fish_" + kind);
    }
}

}  // namespace
}  // namespace game::test
