// The eating rule on a fish's mouth, one row of its table per case, through real contacts
// between the player fish and the fish.

#include <ostream>

#include "game/state/keys.h"
#include "player_fixture.h"

namespace game::test {
namespace {

// Runs the eating rule through real trigger contacts: a prey fish is placed on the spawned player,
// two frames pass, and the count, size, stamina, tutorial and death effects are read back. A table
// covers the combinations of prey kind and objective progress, and separate tests cover the
// objective display, the boss's end and a toucher that is not the player. The objective counters
// are static and the fixture resets them, so each test sets its own state before the contact.
enum class Prey { Ordinary, Objective, Boss };

struct EatCase {
    const char* name;
    Prey prey;
    int eaten, target;
    bool tutorial_done;  // "Tutorial" already 1 from an earlier level
    // expected
    int eaten_after;
    // Counted in units of 0.01 of local scale, so 2 means the fish grows by 0.02.
    int growth_steps;
    float stamina_gain;
    bool prey_gone;
    int vibrations;
    bool tutorial_card_closes;
    bool dies;
};

std::ostream& operator<<(std::ostream& os, const EatCase& c) {
    return os << c.name;
}

// In the "last one" row, 7 eaten becomes 8 of 8, the scale rises by 0.02 and the half-full bar
// goes to 0.7. Once the objective is met, the same fish no longer counts and feeds like an
// ordinary one, but still vibrates.
const EatCase kRows[] = {
    // name                          prey              eaten target done  after grow gain  gone  vib
    // card   dies
    {"ordinary fish", Prey::Ordinary, 3, 8, true, 3, 1, 0.1f, true, 0, false, false},
    {"objective fish, open", Prey::Objective, 0, 8, true, 1, 2, 0.2f, true, 1, false, false},
    {"objective fish, last one", Prey::Objective, 7, 8, false, 8, 2, 0.2f, true, 1, true, false},
    {"objective fish, met", Prey::Objective, 8, 8, true, 8, 1, 0.1f, true, 1, false, false},
    {"boss, objective met", Prey::Boss, 8, 8, true, 8, 0, 0.0f, true, 0, false, false},
    {"boss, one bite short", Prey::Boss, 7, 8, true, 7, 0, 0.0f, false, 0, false, true},
};

class EatingRow : public PlayerTest, public ::testing::WithParamInterface<EatCase> {};

TEST_P(EatingRow, HasTheEffectsOfItsRow) {
    const EatCase& c = GetParam();
    spawn_and_play_still();
    set_objective(c.eaten, c.target, "Blue");
    engine().store().set(keys::Tutorial, c.tutorial_done ? 1 : 0);
    engine().store().set(keys::BossTutorial, 0);
    gm->Tutorials[1]->set_active(true);
    gm->Tutorials[2]->set_active(true);
    // Half full leaves room for the largest gain, 0.2, without reaching the clamp at 1.
    gm->StaminaBar->set_fill_amount(0.5f);
    const float scale = fish->local_scale().x;

    Handle<SceneObject> prey = c.prey == Prey::Boss        ? boss()
                               : c.prey == Prey::Objective ? enemy("Blue", "Blue")
                                                           : enemy("Green", "Green");
    // Drops the lines logged while spawning, so the checks below see only what the contact caused.
    log.clear();
    touch();

    EXPECT_TRUE(log.contains("Player enterefd"));
    EXPECT_EQ(GameManager::Eaten_ObjectiveFishCount, c.eaten_after);
    EXPECT_NEAR(fish->local_scale().x, scale + 0.01f * c.growth_steps, 1e-5f);
    // The drain may take a step or two once "Tutorial" is 1.
    EXPECT_NEAR(stamina(), 0.5f + c.stamina_gain, 0.0025f);
    // The handle turns false once its object is destroyed, so this tells an eaten fish from a
    // surviving one.
    EXPECT_EQ(!prey, c.prey_gone);
    EXPECT_EQ(device.vibrations(), c.vibrations);
    EXPECT_EQ(log.contains("Tutorial 1 band"), c.tutorial_card_closes);
    if (c.tutorial_card_closes) {
        EXPECT_FALSE(gm->Tutorials[1]->active_self());
        EXPECT_EQ(store_int(keys::Tutorial), 1);
    }
    EXPECT_EQ(log.contains("Revive"), c.dies);
    EXPECT_EQ(panel_shown(Panel::Revive), c.dies);
    if (c.dies) {
        EXPECT_TRUE(controller->Stopped);
        EXPECT_FALSE(own_collider().enabled());
        EXPECT_FALSE(fish->active_self());
        // The boss that killed the player stays in its container.
        EXPECT_EQ(gm->BossFishesContainer->child_count(), 1);
    }
}

INSTANTIATE_TEST_SUITE_P(Table, EatingRow, ::testing::ValuesIn(kRows));

class EatingRuleTest : public PlayerTest {};

TEST_F(EatingRuleTest, AnObjectiveBiteMovesTheBarTheLabelAndTheNumber) {
    spawn_and_play_still();
    enemy("Blue", "Blue");
    log.clear();
    touch();
    EXPECT_TRUE(log.contains("Total8"));
    EXPECT_TRUE(log.contains("0.125"));
    // One of eight fish eaten fills 1/8 of the bar, 0.125.
    EXPECT_FLOAT_EQ(gm->ObjectiveFillAmount->fill_amount(), 0.125f);
    EXPECT_EQ(gm->ObjectiveFishCount_Text->text(), "1 / 8");
    // Child 1 of the fish is the number anchor, and its first child holds the text.
    EXPECT_EQ(fish->child_ref(1).child_ref(0).get_component<fb::WorldText>()->text(), "1");
}

TEST_F(EatingRuleTest, EatingTheBossDetachesItAndEndsTheBossTutorialAndTheLevel) {
    spawn_and_play_still();
    set_objective(8, 8);
    engine().store().set(keys::Tutorial, 1);
    // The card must be showing beforehand, or its being hidden afterwards would prove nothing.
    gm->Tutorials[2]->set_active(true);
    auto shark = boss();
    touch();
    EXPECT_TRUE(log.contains("Boss = 0"));
    EXPECT_EQ(gm->BossFishesContainer->child_count(), 0);
    EXPECT_FALSE(shark);
    EXPECT_FALSE(gm->Tutorials[2]->active_self());
    EXPECT_EQ(store_int(keys::BossTutorial), 1);
    EXPECT_TRUE(panel_shown(Panel::LevelComplete));
    EXPECT_EQ(log.count("Level Completed"), 1u);
}

TEST_F(EatingRuleTest, OnlyThePlayerFishEats) {
    spawn_and_play_still();
    auto prey = enemy("Blue", "Blue");
    // Moved well away from the player at the origin, so that only the drifter can reach the mouth.
    prey->set_position({5.0f, 5.0f, 0.0f});
    // Something else with a body and the power-up's tag touches the mouth.
    auto other = make("drifter", sea);
    other->set_tag("StaminaUp");
    other->set_position(prey->position());
    other->add_component<fb::RigidBody2D>();
    other->add_component<fb::CircleCollider>(0.3f)->set_trigger(true);
    touch();
    EXPECT_FALSE(log.contains("Player enterefd"));
    EXPECT_TRUE(prey);
    EXPECT_EQ(GameManager::Eaten_ObjectiveFishCount, 0);
}

}  // namespace
}  // namespace game::test
