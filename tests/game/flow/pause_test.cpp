// The player's pause: the HUD button, the pause requests of the app, the Paused card's
// Resume and Home, and when a request is not honoured.

#include <gtest/gtest.h>

#include "flow_fixture.h"
#include "game/flow/pause_menu.h"
#include "game/state/revive.h"
#include "platform/core/frame_gate.h"
#include "platform/ui/image.h"

namespace game::test {
namespace {

// The helpers look their objects up on each call rather than keep them, so they follow the scene
// when a test starts or loads another one.
class Pause : public FlowTest {
  public:
    PauseMenu& menu() { return *engine().find_component<PauseMenu>(); }
    fb::SceneObject& card() { return menu().PausedPanel.checked(); }
    fb::FrameGate& gate() { return engine().frame_gate(); }
    bool paused() { return gate().held_by(fb::HoldReason::Paused); }
    // Starts the scene, leaves the main menu through its Play button and gives the level half a
    // second to get under way.
    void play() {
        start(1);
        press(panel(Panel::MainMenu), "Play");
        seconds(0.5);
    }
};

TEST_F(Pause, TheHudButtonHoldsEveryFrameUntilResume) {
    play();
    press(panel(Panel::InGame), "Pause");
    EXPECT_TRUE(paused());
    EXPECT_TRUE(card().active_in_hierarchy());
    // These values are read after the pause has begun. The exact comparisons below hold only if no
    // step ran during the three seconds.
    const glm::vec3 at = player().position();
    const double time = engine().clock().time();
    const float stamina = gm().StaminaBar->fill_amount();
    const float scale = engine().clock().time_scale();
    seconds(3);
    EXPECT_EQ(player().position(), at);
    EXPECT_EQ(engine().clock().time(), time);
    EXPECT_EQ(gm().StaminaBar->fill_amount(), stamina);
    EXPECT_EQ(engine().clock().time_scale(), scale);  // the game's own time scale is untouched

    press(card(), "Resume");
    EXPECT_FALSE(paused());
    EXPECT_FALSE(card().active_self());
    seconds(0.5);
    EXPECT_NE(player().position(), at);
    // The clock resumes where it stopped: 0.5 s of play is added and none of the 3 s held. The
    // tolerance covers the rounding of summed frame times.
    EXPECT_NEAR(engine().clock().time(), time + 0.5, 1e-6);
}

TEST_F(Pause, TheAppsRequestsToggleOrOnlyPauseAndHomeGoesHome) {
    play();
    fb::FrameGate& gate = engine().frame_gate();
    gate.request_pause(fb::PauseRequest::Toggle);  // Escape
    EXPECT_TRUE(paused());
    gate.request_pause(fb::PauseRequest::Pause);  // focus lost while paused: still paused
    EXPECT_TRUE(paused());
    gate.request_pause(fb::PauseRequest::Toggle);
    EXPECT_FALSE(paused());
    // Toggle flips the state while Pause can only set it, so the four requests give held, held,
    // free, held. The last one leaves the card up for Home to be pressed.
    gate.request_pause(fb::PauseRequest::Pause);
    EXPECT_TRUE(paused());

    press(card(), "Home");
    // Home has to drop the hold as well as ask for the load. The count of 2 is the start's own
    // load plus this one.
    frames(2);
    EXPECT_FALSE(paused());
    EXPECT_EQ(engine().scene_load_count(), 2u);
    EXPECT_TRUE(panel(Panel::MainMenu).active_self());
    EXPECT_FALSE(GameManager::isPlaying);
}

TEST_F(Pause, OnlyALevelInPlayPauses) {
    // The setups are lambdas without captures, stored as plain function pointers, so the fixture
    // is passed in as an argument.
    struct Case {
        const char* name;
        void (*setup)(Pause&);
        bool pauses;
    };
    const Case cases[] = {
        {"main menu", [](Pause& t) { t.start(1); }, false},
        {"in play", [](Pause& t) { t.play(); }, true},
        {"revive offer",
         [](Pause& t) {
             t.play();
             OfferRevive();
         },
         true},
        {"level complete",
         [](Pause& t) {
             t.play();
             t.gm().LevelComplete();
         },
         false},
        {"game over",
         [](Pause& t) {
             t.play();
             t.panels().ShowPanel(panel_index(Panel::GameOver));
         },
         false},
        {"under an advertisement card",
         [](Pause& t) {
             t.play();
             // The gate keeps holds by reason. This one stops the pause from being taken, and
             // paused() stays false because it asks about Paused alone.
             t.gate().hold(fb::HoldReason::AdCard);
         },
         false},
    };
    for (const Case& c : cases) {
        game::reset_class_wide_state();
        c.setup(*this);
        engine().frame_gate().request_pause(fb::PauseRequest::Pause);
        EXPECT_EQ(paused(), c.pauses) << c.name;
        EXPECT_EQ(card().active_self(), c.pauses) << c.name;
        // Both reasons are released whichever the row used, since a leftover hold would carry over
        // into the next row's start.
        engine().frame_gate().release(fb::HoldReason::Paused);
        engine().frame_gate().release(fb::HoldReason::AdCard);
    }
}

}  // namespace
}  // namespace game::test
