// The component lifecycle: creation, start order, frame order, scene loads.

#include <gtest/gtest.h>

#include "platform/core/component.h"
#include "support/engine_fixture.h"

namespace fb::test {
namespace {

// Records every callback as "<label>.<callback>".
class Recorder : public ComponentOf<Recorder> {
  public:
    static constexpr std::string_view kTypeName = "Recorder";
    // The label tells recorders apart in the shared list. Components with a lower order start
    // first, and negative values come before the default of 0.
    explicit Recorder(std::string label = "r", int order = 0)
        : m_label(std::move(label)), m_order(order) {}

    static void declare_operations(OperationTable& ops) { ops.add("Ping", &Recorder::Ping); }
    void Ping() { note("Ping"); }
    int start_order() const override { return m_order; }

    // Runs after the start has been noted, so whatever the hook creates is recorded behind its
    // creator's start.
    std::function<void(Recorder&)> on_start_hook;

  protected:
    void on_create() override { note("create"); }
    void on_start() override {
        note("start");
        if (on_start_hook) on_start_hook(*this);
    }
    void on_frame() override { note("frame"); }
    void on_fixed_step() override { note("fixed"); }
    void on_draw_overlay() override { note("draw"); }

  private:
    // All recorders append to the one list that `calls()` returns, which makes the order across
    // components comparable.
    void note(const std::string& what) { calls().push_back(m_label + "." + what); }
    std::string m_label;
    int m_order;
};

using Lifecycle = EngineTest;

TEST_F(Lifecycle, CreationWaitsForAnInactiveObjectToBecomeActive) {
    auto parent = make("parent");
    parent->set_active(false);
    // The child itself is active; it waits only because its parent is not.
    auto child = make("child", parent);
    child->add_component<Recorder>("c");
    frames(2);
    EXPECT_TRUE(calls().empty());

    parent->set_active(true);  // creation runs at once, inside set_active
    EXPECT_EQ(calls(), (std::vector<std::string>{"c.create"}));
    calls().clear();
    // Activation ran just the creation step. The start waits for the next frame and comes ahead of
    // its other callbacks.
    frames(1);
    ASSERT_GE(calls().size(), 2u);
    EXPECT_EQ(calls()[0], "c.start");

    // Deactivating and activating again does not create a second time.
    parent->set_active(false);
    parent->set_active(true);
    // The list was cleared after the first creation, so a count of 0 means that no second one
    // followed.
    EXPECT_EQ(std::count(calls().begin(), calls().end(), "c.create"), 0);
}

TEST_F(Lifecycle, StartsRunInDeclaredOrderThenCreationOrder) {
    // Attached in an order that differs from the declared one.
    auto o = make("o");
    o->add_component<Recorder>("plain", 0);
    o->add_component<Recorder>("panels", -1);
    o->add_component<Recorder>("game", -2);
    o->add_component<Recorder>("pool", -3);
    o->add_component<Recorder>("plain2", 0);
    // Drops the creation entries, which follow the order of attachment.
    calls().clear();
    frames(1);
    std::vector<std::string> starts;
    // The frame also records other callbacks, so only the starts are picked out, in the order they
    // ran.
    for (const auto& c : calls())
        if (c.ends_with(".start")) starts.push_back(c);
    // Orders -3, -2 and -1 come first. The two components with order 0 keep the order in which
    // they were attached.
    EXPECT_EQ(starts, (std::vector<std::string>{"pool.start", "game.start", "panels.start",
                                                "plain.start", "plain2.start"}));
}

TEST_F(Lifecycle, ComponentsCreatedDuringAStartStartBeforeTheirFirstFrame) {
    auto o = make("o");
    auto spawner = o->add_component<Recorder>("spawner");
    // The hook adds an object while the engine is going through the starts, so the newcomer has to
    // join the pass already under way.
    spawner->on_start_hook = [this](Recorder&) {
        auto child = make("spawned");
        child->add_component<Recorder>("new");
    };
    calls().clear();
    frames(1);
    // A label that is missing gets the list's size, so if "new.start" never ran, the comparison
    // with "new.frame" fails instead of passing by accident.
    auto pos = [&](const std::string& s) {
        return std::find(calls().begin(), calls().end(), s) - calls().begin();
    };
    EXPECT_LT(pos("spawner.start"), pos("new.start"));
    EXPECT_LT(pos("new.start"), pos("new.frame"));
    // Even the spawner's own frame waits until the component it created has started.
    EXPECT_LT(pos("new.start"), pos("spawner.frame"));
}

TEST_F(Lifecycle, OneFrameRunsStartsFixedStepsFramesCallsAndDraw) {
    // A frame of 0.02 s gives exactly one fixed step, so each phase shows up once in the expected
    // list.
    set_frame_time(0.02);
    auto o = make("o");
    auto r = o->add_component<Recorder>("r");
    // With a delay of 0 the call is due in this same frame, where it runs after the frame
    // callbacks and before drawing.
    r->invoke("Ping", 0.0f);
    calls().clear();
    frames(1);
    EXPECT_EQ(calls(),
              (std::vector<std::string>{"r.start", "r.fixed", "r.frame", "r.Ping", "r.draw"}));
}

TEST_F(Lifecycle, SceneLoadCreatesEveryComponentBeforeAnyStart) {
    engine().register_scene("A", [](Engine& e) {
        auto a = e.create_object("a");
        a->add_component<Recorder>("a1");
        auto b = e.create_object("b");
        b->add_component<Recorder>("b1");
        auto hidden = e.create_object("hidden");
        // Deactivated before its component is attached, so "h" gets no creation step.
        hidden->set_active(false);
        hidden->add_component<Recorder>("h");
    });
    engine().load_scene_now("A");
    // Both creations are done when the load returns, with no frame run yet.
    EXPECT_EQ(calls(), (std::vector<std::string>{"a1.create", "b1.create"}));
    calls().clear();
    frames(1);
    ASSERT_GE(calls().size(), 2u);
    EXPECT_EQ(calls()[0], "a1.start");
    EXPECT_EQ(calls()[1], "b1.start");
}

TEST_F(Lifecycle, DisabledComponentGetsNoStartOrFrameUntilEnabled) {
    auto o = make("o");
    auto r = o->add_component<Recorder>("r");
    // The creation step has already run by now. Disabling holds back the start and the frames, and
    // the start is made up for once the component is enabled.
    r->set_enabled(false);
    calls().clear();
    frames(2);
    EXPECT_TRUE(calls().empty());
    r->set_enabled(true);
    frames(1);
    ASSERT_FALSE(calls().empty());
    EXPECT_EQ(calls()[0], "r.start");
}

}  // namespace
}  // namespace fb::test
