// Flee and chase: who reacts to what, the flee dash and its four seconds, the boss's chase.

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "fish_fixture.h"
#include "game/art/fish_kinds.h"
#include "game/fish/enemy_fish_behaviour.h"
#include "game/fish/patrol.h"

namespace game::test {
namespace {

class FleeTest : public FishTest {
  protected:
    FleeTest() { scene_spot({5, 0, 0}); }

    static bool fleeing(const fb::Handle<fb::SceneObject>& f) {
        return f->get_component<EnemyFishBehaviour>()->isTriggered;
    }
    static void set_counts(int eaten, int objective) {
        GameManager::Eaten_ObjectiveFishCount = eaten;
        GameManager::ObjectiveFishCount = objective;
    }
};

TEST_F(FleeTest, WhoFleesFromWhat) {
    struct Case {
        const char* fish_tag;
        const char* other_tag;
        int eaten, objective;
        bool flees;
    };
    const Case cases[] = {
        // colour tags: only the player fish, whatever the counts
        {"Green", "Player", 0, 5, true},
        {"Purple", "Player", 5, 5, true},
        {"DarkBlue", "Player", 2, 3, true},
        {"Yellow", "Bacteria", 5, 5, false},
        {"Pink", "Boss", 0, 5, false},
        {"White", "player", 5, 5, false},
        // the boss flees once the objective is met, from anything that touches it
        {"Boss", "Player", 5, 5, true},
        {"Boss", "Player", 6, 5, true},
        {"Boss", "StaminaUp", 5, 5, true},
        {"Boss", "Player", 4, 5, false},
        // any other tag: only while the counts are equal, whatever touches it
        {"Untagged", "Bacteria", 3, 3, true},
        {"Shark", "Player", 0, 0, true},
        {"Untagged", "Player", 2, 3, false},
        {"Shark", "Player", 4, 3, false},
    };
    for (const Case& c : cases) {
        set_counts(c.eaten, c.objective);
        if (!GameManager::Instance->PlayerFishContainer->child_count())
            toucher("Player", {30, 30, 0}, 0.1f, gm->PlayerFishContainer);  // for the boss's chase
        auto f = fish<EnemyFishBehaviour>(c.fish_tag, {0, 0, 0});
        auto t = toucher(c.other_tag, {0, 0, 0});
        log.clear();
        frames(1);
        EXPECT_EQ(fleeing(f), c.flees) << c.fish_tag << " touched by " << c.other_tag;
        EXPECT_EQ(log.count("Run Away"), c.flees ? 1u : 0u)
            << c.fish_tag << " touched by " << c.other_tag;
        f->destroy();
        t->destroy();
        frames(1);
    }
}

// A new fish kind's row says how it flees, and a fish with the row's tag does so: from the
// player at once, or (a kind without a colour tag's behaviour) not before the objective is met.
TEST_F(FleeTest, EachFishKindFleesAsItsRowSays) {
    for (const art::FishKind& kind : art::kFishKinds) {
        set_counts(0, 5);
        auto f = fish<EnemyFishBehaviour>(std::string(kind.tag), {0, 0, 0});
        auto t = toucher("Player", {0, 0, 0});
        frames(1);
        EXPECT_EQ(fleeing(f), kind.flee == art::Flee::FromPlayer) << kind.name;
        f->destroy();
        t->destroy();
        frames(1);
    }
}

TEST_F(FleeTest, AFleeDashesOnceThenSwimsAlongItsHeadingForFourSeconds) {
    auto f = fish<EnemyFishBehaviour>("Green", {1, 0, 3});
    auto player = toucher("Player", {0, 0, 0});
    frames(1);
    // One step of 0.02 towards P - S = (-4, 0), z to 0; heading towards S at (5, 0); then the
    // frame step swims 0.02 along it.
    ASSERT_TRUE(fleeing(f));
    EXPECT_NEAR(f->up().x, 1.0f, 1e-5f);
    EXPECT_NEAR(f->position().x, 1.0f, 1e-5f);
    EXPECT_EQ(f->position().z, 0.0f);

    // The contact ends at once; the flee goes on for 4 s of game time all the same.
    player->set_active(false);
    frames(190);  // 3.82 s of game time
    EXPECT_TRUE(fleeing(f));
    EXPECT_NEAR(f->position().x, 1.0f + 190 * 0.02f, 1e-3f);

    // A paused game holds the flee.
    engine().clock().set_time_scale(0.0f);
    frames(100);
    EXPECT_TRUE(fleeing(f));
    engine().clock().set_time_scale(1.0f);
    frames(7);  // 3.96 s; the flee started at 0.02 s
    EXPECT_TRUE(fleeing(f));
    frames(4);  // 4.04 s
    EXPECT_FALSE(fleeing(f));
    float x = f->position().x;
    frames(5);
    EXPECT_EQ(f->position().x, x);
    EXPECT_EQ(log.count("Run Away"), 1u);
}

TEST_F(FleeTest, WhileAFleeLastsContactOnlyLogsAndALastingContactFleesAgainAfter) {
    auto f = fish<EnemyFishBehaviour>("Blue", {0, 2, 0});
    toucher("Player", {0, 0, 0});
    frames(1);
    glm::quat heading = f->rotation();
    log.clear();
    frames(150);
    EXPECT_EQ(log.count("Run Away"), 150u);
    EXPECT_EQ(f->rotation(), heading);
    EXPECT_EQ(engine().scheduler().pending_calls(), 1u);

    frames(55);  // past 4 s: the next contact step starts a new flee with a new delayed call
    EXPECT_TRUE(fleeing(f));
    EXPECT_EQ(engine().scheduler().pending_calls(), 1u);
    EXPECT_EQ(log.count("Run Away"), 205u);
}

TEST_F(FleeTest, AFleeHeadsForAnyEntryOfTheSpotList) {
    // Three spots in three directions; the scene's, a live fish's marker, an eaten fish's.
    scene_spot({0, 5, 0});
    auto eaten = fish<Patrol>("Pink", {9, 9, 0});
    auto f = fish<EnemyFishBehaviour>("Green", {0, 0, 0});
    frames(1);
    eaten->get_component<Patrol>()->spawn->set_position({-5, 0, 0});
    eaten->destroy();
    frames(1);
    ASSERT_EQ(gm->MoveSpots_List.count(), 3);

    toucher("Player", {0, 0, 0});
    std::set<int> headings;
    for (int i = 0; i < 40; ++i) {
        f->set_position({0, 0, 0});
        f->get_component<EnemyFishBehaviour>()->isTriggered = false;
        frames(1);
        glm::vec3 up = f->up();
        headings.insert(up.x > 0.9f ? 0 : up.y > 0.9f ? 1 : up.x < -0.9f ? 2 : -1);
    }
    EXPECT_EQ(headings, (std::set<int>{0, 1, 2}));
}

TEST_F(FleeTest, TheBossChasesWhileTheObjectiveIsShortAndFleesOnceItIsMet) {
    toucher("Player", {0, 0, 0}, 0.5f, gm->PlayerFishContainer);
    auto boss = fish<EnemyFishBehaviour>("Boss", {3, 0, 2}, 3.0f);
    set_counts(4, 5);
    frames(10);
    // 1 unit a second towards the player fish, facing it, in the plane.
    EXPECT_NEAR(boss->position().x, 2.8f, 1e-4f);
    EXPECT_EQ(boss->position().z, 0.0f);
    EXPECT_NEAR(boss->up().x, -1.0f, 1e-5f);
    EXPECT_FALSE(fleeing(boss));
    EXPECT_EQ(log.count("Run Away"), 0u);

    set_counts(5, 5);
    frames(1);
    EXPECT_TRUE(fleeing(boss));
    EXPECT_EQ(log.count("Run Away"), 1u);

    // Back below the objective (a new level's counts) while the flee lasts: no chase step.
    set_counts(0, 5);
    glm::vec3 before = boss->position();
    glm::quat heading = boss->rotation();
    frames(1);
    EXPECT_EQ(boss->rotation(), heading);
    EXPECT_NEAR(glm::distance(boss->position(), before), 0.02f, 1e-5f);  // only the flee's swim
}

}  // namespace
}  // namespace game::test
