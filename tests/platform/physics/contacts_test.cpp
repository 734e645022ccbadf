// Trigger contacts on the engine: begin versus stay, disabled colliders, inactive objects,
// compound bodies, and which pairs count.

#include <gtest/gtest.h>

#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "support/engine_fixture.h"

namespace fb::test {
namespace {

// Records "<object>:<begin|stay>:<other object>".
class ContactLog : public ComponentOf<ContactLog> {
  public:
    static constexpr std::string_view kTypeName = "ContactLog";

  protected:
    // Each entry names the receiver first: object() is the owner of this log and other.object()
    // the owner of the collider it met.
    void on_contact_begin(Collider& other) override { note("begin", other); }
    void on_contact_stay(Collider& other) override { note("stay", other); }

  private:
    void note(const char* kind, Collider& other) {
        calls().push_back(object().name() + ":" + kind + ":" + other.object().name());
    }
};

// Builds small scenes from trigger or solid circles and runs them one frame at a time. Every
// circle carries a ContactLog, so a counted pair leaves one entry from each side in calls(), and
// step() hands back just the entries of the frame it ran.
class Contacts : public EngineTest {
  protected:
    Contacts() { set_frame_time(0.02); }  // one fixed step per frame

    // With the default radius of 0.5, two circles overlap while their centres are less than 1.0
    // apart: 0.8 touches, 3 does not. The body flag decides whether this side can make a pair
    // count when neither object has another body.
    Handle<SceneObject> circle(const std::string& name, glm::vec2 at, bool trigger, bool body,
                               float radius = 0.5f) {
        auto o = make(name);
        o->set_position({at.x, at.y, 0.0f});
        o->add_component<CircleCollider>(radius)->set_trigger(trigger);
        if (body) o->add_component<RigidBody2D>();
        o->add_component<ContactLog>();
        return o;
    }
    // Clearing before the frame keeps earlier entries out of the result. The vector is returned by
    // value, so a later step does not change one already taken.
    std::vector<std::string> step() {
        calls().clear();
        frames(1);
        return calls();
    }
};

TEST_F(Contacts, APairBeginsOnceAndStaysWhileItOverlaps) {
    circle("player", {0, 0}, true, true);
    auto fish = circle("fish", {3, 0}, true, false);
    EXPECT_TRUE(step().empty());
    fish->set_position({0.8f, 0.0f, 0.0f});
    // The frame that finds a new pair reports stay as well as begin, and both begins come before
    // the first stay.
    EXPECT_EQ(step(), (std::vector<std::string>{"player:begin:fish", "fish:begin:player",
                                                "player:stay:fish", "fish:stay:player"}));
    EXPECT_EQ(step(), (std::vector<std::string>{"player:stay:fish", "fish:stay:player"}));
    fish->set_position({3.0f, 0.0f, 0.0f});
    EXPECT_TRUE(step().empty());
    // The step spent apart ended the pair, so touching again counts as a new begin, not as a
    // continued stay.
    fish->set_position({0.5f, 0.0f, 0.0f});
    EXPECT_EQ(step().front(), "player:begin:fish");
}

// The two groups stand 20 apart because a trigger from the second beside the body of the first
// would count. Within each group the centres are 0.2 apart, far inside the touching distance of
// 1.0, so distance cannot be what keeps them silent.
TEST_F(Contacts, OnlyPairsWithATriggerAndABodyCount) {
    circle("bodyA", {0, 0}, false, true);
    circle("solidB", {0.2f, 0}, false, false);  // no trigger on either side: nothing
    circle("trigC", {20, 0}, true, false);
    circle("trigD", {20.2f, 0}, true, false);  // two triggers, no body: nothing
    EXPECT_TRUE(step().empty());
    // The pair must not be tracked at all, beyond merely going unreported.
    EXPECT_TRUE(physics().current_pairs().empty());
}

TEST_F(Contacts, DisabledCollidersAndInactiveObjectsDoNotTouch) {
    auto player = circle("player", {0, 0}, true, true);
    // The fish overlaps the player from the start and is never moved, so the flags alone decide
    // each result below.
    auto fish = circle("fish", {0.5f, 0}, true, false);
    fish->get_component<CircleCollider>()->set_enabled(false);
    EXPECT_TRUE(step().empty());
    fish->get_component<CircleCollider>()->set_enabled(true);
    fish->set_active(false);
    EXPECT_TRUE(step().empty());
    fish->set_active(true);
    EXPECT_EQ(step().front(), "player:begin:fish");
    // Leaving and coming back through the flag begins again.
    player->set_active(false);
    EXPECT_TRUE(step().empty());
    player->set_active(true);
    EXPECT_EQ(step().front(), "player:begin:fish");
}

// Only the mouth touches the fish: it spans x from 0.8 to 1.2 and the fish from 1.1 to 1.5, while
// the player's own square ends at 0.2 and the inner circle at 0.5.
TEST_F(Contacts, AChildColliderReportsToItsOwnObjectThenToTheBodysObject) {
    auto player = make("player");
    player->add_component<RigidBody2D>();
    player->add_component<ContactLog>();
    auto own = player->add_component<PolygonCollider>(
        std::vector<glm::vec2>{{-0.2f, -0.2f}, {0.2f, -0.2f}, {0.2f, 0.2f}, {-0.2f, 0.2f}});
    own->set_trigger(true);
    auto mouth = make("mouth", player);
    mouth->set_local_position({1.0f, 0.0f, 0.0f});
    mouth->add_component<CircleCollider>(0.2f)->set_trigger(true);
    mouth->add_component<ContactLog>();

    // The two colliders of one body overlap each other but never pair.
    auto inner = make("inner", player);
    inner->add_component<CircleCollider>(0.5f)->set_trigger(true);

    circle("fish", {1.3f, 0}, true, false, 0.2f);
    auto seen = step();
    // The fish hears of the contact once, and the name it gets is that of the child holding the
    // collider, not of the object holding the body.
    EXPECT_EQ(seen,
              (std::vector<std::string>{"mouth:begin:fish", "player:begin:fish", "fish:begin:mouth",
                                        "mouth:stay:fish", "player:stay:fish", "fish:stay:mouth"}));
}

TEST_F(Contacts, ScaleAndRotationShapeTheOverlap) {
    auto player = circle("player", {0, 0}, true, true, 0.5f);
    auto bar = make("bar");
    // The player supplies both the trigger and the body, so the bar needs neither for the pair to
    // count.
    bar->add_component<PolygonCollider>(
        std::vector<glm::vec2>{{-2.0f, -0.1f}, {2.0f, -0.1f}, {2.0f, 0.1f}, {-2.0f, 0.1f}});
    bar->add_component<ContactLog>();
    // Lying flat, the bar has its lower edge at 1.5 - 0.1 = 1.4, clear of the player's top at 0.5.
    bar->set_position({0.0f, 1.5f, 0.0f});
    EXPECT_TRUE(step().empty());
    bar->set_local_rotation(
        glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 0, 1)));  // now vertical, reaches y=-0.5
    EXPECT_FALSE(step().empty());
    // The identity rotation, with w first, lays the bar flat again.
    bar->set_local_rotation(glm::quat(1, 0, 0, 0));
    EXPECT_TRUE(step().empty());
    player->set_local_scale({3.0f, 3.0f, 1.0f});  // radius 1.5 reaches the bar at 1.4
    EXPECT_FALSE(step().empty());
    player->set_local_scale({2.6f, 2.6f, 1.0f});  // 1.3 does not
    EXPECT_TRUE(step().empty());
}

