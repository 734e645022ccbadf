// The player fish's vitals: the stamina drain and death, growth, the pickups, bacteria and
// level completion.

#include "game/state/keys.h"
#include "player_fixture.h"

namespace game::test {
namespace {

class PlayerFishTest : public PlayerTest {
  protected:
    // The death sequence's visible marks: revive panel up, fish, interface and joystick hidden.
    void expect_revive_offered() {
        EXPECT_TRUE(panel_shown(Panel::Revive));
        EXPECT_FALSE(fish->active_self());
        EXPECT_FALSE(gm->Ui->active_self());
        EXPECT_FALSE(joystick_object->active_self());
        EXPECT_FLOAT_EQ(revive->TimeRemaining, 10.0f);
    }
};

struct DrainCase {
    const char* name;
    int tutorial;  // -1: key absent
    bool stopped;
    bool drains;
};

TEST_F(PlayerFishTest, StaminaDrainsOnlyWhileSwimmingAfterTheFirstTutorial) {
    const DrainCase cases[] = {
        {"tutorial key absent", -1, false, false},
        {"tutorial 0", 0, false, false},
        {"tutorial 1", 1, false, true},
        {"tutorial 2", 2, false, false},
        {"tutorial 1, stopped", 1, true, false},
    };
    spawn_and_play_still();
    EXPECT_EQ(stamina(), 1.0f);  // full at start, although 10 is written
    for (const DrainCase& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.tutorial >= 0) engine().store().set(keys::Tutorial, c.tutorial);
        controller->Stopped = c.stopped;
        gm->StaminaBar->set_fill_amount(1.0f);
        frames(60);  // one second: 50 fixed steps
        if (c.drains) {
            EXPECT_NEAR(stamina(), 1.0f - 50 * 0.0005f, 1e-4f);
        } else {
            EXPECT_EQ(stamina(), 1.0f);
        }
    }
}

TEST_F(PlayerFishTest, AnEmptyBarKillsAtExactlyZeroOncePerSceneLoad) {
    engine().store().set(keys::Tutorial, 1);
    spawn_and_play_still();
    set_frame_time(0.02);  // one fixed step per frame

    // 0.0006 drains to 0.0001 in one step: not empty, no death.
    gm->StaminaBar->set_fill_amount(0.0006f);
    frames(1);
    EXPECT_NEAR(stamina(), 0.0001f, 1e-6f);
    EXPECT_FALSE(panel_shown(Panel::Revive));
    EXPECT_TRUE(gm->Stamina);

    // 0.0005 drains to exactly 0; the frame step that follows offers the revive.
    log.clear();
    gm->StaminaBar->set_fill_amount(0.0005f);
    frames(1);
    EXPECT_EQ(stamina(), 0.0f);
    expect_revive_offered();
    EXPECT_FALSE(gm->Stamina);
    EXPECT_FALSE(own_collider().enabled());
    EXPECT_FALSE(controller->Stopped);  // this death does not stop the fish
    EXPECT_EQ(device.vibrations(), 0);
    EXPECT_EQ(log.lines().front(), "True");
    EXPECT_EQ(log.count("StaminaEnd False"), 1u);

    // Revived, it runs dry again: no second offer; the fish swims on.
    RestoreRevivedPlayer();
    EXPECT_TRUE(own_collider().enabled());
    gm->StaminaBar->set_fill_amount(0.0005f);
    frames(5);
    EXPECT_EQ(stamina(), 0.0f);
    EXPECT_FALSE(panel_shown(Panel::Revive));
    EXPECT_TRUE(fish->active_self());
    EXPECT_TRUE(log.contains("False"));
    EXPECT_EQ(log.count("StaminaEnd False"), 1u);
}

TEST_F(PlayerFishTest, GrowthStopsAtAQuarterAndStaminaGainIsClamped) {
    spawn_and_play_still();
    PlayerFish& vitals = *PlayerFish::Instance;
    log.clear();
    vitals.ChangeFishScale();
    const std::vector<std::string> first = {"(0.10, 0.10, 0.10)", "(0.11, 0.11, 0.11)",
                                            "Func Called"};
    EXPECT_EQ(log.lines(), first);
    for (int i = 1; i < 15; ++i) vitals.ChangeFishScale();
    EXPECT_NEAR(fish->local_scale().x, 0.25f, 1e-4f);
    const glm::vec3 grown = fish->local_scale();
    vitals.ChangeFishScale();  // the 16th bite
    EXPECT_EQ(fish->local_scale(), grown);

    gm->StaminaBar->set_fill_amount(0.5f);
    vitals.Increase_Stamina();
    EXPECT_NEAR(stamina(), 0.6f, 1e-6f);
    gm->StaminaBar->set_fill_amount(0.95f);
    vitals.Increase_Stamina();
    EXPECT_EQ(stamina(), 1.0f);
}

TEST_F(PlayerFishTest, AStaminaPickupRefillsAndLeavesTheListAtTheNextContact) {
    spawn_and_play_still();
    gm->StaminaBar->set_fill_amount(0.2f);
    auto pickup = power_up("StaminaUp");
    touch();
    EXPECT_EQ(stamina(), 1.0f);
    EXPECT_FALSE(pickup);
    EXPECT_EQ(gm->PowerUpsList.count(), 1);  // purged before it was gone
    power_up("Unrelated");
    touch();
    EXPECT_EQ(gm->PowerUpsList.count(), 1);  // the dead entry went, the new one stays
}

TEST_F(PlayerFishTest, SpeedBoostsAddUpAndTheFirstResetEndsThemAll) {
    spawn();
    play();
    controller->Speed = 3.0f;
    controller->Stopped = true;  // keeps it at the origin, where the pickups are put
    const double first = engine().clock().time();
    power_up("SpeedUp");
    touch();
    EXPECT_EQ(controller->Speed, 5.0f);
    run_until(first + 5.0);
    power_up("SpeedUp");
    touch();
    EXPECT_EQ(controller->Speed, 7.0f);
    run_until(first + 9.9);
    EXPECT_EQ(controller->Speed, 7.0f);
    run_until(first + 10.1);  // the first reset ends both boosts
    EXPECT_EQ(controller->Speed, 2.0f);
    run_until(first + 15.2);  // the second reset changes nothing
    EXPECT_EQ(controller->Speed, 2.0f);
}

TEST_F(PlayerFishTest, BacteriaKillAtOnceAndStay) {
    spawn_and_play_still();
    auto germ = pickup("Bacteria", gm->Bacteria_Container);
    touch();
    expect_revive_offered();
    EXPECT_TRUE(controller->Stopped);
    EXPECT_EQ(device.vibrations(), 1);
    EXPECT_TRUE(own_collider().enabled());  // this death leaves the collider alone
    EXPECT_TRUE(germ);
    EXPECT_FALSE(germ->is_destroy_pending());
}

TEST_F(PlayerFishTest, EachDeathSiteNamesItsCause) {
    struct Case {
        const char* name;
        std::function<void()> kill;
        const char* text;
    };
    const Case cases[] = {
        {"stamina",
         [this] {
             gm->StaminaBar->set_fill_amount(0.0f);
             frames(1);
         },
         "Out of stamina"},
        {"bacteria",
         [this] {
             pickup("Bacteria", gm->Bacteria_Container);
             touch();
         },
         "Stung by a bacterium"},
        {"boss",
         [this] {
             set_objective(2, 6, "Purple");
             boss();
             touch();
         },
         "Too early for the boss: eat 6 Purple fish first"},
    };
    spawn_and_play_still();
    EXPECT_EQ(revive->death_cause, DeathCause::None);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.kill();
        expect_revive_offered();
        EXPECT_EQ(death_cause_text(revive->death_cause), c.text);
        RestoreRevivedPlayer();
        frames(1);
    }
}

