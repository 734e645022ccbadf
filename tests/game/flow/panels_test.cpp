// The panels by index, the prompts' actions, the settings slide and the frame-rate label.

#include <gtest/gtest.h>

#include "flow_fixture.h"
#include "game/flow/fps.h"
#include "game/flow/game_settings.h"
#include "game/flow/settings_anim.h"
#include "platform/ui/overlay.h"
#include "platform/ui/panel_slide.h"

namespace game::test {
namespace {

using Panels = FlowTest;

TEST_F(Panels, ShowAndHideByIndexAndAnIndexOutsideTheListChangesNothing) {
    start(1);
    ASSERT_EQ(panels().PanelsList.count(), kPanelCount);
    panels().ShowPanel(8);
    EXPECT_TRUE(panel(Panel::GameOver).active_self());
    panels().HideSpecific_Panel(8);
    EXPECT_FALSE(panel(Panel::GameOver).active_self());
    EXPECT_THROW(panels().ShowPanel(9), fb::OutOfRangeError);
    EXPECT_THROW(panels().HideSpecific_Panel(-1), fb::OutOfRangeError);
    EXPECT_TRUE(panel(Panel::MainMenu).active_self());
    panels().HideAllPanels();
    for (int i = 0; i < kPanelCount; ++i)
        EXPECT_FALSE(panel(static_cast<Panel>(i)).active_self()) << i;
}

TEST_F(Panels, RateUsOpensTheStorePageWithThePackageIdAndRemembersIt) {
    start(0);
    gm().LevelComplete();
    ASSERT_TRUE(panel(Panel::RateUs).active_self());
    press(panel(Panel::RateUs), "Rate Us");
    EXPECT_FALSE(panel(Panel::RateUs).active_self());
    ASSERT_EQ(device.urls().size(), 1u);
    EXPECT_EQ(device.urls()[0], GameSettings::current().StorePageAddress + "?id=com.finbite.game");
    EXPECT_EQ(store->get(keys::Rated), 1);
    // The running scene keeps the value it read; the next load sees the new one.
    EXPECT_EQ(gm().Rated, 0);
    panels().RateUs();
    EXPECT_EQ(device.urls().size(), 2u);
    EXPECT_EQ(store->get(keys::Rated), 1);
}

TEST_F(Panels, PrivacyPromptOpensThePolicyAndCloses) {
    start(1);
    panels().show(Panel::Privacy);
    press(panel(Panel::Privacy), "Read Policy");
    EXPECT_FALSE(panel(Panel::Privacy).active_self());
    ASSERT_EQ(device.urls().size(), 1u);
    EXPECT_EQ(device.urls()[0], GameSettings::current().PrivacyPolicyAddress);
}

TEST_F(Panels, SettingsPanelSlidesInAndOutAndTwoClosingClicksHideAReopenedPanel) {
    start(1);
    SettingsAnim& anim = *engine().find_component<SettingsAnim>();
    fb::SceneObject& settings = anim.settingsPanel.checked();
    fb::PanelSlide& slide = *settings.get_component<fb::PanelSlide>();
    ASSERT_EQ(&settings, &panel(Panel::Settings));
    ASSERT_FALSE(settings.active_self());

    press(panel(Panel::MainMenu), "Settings");  // open
    EXPECT_TRUE(settings.active_self());
    EXPECT_TRUE(slide.get_bool("SettingsClicked"));
    seconds(0.5);
    press(settings, "Close");  // closing: hidden one second later
    EXPECT_FALSE(slide.get_bool("SettingsClicked"));
    seconds(0.5);
    EXPECT_TRUE(settings.active_self());
    anim.SettingClick();  // a second click while closing: a second pending deactivation
    seconds(0.6);
    EXPECT_FALSE(settings.active_self());  // the first one
    anim.SettingClick();                   // reopened before the second one runs...
    EXPECT_TRUE(settings.active_self());
    EXPECT_TRUE(slide.get_bool("SettingsClicked"));
    seconds(0.5);
    EXPECT_FALSE(settings.active_self());  // ...which hides it all the same
}

TEST_F(Panels, FrameRateLabelMeasuresGameTimeAndReadsPauseWhenStopped) {
    start(1);
    Fps& fps = *engine().find_component<Fps>();
    EXPECT_EQ(fps.label, "");
    seconds(0.2);
    EXPECT_EQ(fps.label, "FPS :60");
    EXPECT_FLOAT_EQ(fps.count, 60.0f);
    // Drawn every repaint as a plain label at (5, 40), 100 x 25 pixels.
    bool drawn = false;
    for (const fb::DrawCommand& c : draw_list.commands())
        if (c.kind == fb::DrawCommand::Kind::Text && c.text.text == "FPS :60")
            drawn = c.text.min == glm::vec2(5.0f, 40.0f) &&
                    c.text.max == glm::vec2(105.0f, 65.0f) &&
                    c.layer == fb::Overlay::kOverlayLayer + 2;
    EXPECT_TRUE(drawn);

    set_frame_time(1.0 / 30.0);
    frames(20);
    EXPECT_EQ(fps.label, "FPS :30");
    // Time stops: the wait under way freezes and the label keeps its text.
    engine().clock().set_time_scale(0.0f);
    frames(60);
    EXPECT_EQ(fps.label, "FPS :30");
}

TEST_F(Panels, SceneStartedBehindAPauseReadsPauseUntilTimeResumes) {
    engine().clock().set_time_scale(0.0f);
    start(1);
    Fps& fps = *engine().find_component<Fps>();
    EXPECT_EQ(fps.label, "Pause");
    seconds(2.0);
    EXPECT_EQ(fps.label, "Pause");
    engine().clock().set_time_scale(1.0f);
    seconds(0.7);
    EXPECT_EQ(fps.label, "FPS :60");
}

}  // namespace
}  // namespace game::test
