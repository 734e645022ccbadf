/*
 * Runs delayed calls and resumes waiting routines once game time reaches their due time. Both
 * kinds draw from one sequence counter, which fixes their order within a run and serves as a
 * stable identity while the vectors change. Cancelled calls are only marked, and purge removes
 * them together with entries whose target is gone.
 */
#include "platform/core/scheduler.h"

#include <algorithm>

#include "platform/core/component.h"
#include "platform/core/engine.h"
#include "platform/core/guard.h"

namespace fb {

void Scheduler::add_call(Component& target, std::string_view operation, double due, double period) {
    m_calls.push_back(Call{Handle<Component>(target), std::string(operation), due, period,
                           m_next_sequence++, false});
}

void Scheduler::cancel(const Component& target, std::string_view operation) {
    for (Call& c : m_calls) {
        // An empty operation name matches every call of the target. Routines are not affected.
        if (c.target.get() == &target && (operation.empty() || c.operation == operation)) {
            c.cancelled = true;
        }
    }
}

bool Scheduler::has_call(const Component& target, std::string_view operation) const {
    return std::any_of(m_calls.begin(), m_calls.end(), [&](const Call& c) {
        return !c.cancelled && c.target.get() == &target &&
               (operation.empty() || c.operation == operation);
    });
}

void Scheduler::add_routine(Component& target, Routine routine, double due) {
    m_routines.push_back(
        PendingRoutine{Handle<Component>(target), std::move(routine), due, m_next_sequence++});
}

void Scheduler::run_due(double now) {
    // Repeated addition drifts: 0.1 added three times gives 0.30000000000000004, which would miss
    // a frame at 0.3 without this margin.
    constexpr double kTolerance = 1e-9;
    // Work items in start order: calls and routines share one sequence.
    struct Due {
        std::uint64_t sequence;
        bool routine;
    };
    // The list is fixed before anything runs, so work added during the run waits for the next one,
    // even if already due.
    std::vector<Due> due;
    for (const Call& c : m_calls) {
        if (!c.cancelled && c.due <= now + kTolerance) due.push_back({c.sequence, false});
    }
    for (const PendingRoutine& r : m_routines) {
        if (r.due <= now + kTolerance) due.push_back({r.sequence, true});
    }
    if (due.empty()) return;
    std::sort(due.begin(), due.end(),
              [](const Due& a, const Due& b) { return a.sequence < b.sequence; });

    for (const Due& d : due) {
        if (!d.routine) {
            // Look the call up again: an earlier call may have cancelled it or added calls.
            auto it = std::find_if(m_calls.begin(), m_calls.end(),
                                   [&](const Call& c) { return c.sequence == d.sequence; });
            if (it == m_calls.end() || it->cancelled) continue;
            Component* target = it->target.get();
            if (!target) {
                it->cancelled = true;
                continue;
            }
            // The name is copied and the entry updated before the call, since the operation may
            // add calls and so invalidate the iterator.
            std::string op = it->operation;
            if (it->period > 0.0) {
                // Counts from the old due time, not from now: due 1.0 with period 0.5, run at 1.2,
                // is next due at 1.5. A call that is far behind still runs once per pass.
                it->due += it->period;
            } else {
                // Marked before it runs, so has_call no longer reports this call from inside its
                // own operation.
                it->cancelled = true;
            }
            guarded(target, "delayed call " + op, [&] { target->operations().call(*target, op); });
        } else {
            auto it =
                std::find_if(m_routines.begin(), m_routines.end(),
                             [&](const PendingRoutine& r) { return r.sequence == d.sequence; });
            if (it == m_routines.end()) continue;
            Component* target = it->target.get();
            if (!target) continue;  // purged below
            // Resuming can start routines (and so grow the vector): work on a moved-out copy.
            Routine routine = std::move(it->routine);
            std::uint64_t sequence = it->sequence;
            m_routines.erase(it);
            bool ok = guarded(target, "routine", [&] {
                routine.resume();
                // An exception in the coroutine is held in its promise; rethrowing it here lets
                // guarded deal with it.
                routine.rethrow_error();
            });
            if (ok && !routine.done()) {
                // The wait counts from this frame's time, so a 0.1 s wait begun at 1.03 ends at
                // 1.13. A finished or failed routine is not put back and is destroyed with the
                // local copy, while a continuing one keeps its sequence and thus its place in the
                // order.
                double resume_at = now + routine.wait_seconds();
                m_routines.push_back(PendingRoutine{Handle<Component>(*target), std::move(routine),
                                                    resume_at, sequence});
            }
        }
    }
    purge();
}

void Scheduler::purge() {
    m_calls.erase(std::remove_if(m_calls.begin(), m_calls.end(),
                                 [](const Call& c) { return c.cancelled || c.target == nullptr; }),
                  m_calls.end());
    m_routines.erase(std::remove_if(m_routines.begin(), m_routines.end(),
                                    [](const PendingRoutine& r) { return r.target == nullptr; }),
                     m_routines.end());
}

void Scheduler::clear() {
    m_calls.clear();
    m_routines.clear();
}

}  // namespace fb
