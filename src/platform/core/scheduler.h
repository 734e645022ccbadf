#pragma once
// Delayed and repeating calls, and timed routines, as data: (component, operation name, due
// time, period, start sequence). Due calls run once per frame, after the frame steps, in the
// order in which they were started. They count game time, so they stand still at time
// scale 0. A call whose component is gone never runs; a scene load removes the calls of
// every object it discards. A call keeps running while its object is merely inactive.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/handle.h"
#include "platform/core/routine.h"

namespace fb {

class Component;

class Scheduler {
  public:
    void add_call(Component& target, std::string_view operation, double due, double period);
    void cancel(const Component& target, std::string_view operation);  // empty: all
    bool has_call(const Component& target, std::string_view operation) const;
    void add_routine(Component& target, Routine routine, double due);

    // Runs everything due at game time `now`. Calls started meanwhile wait for a later frame.
    void run_due(double now);

    // Forgets calls and routines whose component is gone.
    void purge();
    std::size_t pending_calls() const { return m_calls.size(); }
    std::size_t pending_routines() const { return m_routines.size(); }
    void clear();

  private:
    struct Call {
        Handle<Component> target;
        std::string operation;
        double due = 0.0;
        double period = 0.0;  // <= 0: once
        std::uint64_t sequence = 0;
        bool cancelled = false;
    };
    struct PendingRoutine {
        Handle<Component> target;
        Routine routine;
        double due = 0.0;
        std::uint64_t sequence = 0;
    };

    std::vector<Call> m_calls;
    std::vector<PendingRoutine> m_routines;
    std::uint64_t m_next_sequence = 1;
};

}  // namespace fb
