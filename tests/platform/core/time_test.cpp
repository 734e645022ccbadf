// The clock: fixed steps, frame time inside them, time scale, delayed calls and routines.

#include <gtest/gtest.h>

#include "platform/core/component.h"
#include "platform/core/routine.h"
#include "support/engine_fixture.h"

namespace fb::test {
namespace {

// Records what the engine does to a component: counters for its steps and draws, and a shared call
// log for delayed calls and routines. Tests step the engine with frames() and compare these with
// the clock. Delayed calls are started by name, so an operation has to be in the table below
// before invoke can find it.
class Ticker : public ComponentOf<Ticker> {
  public:
    static constexpr std::string_view kTypeName = "Ticker";
    static void declare_operations(OperationTable& ops) {
        ops.add("A", &Ticker::A);
        ops.add("B", &Ticker::B);
        ops.add("Repeat", &Ticker::Repeat);
    }
    void A() { calls().push_back("A@" + std::to_string(frame_of_call())); }
    void B() { calls().push_back("B@" + std::to_string(frame_of_call())); }
    void Repeat() { ++repeats; }

    int fixed_steps = 0;
    // The frame time as read inside each fixed step, where it has to be the step's length and not
    // the frame's.
    std::vector<float> fixed_frame_times;
    int repeats = 0;
    int frame_steps = 0;
    int overlay_draws = 0;

    // A coroutine with two waits, so the log shows its start, a resumption and its end. It reads
    // the component after each wait, so the component must outlive it.
    Routine waiter(double seconds) {
        calls().push_back("routine begins");
        co_await WaitSeconds{seconds};
        calls().push_back("routine resumed at " + std::to_string(clock().time()));
        co_await WaitSeconds{seconds};
        calls().push_back("routine ends");
    }

  protected:
    void on_fixed_step() override {
        ++fixed_steps;
        fixed_frame_times.push_back(frame_time());
    }

    void on_frame() override { ++frame_steps; }
    void on_draw_overlay() override { ++overlay_draws; }

