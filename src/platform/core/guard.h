#pragma once
// The callback guard. Every call the engine makes into a component runs through guarded():
// an exception ends that call only; one diagnostic line names the component, its object,
// the callback and the error; the caller goes on with the next callback. No failure of game
// logic ever ends the process.

#include <exception>
#include <string>
#include <string_view>

namespace fb {

class Component;

void report_callback_failure(const Component* component, std::string_view callback,
                             std::string_view error);

// Returns false when f threw.
template <class F>
bool guarded(const Component* component, std::string_view callback, F&& f) {
    try {
        f();
        return true;
    } catch (const std::exception& e) {
        report_callback_failure(component, callback, e.what());
    } catch (...) {
        report_callback_failure(component, callback, "unknown exception");
    }
    return false;
}

}  // namespace fb