TEST_F(PlayerFishTest, WithoutABossAnyContactCompletesAMetObjective) {
    spawn_and_play_still();
    set_objective(3, 3);
    pickup("Rock", sea);
    touch();
    EXPECT_TRUE(panel_shown(Panel::LevelComplete));
    EXPECT_TRUE(log.contains("Level Completed"));
    EXPECT_EQ(GameManager::Coins, 250);
    EXPECT_FALSE(fish->active_self());
    EXPECT_FALSE(gm->Ui->active_self());
    EXPECT_FALSE(joystick_object->active_self());
    EXPECT_FALSE(own_collider().enabled());
}

TEST_F(PlayerFishTest, AnOpenObjectiveOrALivingBossKeepsTheLevelGoing) {
    spawn_and_play_still();
    set_objective(2, 3);
    pickup("Rock", sea);
    touch();
    EXPECT_FALSE(panel_shown(Panel::LevelComplete));

    // Objective met, boss alive: an ordinary fish does not complete, a child of the boss does.
    set_objective(3, 3);
    auto shark = boss();
    shark->set_position({0.0f, 3.0f, 0.0f});  // out of reach for now
    enemy("Green", "Green");
    touch();
    EXPECT_FALSE(panel_shown(Panel::LevelComplete));
    EXPECT_TRUE(fish->active_self());

    shark->set_position(fish->position());
    touch();
    EXPECT_TRUE(panel_shown(Panel::LevelComplete));
    EXPECT_EQ(log.count("Level Completed"), 1u);
}

}  // namespace
}  // namespace game::test
