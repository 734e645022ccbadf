// Death and revive: the offer, the countdown to game over, the no-thanks delay, the revive
// button with and without a video, and the restoration after each of the three deaths.

#include <gtest/gtest.h>

#include "game/meta/constants.h"
#include "meta_fixture.h"
#include "platform/device/device.h"

namespace game::test {
namespace {

class ReviveTest : public MetaTest {
  protected:
    explicit ReviveTest(fb::AdSettings settings = quick_ads()) : MetaTest(settings) {}
};

class ReviveWithoutVideo : public ReviveTest {
  protected:
    ReviveWithoutVideo() : ReviveTest(no_video()) {}
    static fb::AdSettings no_video() {
        fb::AdSettings a = quick_ads();
        a.rewarded_loaded = false;
        return a;
    }
};

TEST_F(ReviveTest, AnOfferFreezesPlayShowsPanel7AndCountsDownFrom10ToGameOver) {
    s.revive->TimeRemaining = 3.0f;
    OfferRevive();
    EXPECT_EQ(s.revive->TimeRemaining, 10.0f);
    EXPECT_TRUE(s.panel(Panel::Revive).active_self());
    EXPECT_FALSE(s.fish->active_self());
    EXPECT_FALSE(s.gm->Ui->active_self());
    EXPECT_FALSE(s.gm->Joystick->object().active_self());

    frames(1);
    EXPECT_EQ(s.countdown(), "10");
    std::vector<std::string> labels{s.countdown()};
    int frame = 1;
    while (s.revive->TimeRemaining > 0.0f && frame < 700) {
        frames(1);
        ++frame;
        if (labels.back() != s.countdown()) labels.push_back(s.countdown());
        ASSERT_FALSE(s.panel(Panel::GameOver).active_self()) << "frame " << frame;
    }
    EXPECT_EQ(labels,
              (std::vector<std::string>{"10", "9", "8", "7", "6", "5", "4", "3", "2", "1", "0"}));
    EXPECT_NEAR(frame, 600, 1);
    EXPECT_FALSE(GameManager::GameOver);

    // The first frame that finds the time at or below zero ends the offer.
    frames(1);
    EXPECT_FALSE(s.panel(Panel::Revive).active_self());
    EXPECT_TRUE(s.panel(Panel::GameOver).active_self());
    EXPECT_TRUE(GameManager::GameOver);
    EXPECT_EQ(s.countdown(), "0");
}

TEST_F(ReviveTest, TheCountdownAndTheNoThanksDelayStandStillWhileTheGameIsPaused) {
    OfferRevive();
    seconds(2.0);
    engine().clock().set_time_scale(0.0f);
    float left = s.revive->TimeRemaining;
    seconds(10.0);
    EXPECT_EQ(s.revive->TimeRemaining, left);
    EXPECT_FALSE(s.no_thanks_shown());
    engine().clock().set_time_scale(1.0f);
    seconds(3.1);
    EXPECT_TRUE(s.no_thanks_shown());
    EXPECT_FALSE(GameManager::GameOver);
}

TEST_F(ReviveTest, NoThanksComesFiveSecondsIntoTheOfferAndNoReviveLeavesGameOverClear) {
    OfferRevive();
    seconds(4.9);
    EXPECT_FALSE(s.no_thanks_shown());
    seconds(0.2);
    EXPECT_TRUE(s.no_thanks_shown());

    s.revive->NoRevive();
    EXPECT_FALSE(s.panel(Panel::Revive).active_self());
    EXPECT_TRUE(s.panel(Panel::GameOver).active_self());
    seconds(6.0);
    EXPECT_FALSE(GameManager::GameOver);
}

TEST_F(ReviveTest, ReviveEarlyHidesNoThanksNowWhichStillComesAtFiveSecondsAndTheVideoRestores) {
    OfferRevive();
    s.gm->EnableNoThanks();  // shown, to see it go
    seconds(2.0);
    s.revive->RevivePlayer();
    EXPECT_FALSE(s.no_thanks_shown());
    EXPECT_EQ(AdsManager::rewardType, "Revive");
    ASSERT_TRUE(service.card().has_value());
    EXPECT_EQ(time_scale(), 0.0f);

    seconds(0.5);  // the video has opened, which lets the game run on
    EXPECT_EQ(time_scale(), 1.0f);
    EXPECT_FALSE(s.fish->active_self());
    seconds(0.6);  // watched to the end: paid out
    EXPECT_TRUE(s.fish->active_self());
    EXPECT_FALSE(s.panel(Panel::Revive).active_self());
    EXPECT_FALSE(s.no_thanks_shown());
    seconds(2.0);  // 5 s of game time after the death
    EXPECT_TRUE(s.no_thanks_shown());
    seconds(8.0);
    EXPECT_FALSE(s.panel(Panel::GameOver).active_self());
    EXPECT_FALSE(GameManager::GameOver);
}

TEST_F(ReviveWithoutVideo, ReviveWithNoVideoLoadedShowsNothingAndTheCountdownEndsInGameOver) {
    OfferRevive();
    seconds(1.0);
    s.revive->RevivePlayer();
    EXPECT_FALSE(service.card().has_value());
    EXPECT_EQ(time_scale(), 1.0f);
    seconds(9.2);
    EXPECT_FALSE(s.fish->active_self());
    EXPECT_TRUE(s.panel(Panel::GameOver).active_self());
    EXPECT_TRUE(GameManager::GameOver);
}

TEST_F(ReviveTest, ARewardAfterTheCountdownBringsTheFishBackUnderTheGameOverPanel) {
    OfferRevive();
    seconds(10.2);
    ASSERT_TRUE(GameManager::GameOver);

    Constants::RewardedAd("Revive");
    EXPECT_TRUE(s.fish->active_self());
    EXPECT_TRUE(s.gm->Ui->active_self());
    EXPECT_TRUE(s.gm->Joystick->object().active_self());
    EXPECT_TRUE(s.panel(Panel::GameOver).active_self());

    // A second death in the same scene: the countdown runs out, but panel 7 stays up.
    OfferRevive();
    seconds(10.5);
    EXPECT_TRUE(s.panel(Panel::Revive).active_self());
    EXPECT_LE(s.revive->TimeRemaining, 0.0f);
}

TEST_F(ReviveTest, TheRestorationUndoesEachDeathSitesOwnSteps) {
    // Each site's steps before and after the shared sequence, as the player's code runs them.
    struct Site {
        const char* name;
        void (*before)(MiniGameplay&);
        void (*after)(MiniGameplay&);
    };
    const Site sites[] = {
        {"stamina", [](MiniGameplay& m) { m.gm->Stamina = false; },
         [](MiniGameplay& m) { m.own_collider().set_enabled(false); }},
        {"bacteria", [](MiniGameplay& m) { m.controller().Stopped = true; },
         [](MiniGameplay&) { fb::Device::vibrate(); }},
        {"boss", [](MiniGameplay& m) { m.controller().Stopped = true; },
         [](MiniGameplay& m) { m.own_collider().set_enabled(false); }},
    };
    for (const Site& site : sites) {
        SCOPED_TRACE(site.name);
        s.gm->Stamina = true;
        s.fish->set_position({3, 4, 0});
        s.gm->StaminaBar->set_fill_amount(0.0f);
        site.before(s);
        OfferRevive();
        site.after(s);
        frames(10);

        RestoreRevivedPlayer();
        EXPECT_FALSE(s.panel(Panel::Revive).active_self());
        EXPECT_TRUE(s.fish->active_self());
        EXPECT_EQ(s.fish->position(), glm::vec3(0.0f));
        EXPECT_TRUE(s.gm->Ui->active_self());
        EXPECT_TRUE(s.gm->Joystick->object().active_self());
        EXPECT_EQ(s.gm->StaminaBar->fill_amount(), 1.0f);
        EXPECT_FALSE(s.controller().Stopped);
        EXPECT_TRUE(s.own_collider().is_active_and_enabled());
        // The stamina death stays disarmed until the scene reloads.
        EXPECT_EQ(s.gm->Stamina, std::string(site.name) != "stamina");
        // The mouth's collider belongs to Play; the restoration leaves it alone.
        EXPECT_FALSE(s.fish->child_ref(0).get_component<fb::PolygonCollider>()->enabled());
    }
}

}  // namespace
}  // namespace game::test
