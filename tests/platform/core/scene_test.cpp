// Scenes: registration by name and index, loads at the end of the frame, survivors.

#include <gtest/gtest.h>

#include "platform/core/component.h"
#include "support/engine_fixture.h"

namespace fb::test {
namespace {

// Operations are declared by name so that invoke("Mark") can find them later. Mark logs its
// object's name, which tells a survivor's calls from those of an object built by the scene.
class Keeper : public ComponentOf<Keeper> {
  public:
    static constexpr std::string_view kTypeName = "Keeper";
    static void declare_operations(OperationTable& ops) {
        ops.add("Load", &Keeper::Load);
        ops.add("Mark", &Keeper::Mark);
    }
    void Load() { engine().load_scene("Game"); }
    void Mark() { calls().push_back("mark " + object().name()); }
    static inline int class_wide = 0;  // class-wide fields keep their values across loads
    // Belongs to one instance: a survivor carries its value into the next scene, while a rebuilt
    // object starts again at 0.
    int per_scene = 0;
};

class SceneTest : public EngineTest {
  protected:
    // Registration order gives the indices: First is 0, Game is 1. The functions build their scene
    // when it is loaded, so "built Game" in the call log marks the moment a load is applied.
    SceneTest() {
        engine().register_scene("First", [](Engine& e) {
            auto ads = e.create_object("ads");
            ads->add_component<Keeper>();
            e.mark_survives_scene_load(*ads);
        });
        engine().register_scene("Game", [](Engine& e) {
            e.create_object("level")->add_component<Keeper>();
            calls().push_back("built Game");
        });
    }
    // Looks at root objects only and gives an empty handle when no root has the name.
    Handle<Keeper> keeper_on(const std::string& name) {
        for (SceneObject* r : engine().scene_roots())
            if (r->name() == name) return r->get_component<Keeper>();
        return {};
    }
};

TEST_F(SceneTest, ScenesAreFoundByNameAndIndex) {
    EXPECT_EQ(engine().scene_index("First"), 0);
    EXPECT_EQ(engine().scene_index("Game"), 1);
    EXPECT_EQ(engine().scene_index("Nope"), -1);
    EXPECT_THROW(engine().load_scene("Nope"), std::invalid_argument);
    // Two scenes are registered, so 2 is the first index past the end.
    EXPECT_THROW(engine().load_scene(2), OutOfRangeError);
}

TEST_F(SceneTest, ALoadTakesEffectAtTheEndOfTheFrameAndKeepsSurvivors) {
    // Applied before it returns, so "ads" can be looked up without running a frame.
    engine().load_scene_now("First");
    auto ads = keeper_on("ads");
    ads->per_scene = 5;
    Keeper::class_wide = 9;
    frames(1);
    EXPECT_FALSE(engine().last_pass_replaced_its_scene());
    ads->Load();
    EXPECT_TRUE(calls().empty());  // requested, not yet applied
    EXPECT_EQ(engine().active_scene_name(), "First");
    frames(1);
    // That pass drew "First" and then loaded "Game": a window need not show it.
    EXPECT_TRUE(engine().last_pass_replaced_its_scene());
    EXPECT_EQ(calls(), (std::vector<std::string>{"built Game"}));
    EXPECT_EQ(engine().active_scene_name(), "Game");
    ASSERT_NE(ads, nullptr);  // survived with its state
    EXPECT_EQ(ads->per_scene, 5);
    EXPECT_EQ(Keeper::class_wide, 9);
    EXPECT_NE(keeper_on("level"), nullptr);
    frames(1);
    EXPECT_FALSE(engine().last_pass_replaced_its_scene());
}

TEST_F(SceneTest, AReloadDiscardsObjectsAndTheirCallsButNotTheSurvivorsCalls) {
    set_frame_time(0.1);
    engine().load_scene_now("First");
    auto ads = keeper_on("ads");
    ads->Load();
    frames(1);
    auto level = keeper_on("level");
    level->invoke("Mark", 0.5f);
    level->invoke_repeating("Mark", 0.2f, 0.2f);
    ads->invoke("Mark", 0.5f);
    engine().load_scene(engine().active_scene_index());  // reload by index
    frames(1);
    auto fresh = keeper_on("level");
    // The handle to the discarded component compares equal to null, even though the new scene has
    // an object of the same name.
    EXPECT_EQ(level, nullptr);
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(fresh->per_scene, 0);
    // Drops the "built Game" entries of both loads, leaving only marks to count.
    calls().clear();
    // Ten frames of 0.1 s pass every due time set before the reload, including several periods of
    // the repeating call.
    frames(10);
    EXPECT_EQ(calls(), (std::vector<std::string>{"mark ads"}));
}

}  // namespace
}  // namespace fb::test
