// Wandering: the markers, where spots fall, the arrival and waiting rule, and the plane.

#include <gtest/gtest.h>

#include <algorithm>

#include "fish_fixture.h"
#include "game/fish/patrol.h"
#include "platform/core/random.h"

namespace game::test {
namespace {

class PatrolTest : public FishTest {
  protected:
    // A wanderer that stays put (speed 0), so only the spot decides whether it has arrived.
    Patrol& still_fish(glm::vec3 at = {0, 0, 0}) {
        auto o = make("Fish");
        o->set_position(at);
        auto p = o->add_component<Patrol>();
        p->Speed = 0.0f;
        return *p;
    }
    // Moves the fish's marker (and its spot) by hand.
    static void put_spot(Patrol& p, glm::vec3 at) {
        p.MoveSpot = at;
        p.spawn->set_position(at);
    }
};

TEST_F(PatrolTest, EveryStartedWandererAddsOneWinnerMarkerAtTheSceneRoot) {
    scene_spot({1, 1, 0});
    auto a = fish<Patrol>("Green", {0, 0, 0});
    auto b = fish<Patrol>("Blue", {2, 0, 0});
    auto pooled = fish<Patrol>("Pink", {4, 0, 0});
    pooled->set_active(false);  // a pool copy starts only when it is released
    frames(1);
    ASSERT_EQ(gm->MoveSpots_List.count(), 3);

    for (const auto& o : {a, b}) {
        const Patrol& p = *o->get_component<Patrol>();
        const fb::SceneObject& marker = p.spawn.checked();
        EXPECT_EQ(marker.name(), "Winner");
        EXPECT_EQ(marker.parent_ptr(), nullptr);
        EXPECT_EQ(marker.position(), p.MoveSpot);
        EXPECT_EQ(p.MoveSpot.z, 0.0f);
        EXPECT_EQ(p.WaitTime, p.StartWaiTime);
    }
    EXPECT_EQ(gm->MoveSpots_List[1], a->get_component<Patrol>()->spawn);

    pooled->set_active(true);
    frames(1);
    EXPECT_EQ(gm->MoveSpots_List.count(), 4);

    // An eaten fish's marker stays, and so does its entry.
    fb::Handle<fb::SceneObject> marker = a->get_component<Patrol>()->spawn;
    a->destroy();
    frames(2);
    EXPECT_TRUE(marker);
    EXPECT_EQ(gm->MoveSpots_List.count(), 4);
    EXPECT_EQ(gm->MoveSpots_List.remove_none(), 0);
}

TEST_F(PatrolTest, AStartFacesTheFirstSpotDrawnXFirst) {
    fb::Random::seed(99);
    float x = fb::Random::range_float(-15.0f, 15.0f);
    float y = fb::Random::range_float(-15.0f, 15.0f);
    fb::Random::seed(99);
    auto o = fish<Patrol>("Green", {0, 0, 0});
    frames(1);
    const Patrol& p = *o->get_component<Patrol>();
    EXPECT_EQ(p.MoveSpot, glm::vec3(x, y, 0.0f));
    glm::vec3 heading = glm::normalize(glm::vec3(x, y, 0.0f));
    glm::vec3 up = o->up();
    EXPECT_NEAR(up.x, heading.x, 1e-4f);
    EXPECT_NEAR(up.y, heading.y, 1e-4f);
    EXPECT_NEAR(up.z, 0.0f, 1e-6f);
}

TEST_F(PatrolTest, SpotsStayInsideTheSquareAndReachItsEdges) {
    // A fast fish that never rests picks a new spot at almost every frame.
    auto o = fish<Patrol>("Green", {0, 0, 0});
    Patrol& p = *o->get_component<Patrol>();
    p.Speed = 5000.0f;
    p.StartWaiTime = 0.0f;
    glm::vec2 low(1e9f), high(-1e9f);
    for (int i = 0; i < 3000; ++i) {
        frames(1);
        ASSERT_GE(p.MoveSpot.x, -15.0f);
        ASSERT_LE(p.MoveSpot.x, 15.0f);
        ASSERT_GE(p.MoveSpot.y, -15.0f);
        ASSERT_LE(p.MoveSpot.y, 15.0f);
        ASSERT_EQ(p.MoveSpot.z, 0.0f);
        low = glm::min(low, glm::vec2(p.MoveSpot));
        high = glm::max(high, glm::vec2(p.MoveSpot));
    }
    EXPECT_LT(low.x, -14.5f);
    EXPECT_LT(low.y, -14.5f);
    EXPECT_GT(high.x, 14.5f);
    EXPECT_GT(high.y, 14.5f);
}

TEST_F(PatrolTest, ArrivalMeansStrictlyWithinTwoTenths) {
    struct Case {
        float distance;
        bool arrives;
    };
    for (Case c : {Case{0.0f, true}, Case{0.19f, true}, Case{0.2f, false}, Case{0.5f, false}}) {
        Patrol& p = still_fish();
        frames(1);
        put_spot(p, {c.distance, 0, 0});
        float before = p.WaitTime;
        frames(1);
        EXPECT_EQ(p.WaitTime < before, c.arrives) << "distance " << c.distance;
        p.object().destroy();
    }
}

TEST_F(PatrolTest, AFishRestsAQuarterSecondPlusOneFrameThenPicks) {
    // 0.03 s frames: the wait runs out after 9 waiting frames (0.27 s), the 10th picks.
    set_frame_time(0.03);
    Patrol& p = still_fish();
    frames(1);
    put_spot(p, {0.1f, 0, 0});
    for (int i = 1; i <= 9; ++i) {
        frames(1);
        ASSERT_EQ(p.MoveSpot, glm::vec3(0.1f, 0, 0)) << "frame " << i;
    }
    EXPECT_LE(p.WaitTime, 0.0f);
    frames(1);
    EXPECT_NE(p.MoveSpot, glm::vec3(0.1f, 0, 0));
    EXPECT_EQ(p.WaitTime, 0.25f);
}

TEST_F(PatrolTest, SpotsPickedWithinReachWaitAtOnce) {
    // Every spot of a tiny square lies within 0.2 of the fish: each pick starts the next wait
    // in the very next frame, so picks come every 10 frames of 0.03 s; with no wait, every frame.
    set_frame_time(0.03);
    struct Case {
        float wait;
        int frames_per_pick;
    };
    for (Case c : {Case{0.25f, 10}, Case{0.0f, 1}, Case{-1.0f, 1}}) {
        Patrol& p = still_fish();
        p.minX = p.minY = -0.1f;
        p.maxX = p.maxY = 0.1f;
        p.StartWaiTime = c.wait;
        frames(1);
        int picks = 0;
        glm::vec3 last = p.MoveSpot;
        for (int i = 0; i < 40; ++i) {
            frames(1);
            if (p.MoveSpot != last) ++picks;
            last = p.MoveSpot;
        }
        EXPECT_EQ(picks, 40 / c.frames_per_pick) << "wait " << c.wait;
        p.object().destroy();
        frames(1);
    }
}

TEST_F(PatrolTest, EveryStepSwimsStraightAtTheMarkerInThePlane) {
    auto o = fish<Patrol>("Green", {0, 0, 4});
    Patrol& p = *o->get_component<Patrol>();
    frames(1);
    EXPECT_EQ(o->position().z, 0.0f);
    put_spot(p, {10, 0, 0});
    o->set_position({0, 0, -3});
    frames(1);  // 1 unit a second for 0.02 s
    EXPECT_NEAR(o->position().x, 0.02f, 1e-6f);
    EXPECT_EQ(o->position().z, 0.0f);

    // A fish taken far outside the square swims back towards its marker.
    o->set_position({40, 0, 0});
    frames(50);
    EXPECT_NEAR(o->position().x, 39.0f, 1e-3f);
}

}  // namespace
}  // namespace game::test
