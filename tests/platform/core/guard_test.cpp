// The failure convention: a throwing callback ends alone, logs one line, the frame goes on.

#include <gtest/gtest.h>

#include "platform/core/component.h"
#include "platform/core/list.h"
#include "support/engine_fixture.h"

namespace fb::test {
namespace {

// Fails in three places: its start, every frame and a delayed call. Each failure throws a
// different message, so the log shows which callback ended, and the two counters on either side of
// the frame's throw show where it stopped.
class Faulty : public ComponentOf<Faulty> {
  public:
    static constexpr std::string_view kTypeName = "Faulty";
    static void declare_operations(OperationTable& ops) { ops.add("Explode", &Faulty::Explode); }
    // Indexing an empty list throws, which makes this the failing delayed call.
    void Explode() {
        List<int> empty;
        (void)empty[0];
    }
    Handle<SceneObject> missing;
    int frames_run = 0;
    // Stays at 0 as long as the exception leaves `on_frame` at the null reference.
    int after_failure = 0;

  protected:
    void on_start() override { throw std::runtime_error("start went wrong"); }
    void on_frame() override {
        ++frames_run;
        missing->set_active(true);  // never set: a null reference
        ++after_failure;
    }
};

// The healthy neighbour: its count shows that failures elsewhere cost it no frame.
class Counter : public ComponentOf<Counter> {
  public:
    static constexpr std::string_view kTypeName = "Counter";
    int frames_run = 0;

  protected:
    void on_frame() override { ++frames_run; }
};

using Guard = EngineTest;

TEST_F(Guard, AFailingCallbackEndsAloneAndTheNextOneRuns) {
    auto o = make("bad object");
    auto f = o->add_component<Faulty>();
    auto c = make("good")->add_component<Counter>();
    // A delay of 0 makes the call due in the first of the three frames.
    f->invoke("Explode", 0.0f);
    frames(3);
    // A failed start does not switch the component off, and a failed frame does not stop the next:
    // all three frames reach it.
    EXPECT_EQ(f->frames_run, 3);
    EXPECT_EQ(f->after_failure, 0);
    EXPECT_EQ(c->frames_run, 3);
    EXPECT_TRUE(log.contains("error: Faulty on 'bad object', start step: start went wrong"));
    // A repeated failure is logged each time, one line for each of the three frames.
    EXPECT_EQ(std::count_if(log.lines().begin(), log.lines().end(),
                            [](const std::string& l) {
                                return l.find("frame step: null reference") != std::string::npos;
                            }),
              3);
    // The delayed call is used up by its failure and is not tried again in the later frames, so it
    // leaves a single line.
    EXPECT_EQ(std::count_if(log.lines().begin(), log.lines().end(),
                            [](const std::string& l) {
                                return l.find("delayed call Explode: index 0 is out of range") !=
                                       std::string::npos;
                            }),
              1);
}

TEST_F(Guard, AFailingSceneBuildStillLeavesAWorkingEngine) {
    // The builder throws after its first object is complete. The exception does not leave
    // `load_scene_now`, and that object stays in the scene and runs both frames.
    engine().register_scene("Broken", [](Engine& e) {
        e.create_object("first")->add_component<Counter>();
        throw std::runtime_error("bad scene data");
    });
    engine().load_scene_now("Broken");
    frames(2);
    EXPECT_TRUE(log.contains("error: engine, building scene \"Broken\": bad scene data"));
    EXPECT_EQ(engine().find_component<Counter>()->frames_run, 2);
}

}  // namespace
}  // namespace fb::test