class Eater : public ComponentOf<Eater> {
  public:
    static constexpr std::string_view kTypeName = "Eater";

  protected:
    // Destroys the other object while the contacts of the frame are still being delivered.
    void on_contact_begin(Collider& other) override { other.object().destroy(); }
};

TEST_F(Contacts, AnObjectDestroyedInAContactKeepsCollidingUntilTheEndOfTheFrame) {
    auto player = circle("player", {0, 0}, true, true);
    player->add_component<Eater>();
    auto fish = circle("fish", {0.5f, 0}, true, false);
    auto seen = step();
    // The fish was destroyed during the begin calls, yet it must still get its stay later in the
    // same frame.
    EXPECT_NE(std::find(seen.begin(), seen.end(), "fish:stay:player"), seen.end());
    // Once the frame is over, the handle compares equal to null.
    EXPECT_EQ(fish, nullptr);
    EXPECT_TRUE(step().empty());
}

// The engine has no physics of its own: contacts come from the world its owner registers,
// and a world registered after the colliders were made still finds them.
TEST(PhysicsWorldRegistration, ContactsComeOnlyFromARegisteredWorld) {
    // This test drives its own Engine without the fixture, so it sets the frame time and clears
    // the log itself.
    Engine engine;
    engine.set_headless_frame_time(0.02);
    calls().clear();
    // Neither object is moved, so the two circles share one place and overlap from the first
    // frame.
    for (const char* name : {"player", "fish"}) {
        auto o = engine.create_object(name);
        o->add_component<CircleCollider>(0.5f)->set_trigger(true);
        o->add_component<ContactLog>();
        if (o->name() == "player") o->add_component<RigidBody2D>();
    }
    engine.run_frames(2);
    EXPECT_TRUE(calls().empty());
    {
        PhysicsWorld world(engine);
        // The count is checked before any frame runs, so the colliders must be found while the
        // world is being constructed.
        EXPECT_EQ(world.collider_count(), 2u);
        engine.run_frames(1);
        EXPECT_EQ(calls().front(), "player:begin:fish");
    }
    calls().clear();
    engine.run_frames(1);  // the world has unregistered itself
    EXPECT_TRUE(calls().empty());
}

}  // namespace
}  // namespace fb::test