  private:
    std::uint64_t frame_of_call() const { return clock().frame_count(); }
};

// An engine service that records the passes it takes part in.
struct PassRecorder : EngineSystem {
    // Counts passes that run a frame; a held pass goes to held_input instead, and present is
    // called in both kinds while drawing is on.
    void dispatch_input() override { ++inputs; }
    void held_input(double real_seconds) override {
        ++held_inputs;
        held_seconds += real_seconds;
    }
    void present() override { ++presents; }
    int inputs = 0, held_inputs = 0, presents = 0;
    double held_seconds = 0.0;
};

using Time = EngineTest;

TEST_F(Time, FiftyFixedStepsPerSecondReadingTheFixedStepAsFrameTime) {
    auto t = make("t")->add_component<Ticker>();
    frames(60);  // one second at 1/60 s
    // One second divided by steps of 0.02 s gives 50, although 60 frames ran.
    EXPECT_EQ(t->fixed_steps, 50);
    for (float ft : t->fixed_frame_times) EXPECT_FLOAT_EQ(ft, 0.02f);
    EXPECT_NEAR(engine().clock().frame_time(), 1.0f / 60.0f, 1e-6);

    // A frame longer than the fixed step runs several; real frames are capped at 1/3 s.
    t->fixed_steps = 0;
    set_frame_time(2.0);
    frames(1);
    EXPECT_NEAR(engine().clock().frame_time(), 1.0f / 3.0f, 1e-6);
    // The capped 1/3 s holds 16.67 steps of 0.02 s, so the time left over from earlier frames
    // decides between 16 and 17.
    EXPECT_GE(t->fixed_steps, 16);
    EXPECT_LE(t->fixed_steps, 17);
}

TEST_F(Time, TimeScaleZeroStopsFixedStepsAndGameTimeButNotFrames) {
    auto t = make("t")->add_component<Ticker>();
    frames(1);
    engine().clock().set_time_scale(0.0f);
    t->fixed_steps = 0;
    double before = engine().clock().time();
    auto frames_before = engine().clock().frame_count();
    frames(30);
    EXPECT_EQ(t->fixed_steps, 0);
    EXPECT_EQ(engine().clock().frame_time(), 0.0f);
    EXPECT_EQ(engine().clock().time(), before);
    EXPECT_EQ(engine().clock().frame_count(), frames_before + 30);
    // The 30 passes alone add half a second of real time.
    EXPECT_GT(engine().clock().unscaled_time(), 0.4);
}

TEST_F(Time, AHeldGateRunsNoFrameButKeepsTheServicesAndTheDrawingLive) {
    auto t = make("t")->add_component<Ticker>();
    PassRecorder rec;
    engine().add_system(&rec);
    t->invoke("A", 0.1f);
    frames(1);
    const auto frames_before = engine().clock().frame_count();
    const double time_before = engine().clock().time();
    const double real_before = engine().clock().unscaled_time();
    const int steps_before = t->frame_steps, fixed_before = t->fixed_steps;

    engine().frame_gate().hold(HoldReason::Paused);
    engine().frame_gate().hold(HoldReason::Paused);  // holding twice is holding once
    engine().frame_gate().hold(HoldReason::AdCard);
    // Both reasons are listed once, and ad_card comes first although Paused was held first.
    EXPECT_EQ(engine().frame_gate().reasons(), "ad_card+paused");
    frames(60);  // a second of passes, and the call's due time long past
    EXPECT_EQ(engine().clock().frame_count(), frames_before);
    EXPECT_EQ(engine().clock().time(), time_before);
    EXPECT_EQ(engine().clock().unscaled_time(), real_before);
    EXPECT_EQ(t->frame_steps, steps_before);
    EXPECT_EQ(t->fixed_steps, fixed_before);
    EXPECT_TRUE(calls().empty());
    EXPECT_EQ(rec.held_inputs, 60);
    EXPECT_NEAR(rec.held_seconds, 1.0, 1e-9);
    // One running pass before the hold and 60 held ones.
    EXPECT_EQ(rec.presents, 61);  // every pass draws
    EXPECT_GE(t->overlay_draws, 60);

    engine().frame_gate().release(HoldReason::Paused);
    // Releasing Paused once is enough, though it was held twice, but the gate opens only when no
    // reason is left.
    frames(1);
    EXPECT_EQ(engine().clock().frame_count(), frames_before);  // the ad card still holds
    engine().frame_gate().release(HoldReason::AdCard);
    EXPECT_FALSE(engine().frame_gate().held());
    // The clock goes on from where it stood: one frame of 1/60 s, and the call is due.
    frames(6);
    EXPECT_EQ(engine().clock().frame_count(), frames_before + 6);
    EXPECT_NEAR(engine().clock().time(), time_before + 6.0 / 60.0, 1e-9);
    // The call was due after 0.1 s: one frame before the hold and six after it make 7/60 s, about
    // 0.117 s.
    EXPECT_EQ(calls().size(), 1u);
    EXPECT_EQ(rec.inputs, 7);
    // The recorder is local, so the engine must drop it before the test ends.
    engine().remove_system(&rec);
}

TEST_F(Time, WithDrawingOffFramesRunAsBeforeButNothingIsDrawn) {
    auto t = make("t")->add_component<Ticker>();
    PassRecorder rec;
    engine().add_system(&rec);
    t->invoke("A", 0.1f);
    // Turns off present and the overlay only; input, steps and delayed calls go on.
    engine().set_drawing(false);
    frames(60);
    EXPECT_EQ(t->frame_steps, 60);
    EXPECT_EQ(t->fixed_steps, 50);
    EXPECT_EQ(rec.inputs, 60);
    EXPECT_EQ(calls().size(), 1u) << "the delayed call ran";
    EXPECT_EQ(rec.presents, 0);
    EXPECT_EQ(t->overlay_draws, 0);
    engine().frame_gate().hold(HoldReason::Paused);
    frames(2);
    EXPECT_EQ(rec.held_inputs, 2);
    EXPECT_EQ(rec.presents, 0) << "nor in held passes";
    engine().frame_gate().release(HoldReason::Paused);
    engine().set_drawing(true);
    frames(1);
    EXPECT_EQ(rec.presents, 1);
    EXPECT_EQ(t->overlay_draws, 1);
    engine().remove_system(&rec);
}

TEST_F(Time, PauseRequestsGoToTheHandlerUnderTheGuard) {
    FrameGate& gate = engine().frame_gate();
    gate.request_pause(PauseRequest::Toggle);  // no handler: nothing happens
    std::vector<PauseRequest> seen;
    gate.set_pause_handler([&](PauseRequest r) {
        seen.push_back(r);
        // The second request is recorded before the throw, so seen still holds both, and the guard
        // logs the exception instead of passing it to the caller.
        if (seen.size() == 2) throw std::runtime_error("no pause here");
    });
    gate.request_pause(PauseRequest::Toggle);
    gate.request_pause(PauseRequest::Pause);
    EXPECT_EQ(seen, (std::vector<PauseRequest>{PauseRequest::Toggle, PauseRequest::Pause}));
    EXPECT_TRUE(log.contains("error: engine, pause: no pause here"));
    // An empty function takes the handler away, so the next request is dropped.
    gate.set_pause_handler({});
    gate.request_pause(PauseRequest::Toggle);
    EXPECT_EQ(seen.size(), 2u);
}

TEST_F(Time, CallsDueInOneFrameRunInTheOrderTheyWereStarted) {
    set_frame_time(0.3);
    auto t = make("t")->add_component<Ticker>();
    // B is started first with the later due time; both fall due in the second frame.
    t->invoke("B", 0.58f);
    t->invoke("A", 0.5f);
    frames(2);
    // Game time is 0.3 s and then 0.6 s, so both calls fall due in frame 2. A would come first by
    // due time, but the order of the invoke calls decides.
    EXPECT_EQ(calls(), (std::vector<std::string>{"B@2", "A@2"}));
}

TEST_F(Time, DelayedCallsCountGameTimeAndFreezeAtTimeScaleZero) {
    set_frame_time(0.1);
    auto t = make("t")->add_component<Ticker>();
    t->invoke("A", 0.5f);
    // Brings game time to 0.3 s, so 0.2 s of the delay is left when the clock freezes.
    frames(3);
    engine().clock().set_time_scale(0.0f);
    frames(50);  // five real seconds pass, no game time
    EXPECT_TRUE(calls().empty());
    EXPECT_TRUE(t->is_invoking("A"));
    engine().clock().set_time_scale(1.0f);
    frames(1);
    EXPECT_TRUE(calls().empty());  // 0.4 s of game time so far
    // The fifth frame of game time reaches 0.5 s, and the call runs.
    frames(1);
    EXPECT_EQ(calls().size(), 1u);
}

TEST_F(Time, RepeatingCallsKeepTheirPeriodAndCanBeCancelled) {
    set_frame_time(0.1);
    auto t = make("t")->add_component<Ticker>();
    t->invoke_repeating("Repeat", 1.0f, 1.0f);
    frames(9);
    EXPECT_EQ(t->repeats, 0);
    frames(1);
    EXPECT_EQ(t->repeats, 1);
    frames(20);
    // The first call came at 1.0 s, and 20 more frames add those at 2.0 s and 3.0 s.
    EXPECT_EQ(t->repeats, 3);
    t->cancel_invoke("Repeat");
    frames(30);
    EXPECT_EQ(t->repeats, 3);
    EXPECT_FALSE(t->is_invoking("Repeat"));
}

TEST_F(Time, InvokingAnUndeclaredOperationFailsAtTheCall) {
    auto t = make("t")->add_component<Ticker>();
    // The name is looked up when invoke is called, so the error shows without a single frame
    // running.
    EXPECT_THROW(t->invoke("Nope", 1.0f), UnknownOperationError);
}

TEST_F(Time, RoutinesRunToTheirFirstWaitAndResumeOnGameTime) {
    set_frame_time(0.1);
    auto t = make("t")->add_component<Ticker>();
    t->start_routine(t->waiter(0.25));
    // No frame has run yet: start_routine itself carries the routine to its first wait.
    EXPECT_EQ(calls(), (std::vector<std::string>{"routine begins"}));
    // Game time is 0.2 s, still short of the 0.25 s wait.
    frames(2);
    EXPECT_EQ(calls().size(), 1u);
    frames(1);  // game time 0.3 >= 0.25
    ASSERT_EQ(calls().size(), 2u);
    engine().clock().set_time_scale(0.0f);
    frames(20);
    EXPECT_EQ(calls().size(), 2u);
    engine().clock().set_time_scale(1.0f);
    // Takes game time from 0.3 s to 0.6 s, past the end of the second wait at 0.55 s; the 20
    // frozen frames counted for nothing.
    frames(3);
    EXPECT_EQ(calls().back(), "routine ends");
    // A finished routine leaves the scheduler.
    EXPECT_EQ(engine().scheduler().pending_routines(), 0u);
}

}  // namespace
}  // namespace fb::test
