#pragma once
// Timed routines: a component member written as a coroutine that waits on game time.
//
//     fb::Routine Fps::measure() {
//         for (;;) {
//             co_await fb::WaitSeconds{0.1};
//             ...
//         }
//     }
//     // in on_start(): start_routine(measure());
//
// A started routine runs at once up to its first wait. After that the scheduler resumes it
// in the first frame whose game time has reached the end of the wait (after the frame steps,
// together with delayed calls). It ends with its component.

#include <coroutine>
#include <exception>
#include <utility>

namespace fb {

class Routine {
  public:
    struct promise_type {
        double wait_s = 0.0;
        std::exception_ptr error;

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_never initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : m_handle(h) {}
    Routine(Routine&& other) noexcept : m_handle(std::exchange(other.m_handle, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            reset();
            m_handle = std::exchange(other.m_handle, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { reset(); }

    bool done() const { return !m_handle || m_handle.done(); }
    // Rethrows what the routine threw, if anything, and forgets it.
    void rethrow_error() {
        if (m_handle && m_handle.promise().error) {
            std::exception_ptr e = std::exchange(m_handle.promise().error, nullptr);
            std::rethrow_exception(e);
        }
    }
    double wait_seconds() const { return m_handle ? m_handle.promise().wait_s : 0.0; }
    void resume() { m_handle.resume(); }

  private:
    void reset() {
        if (m_handle) m_handle.destroy();
        m_handle = {};
    }
    Handle m_handle;
};

// Suspends the routine for this many seconds of game time (0: until the next frame).
struct WaitSeconds {
    double seconds = 0.0;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept { h.promise().wait_s = seconds; }
    void await_resume() const noexcept {}
};

}  // namespace fb
