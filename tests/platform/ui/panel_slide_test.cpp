// The panel slide: a boolean parameter moves a panel between its hidden and shown places
// over game time.

#include <gtest/gtest.h>

#include "platform/ui/panel_slide.h"
#include "ui_fixture.h"

namespace fb::test {
namespace {

class Slide : public UiTest {
  protected:
    Slide() {
        set_frame_time(0.1);
        panel = box("settings", {0, 0}, {400, 600});
        slide = panel->add_component<PanelSlide>("SettingsClicked", glm::vec2(-800, 0),
                                                 glm::vec2(0, 0), 1.0f);
    }
    glm::vec2 at() const { return panel->get_component<UiRect>()->anchored_position(); }
    Handle<SceneObject> panel;
    Handle<PanelSlide> slide;
};

TEST_F(Slide, TheParameterSlidesThePanelInAndOutToItsEnds) {
    frames(1);
    EXPECT_EQ(at(), glm::vec2(-800, 0));  // starts hidden

    slide->set_bool("SettingsClicked", true);
    EXPECT_TRUE(slide->get_bool("SettingsClicked"));
    frames(5);
    EXPECT_GT(at().x, -800.0f);
    EXPECT_LT(at().x, 0.0f);
    // Eleven frames make 1.1 s, one more than the 1 s slide needs, so rounding in the summed frame
    // times cannot leave the panel short of its end.
    frames(6);
    EXPECT_EQ(at(), glm::vec2(0, 0));
    frames(3);
    EXPECT_EQ(at(), glm::vec2(0, 0));  // stays at the end

    slide->set_bool("SettingsClicked", false);
    frames(11);
    EXPECT_EQ(at(), glm::vec2(-800, 0));
}

TEST_F(Slide, APortraitArrangementSlidesBetweenTheSamePlacesAndKeepsItsOwnSize) {
    UiRect& rect = *panel->get_component<UiRect>();
    UiRect::Layout portrait = rect.layout();
    portrait.size_delta = {400, 740};
    rect.set_portrait_layout(portrait);
    frames(1);
    // The window is landscape here, yet the stored portrait arrangement has to follow the slide
    // too.
    EXPECT_EQ(rect.portrait_layout()->anchored_position, glm::vec2(-800, 0));
    slide->set_bool("SettingsClicked", true);
    frames(11);
    EXPECT_EQ(rect.portrait_layout()->anchored_position, glm::vec2(0, 0));
    EXPECT_EQ(rect.portrait_layout()->size_delta, glm::vec2(400, 740));
}

TEST_F(Slide, TurningMidwayGoesBackFromWhereItIsAndPausesWithTime) {
    frames(1);
    slide->set_bool("SettingsClicked", true);
    frames(3);
    float midway = at().x;
    engine().clock().set_time_scale(0.0f);
    // Frames still run, but with a time scale of 0 no game time passes.
    frames(5);
    EXPECT_EQ(at().x, midway);
    engine().clock().set_time_scale(1.0f);
    slide->set_bool("SettingsClicked", false);
    frames(1);
    EXPECT_LT(at().x, midway);
    // Four frames back cover the three frames out; a return that restarted from the shown end
    // would still be on its way.
    frames(3);
    EXPECT_EQ(at(), glm::vec2(-800, 0));
    EXPECT_FALSE(slide->get_bool("SomethingElse"));
    slide->set_bool("SomethingElse", true);  // other flags do not move the panel
    frames(12);
    EXPECT_EQ(at(), glm::vec2(-800, 0));
}

}  // namespace
}  // namespace fb::test
