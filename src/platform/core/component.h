#pragma once
// Components: the behaviour attached to scene objects.
//
// Lifecycle, as the engine calls it (every call runs under the callback guard: an exception
// ends that one call, is logged in one line, and the engine goes on):
//
//   on_create   once, when the component is attached to an object that is active in the
//               hierarchy, when its scene is loaded, or when an instantiated copy is active.
//               On an inactive object it waits until the object first becomes active in the
//               hierarchy. During a scene load every creation step of the scene runs before
//               any start step.
//   on_start    once, before the component's first frame step, and only while the component
//               is enabled and its object active in the hierarchy. Pending starts run first in
//               a frame, sorted by start_order() and then by creation; components created by a
//               start step start in the same pass.
//   on_fixed_step  at every fixed physics step (50 per second of game time) while active.
//   on_contact_begin / on_contact_stay   after a fixed step, for trigger contacts (see
//               platform/physics/physics_world.h).
//   on_frame    every frame while active in the hierarchy (and enabled).
//   on_draw_overlay   every repaint, for the immediate-mode overlay.
//
// One frame: pending starts; due fixed steps, each followed by contacts; input; frame steps;
// due delayed and repeating calls and routines; draw; end of frame (removals, scene load).
//
// Overrides must not delete objects or components directly; they call destroy(), which takes
// effect at the end of the frame.
//
// Component classes derive from ComponentOf<Derived> and name themselves:
//
//     class Patrol : public fb::ComponentOf<Patrol> {
//     public:
//         static constexpr std::string_view kTypeName = "Patrol";
//         ...
//     };
//
// Instantiating a template copies each component with its copy constructor; handles inside
// the copy that pointed into the template point to the copy's own objects.
//
// Lookups by type (SceneObject::get_component<T>, Component::as<T>) follow a chain of type
// records, one per class, from the component's own class up to Component, instead of a
// dynamic_cast: a few pointer comparisons. An abstract base between Component and the
// concrete classes (such as Collider) derives from Component directly; classes that are not
// components (interfaces mixed in, such as PointerHandler) are found with a cast.

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>

#include "platform/core/entity.h"
#include "platform/core/handle.h"
#include "platform/core/operations.h"
#include "platform/core/routine.h"

namespace fb {

class Engine;
class SceneObject;
class Collider;
class Clock;

class Component;

// One per component class: identity by address, with the record of its base class.
struct ComponentType {
    const ComponentType* base;
};

namespace detail {
// The component class that T derives from: an abstract base derives from Component directly.
template <class T>
struct ComponentBaseOf {
    using type = Component;
};
template <class T>
requires requires {
    typename T::ComponentSelf;
}
struct ComponentBaseOf<T> {
    static_assert(std::is_same_v<typename T::ComponentSelf, T>,
                  "a component class derives from ComponentOf<Itself, Base>");
    using type = typename T::ComponentBase;
};
}  // namespace detail

template <class T>
struct ComponentTypeOf {
    static constexpr ComponentType value{
        &ComponentTypeOf<typename detail::ComponentBaseOf<T>::type>::value};
};
template <>
struct ComponentTypeOf<Component> {
    static constexpr ComponentType value{nullptr};
};

class Component : public Entity {
  public:
    Component() = default;
    Component(const Component& other);
    Component& operator=(const Component&) = delete;
    ~Component() override;

    virtual std::string_view type_name() const = 0;
    virtual std::unique_ptr<Component> clone() const = 0;
    virtual const OperationTable& operations() const = 0;
    // Lower starts first among the components waiting to start in the same frame.
    virtual int start_order() const { return 0; }
    // True for the classes the UI system draws or routes pointers to: objects whose subtree
    // holds none are skipped by its walks. Asked once, when the component is attached.
    virtual bool is_ui_element() const { return false; }
    // The record of this component's own class (see ComponentTypeOf).
    virtual const ComponentType& component_type() const = 0;

