/*
 * Connects a component to the engine that runs it. Engine access goes through the attached object,
 * so clock, scheduling and removal calls need an attached component. Delayed calls and routines
 * are turned into absolute game times and handed to the engine's scheduler, while call() runs a
 * named operation at once. Callback failures are formatted here as one log line.
 */
#include "platform/core/component.h"

#include "platform/core/engine.h"
#include "platform/core/guard.h"
#include "platform/core/log.h"
#include "platform/core/scene_object.h"

namespace fb {

// A copy belongs to no object yet and has not been created or started.
Component::Component(const Component& other)
    : Entity(other),
      m_enabled(other.m_enabled),
      m_has_frame(other.m_has_frame),
      m_has_fixed(other.m_has_fixed),
      m_has_overlay(other.m_has_overlay) {}

Component::~Component() = default;

void Component::throw_not_attached() {
    throw NullReferenceError("null reference: the component is not attached");
}

// Unlike object(), this doesn't throw when the component is unattached, which lets
// report_callback_failure() use it.
Handle<SceneObject> Component::object_handle() const {
    return Handle<SceneObject>(m_object);
}

Engine& Component::engine() const {
    return object().engine();
}

const Clock& Component::clock() const {
    return engine().clock();
}

float Component::frame_time() const {
    return engine().clock().frame_time();
}

// The name is checked now, so a misspelt operation throws at the caller and not later when the
// call falls due. At game time 12.0 a delay of 0.5 is queued for 12.5; the final 0.0 is the
// period, meaning a single call.
void Component::invoke(std::string_view operation, float delay_s) {
    Engine& e = engine();
    if (!operations().find(operation)) {
        throw UnknownOperationError(std::string(type_name()) + " has no operation named \"" +
                                    std::string(operation) + "\" to invoke");
    }
    e.scheduler().add_call(*this, operation, e.clock().time() + delay_s, 0.0);
}

void Component::invoke_repeating(std::string_view operation, float first_delay_s, float period_s) {
    Engine& e = engine();
    if (!operations().find(operation)) {
        throw UnknownOperationError(std::string(type_name()) + " has no operation named \"" +
                                    std::string(operation) + "\" to invoke");
    }
    // A period of 0 or less would run every frame forever; treat it as a single call.
    e.scheduler().add_call(*this, operation, e.clock().time() + first_delay_s,
                           period_s > 0.0f ? period_s : 0.0);
}

void Component::cancel_invoke(std::string_view operation) {
    // An empty name is what cancel_invokes() passes to cancel everything, so it is ignored here;
    // otherwise a blank name would wipe all of this component's calls.
    if (!operation.empty()) engine().scheduler().cancel(*this, operation);
}

void Component::cancel_invokes() {
    engine().scheduler().cancel(*this, {});
}

bool Component::is_invoking(std::string_view operation) const {
    return engine().scheduler().has_call(*this, operation);
}

void Component::start_routine(Routine routine) {
    Engine& e = engine();
    // Errors are raised before the done check, so a routine that is both failed and done isn't
    // dropped silently.
    routine.rethrow_error();
    if (routine.done()) return;
    double resume_at = e.clock().time() + routine.wait_seconds();
    e.scheduler().add_routine(*this, std::move(routine), resume_at);
}

// The virtual operations() supplies the concrete class's table, so a call through a Component
// reference still finds the derived class's operations.
void Component::call(std::string_view operation, const OpArg& arg) {
    operations().call(*this, operation, arg);
}

void Component::destroy() {
    engine().destroy(*this);
}

// Builds a line such as "error: Patrol on 'Guard', on_frame: message". A null component is
// reported as "engine", and the object part is left out when the handle yields no object.
void report_callback_failure(const Component* component, std::string_view callback,
                             std::string_view error) {
    std::string line = "error: ";
    if (component) {
        line += component->type_name();
        if (SceneObject* o = component->object_handle().get()) {
            line += " on '" + o->name() + "'";
        }
    } else {
        line += "engine";
    }
    line += ", ";
    line += callback;
    line += ": ";
    line += error;
    Log::line(line);
}

}  // namespace fb