    // This component as a T, or nullptr when it is not one.
    template <class T>
    T* as() {
        if constexpr (std::is_base_of_v<Component, T>) {
            return is_type(&ComponentTypeOf<T>::value) ? static_cast<T*>(this) : nullptr;
        } else {
            return dynamic_cast<T*>(this);
        }
    }
    template <class T>
    const T* as() const {
        return const_cast<Component*>(this)->as<T>();
    }

    // The object this component is attached to (throws when it is gone).
    inline SceneObject& object() const;
    Handle<SceneObject> object_handle() const;
    Engine& engine() const;
    const Clock& clock() const;
    // Frame time of the current step: 0.02 inside a fixed step, scaled time otherwise.
    float frame_time() const;

    bool enabled() const { return m_enabled; }
    void set_enabled(bool enabled) { m_enabled = enabled; }
    // Enabled and its object active in the hierarchy.
    inline bool is_active_and_enabled() const;
    bool is_created() const { return m_created; }
    bool is_started() const { return m_started; }
    bool is_destroy_pending() const { return m_destroy_pending; }

    // Delayed and repeating calls of this component's named operations (game time).
    void invoke(std::string_view operation, float delay_s);
    void invoke_repeating(std::string_view operation, float first_delay_s, float period_s);
    // Cancels pending calls of one operation, or all of this component's calls.
    void cancel_invoke(std::string_view operation);
    void cancel_invokes();
    bool is_invoking(std::string_view operation) const;

    // Runs a timed routine of this component (see routine.h).
    void start_routine(Routine routine);

    // Calls one of this component's named operations now.
    void call(std::string_view operation, const OpArg& arg = {});

    // Marks this component for removal at the end of the frame.
    void destroy();

  protected:
    // The default frame, fixed and overlay steps tell the engine that the class has none,
    // so that it stops calling them; an override must not call these base versions.
    virtual void on_create() {}
    virtual void on_start() {}
    virtual void on_frame() { m_has_frame = false; }
    virtual void on_fixed_step() { m_has_fixed = false; }
    virtual void on_contact_begin(Collider& /*other*/) {}
    virtual void on_contact_stay(Collider& /*other*/) {}
    virtual void on_draw_overlay() { m_has_overlay = false; }
    // Called when the component is attached to its object (before on_create), for engine
    // components that keep per-object bookkeeping. Game components rarely need it.
    virtual void on_attached() {}
    virtual void on_detached() {}

  private:
    friend class Engine;
    friend class SceneObject;
    friend class PhysicsWorld;
    [[noreturn]] static void throw_not_attached();
    bool is_type(const ComponentType* wanted) const {
        const ComponentType* t = m_type ? m_type : &component_type();
        for (; t; t = t->base)
            if (t == wanted) return true;
        return false;
    }

    const ComponentType* m_type = nullptr;  // component_type(), cached when attached
    bool m_ui_element = false;              // is_ui_element(), counted in the objects above

    SceneObject* m_object = nullptr;
    bool m_enabled = true;
    bool m_created = false;
    bool m_started = false;
    bool m_destroy_pending = false;
    bool m_has_frame = true;
    bool m_has_fixed = true;
    bool m_has_overlay = true;
    std::uint64_t m_sequence = 0;    // creation order, for a repeatable order of calls
    std::size_t m_engine_index = 0;  // position in the engine's component list
};

template <class Derived, class Base = Component>
class ComponentOf : public Base {
  public:
    using ComponentSelf = Derived;
    using ComponentBase = Base;

    std::string_view type_name() const override { return Derived::kTypeName; }
    const ComponentType& component_type() const override { return ComponentTypeOf<Derived>::value; }
    std::unique_ptr<Component> clone() const override {
        return std::make_unique<Derived>(static_cast<const Derived&>(*this));
    }
    const OperationTable& operations() const override { return operation_table_of<Derived>(); }

    Handle<Derived> handle() { return Handle<Derived>(static_cast<Derived*>(this)); }
};

}  // namespace fb
