#pragma once
// The engine: owns the scene objects, the clock, the scheduler, the scenes and the frame.
//
// One frame (run_frame):
//   1. pending start steps;
//   2. fixed steps that have fallen due, each followed by the trigger contacts;
//   3. input: queued pointer and key events go to the systems (the UI) and their handlers;
//   4. frame steps;
//   5. delayed and repeating calls and routines that have fallen due;
//   6. draw (world, UI, immediate-mode overlay) through the systems;
//   7. end of frame: destructions take effect, then a requested scene load.
//
// The app's loop calls run_pass once a pass: a frame, or, while the frame gate is held (an
// advertisement card, the player's pause, a minimised window), a held pass: the systems take
// their input through held_input and the picture is drawn again (steps 6 and the systems'
// present), with no game time, no steps and no calls (see frame_gate.h).
//
// Exactly one Engine exists at a time; Engine::current() reaches it.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/clock.h"
#include "platform/core/frame_gate.h"
#include "platform/core/handle.h"
#include "platform/core/scene_object.h"
#include "platform/core/scheduler.h"

namespace fb {

class Store;

// Engine services that hook into fixed points of the frame (physics, UI, rendering...). The
// engine does not own them: whoever builds the engine adds them (add_system) and removes them
// before the engine goes.
class EngineSystem {
  public:
    virtual ~EngineSystem() = default;
    virtual void component_added(Component&) {}
    virtual void component_removed(Component&) {}
    virtual void after_fixed_step() {}
    virtual void dispatch_input() {}
    // Instead of dispatch_input, in a pass that runs no frame because the frame gate is held;
    // `real_seconds` is the pass's real length. Only what stays live over a held game (an
    // advertisement card, a pause card) acts here: no game time passes.
    virtual void held_input(double /*real_seconds*/) {}
    virtual void draw() {}
    // After the components' overlay draw steps: the frame is complete.
    virtual void present() {}
    // Before the objects of the old scene are removed at a scene load.
    virtual void scene_unloading() {}
    virtual void scene_loaded() {}
    // Last in every pass, held or not, once its scene load (if any) has taken place: no game
    // code runs between this and the next pass.
    virtual void pass_ended() {}
};

using SceneBuilder = std::function<void(Engine&)>;

class Engine {
  public:
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& current();
    static bool has_current();

    // --- objects
    Handle<SceneObject> create_object(std::string name, SceneObject* parent = nullptr);
    Handle<SceneObject> create_object(std::string name, const Handle<SceneObject>& parent) {
        return create_object(std::move(name), parent.get());
    }
    // A template: an object hierarchy outside the scene, for instantiate().
    Handle<SceneObject> create_template(std::string name);
    // Copies the whole hierarchy of `original` with its components and their field values
    // under `parent` (nullptr: the scene root). The copy keeps the original's local transform
    // and name. Handles inside the copy that pointed into the original point into the copy.
    Handle<SceneObject> instantiate(const SceneObject& original, SceneObject* parent = nullptr);
    Handle<SceneObject> instantiate(const Handle<SceneObject>& original,
                                    const Handle<SceneObject>& parent = {}) {
        return instantiate(original.checked(), parent.get());
    }
    // Marks for removal at the end of the frame.
    void destroy(SceneObject& object);
    void destroy(Component& component);
    // The root objects of the scene, in creation order (templates excluded).
    std::vector<SceneObject*> scene_roots() const;
    std::size_t object_count() const { return m_objects.size(); }
    // Finds the first live component of type T among active scene objects.
    template <class T>
    Handle<T> find_component() const {
        for (Component* c : m_components)
            if (auto* t = c ? c->template as<T>() : nullptr;
                t && !t->m_destroy_pending && t->is_active_and_enabled())
                return t;
        return {};
    }
    // Every live component in creation order (for tools, dumps and tests).
    const std::vector<Component*>& all_components() const { return m_components; }
    Component* find_component_by_type_name(std::string_view type_name) const;
    void mark_survives_scene_load(SceneObject& object);

    // --- time and frames
    Clock& clock() { return m_clock; }
    const Clock& clock() const { return m_clock; }
    Scheduler& scheduler() { return m_scheduler; }
    // Runs one whole frame of the given real length (seconds).
    void run_frame(double real_seconds);
    // Headless runs use a fixed real frame time (default 1/60 s) so they repeat exactly.
    void set_headless_frame_time(double seconds) { m_headless_frame_time = seconds; }
    double headless_frame_time() const { return m_headless_frame_time; }
    // `count` passes of the headless frame time (frames, or held passes while held).
    void run_frames(int count);
    // Whether frames run now: the app and the services that cover the game hold it.
    FrameGate& frame_gate() { return m_frame_gate; }
    const FrameGate& frame_gate() const { return m_frame_gate; }
    // One pass of the app's loop of the given real length: run_frame, or a held pass while
    // the frame gate is held.
    void run_pass(double real_seconds);

    // --- scenes
    void register_scene(std::string name, SceneBuilder builder);
    int scene_index(std::string_view name) const;  // -1 when not registered
    // Takes effect at the end of the current frame (or at once when no frame is running and
    // no scene is loaded yet).
    void load_scene(std::string_view name);
    void load_scene(int index);
    // Loads a scene right now, outside a frame (start-up, tests).
    void load_scene_now(std::string_view name);
    int active_scene_index() const { return m_active_scene; }
    std::string active_scene_name() const;
    bool scene_load_pending() const { return m_pending_scene.has_value(); }
    // Whether the last pass loaded a scene at its end, after its draw phase: what it drew
    // is a scene that is gone (a window need not show it).
    bool last_pass_replaced_its_scene() const { return m_replaced_after_draw; }
    // Whether passes run their draw phase (on unless set): a run that shows no frame and
    // takes no picture of one turns it off, and then no system draws, no overlay draw step
    // runs and the draw list keeps what was drawn last. Nothing else of a frame changes.
    bool drawing() const { return m_drawing; }
    void set_drawing(bool on) { m_drawing = on; }
    std::size_t scene_load_count() const { return m_scene_loads; }

    // --- services
    void add_system(EngineSystem* system);
    void remove_system(EngineSystem* system);
    // The persistent store; throws NullReferenceError when none has been set.
    Store& store();
    void set_store(Store* store) { m_store = store; }
    bool has_store() const { return m_store != nullptr; }
    // Asks the application to end (the window loop or runner checks it).
    void request_quit() { m_quit_requested = true; }
    bool quit_requested() const { return m_quit_requested; }

    // The frame phase that is running, for diagnostics and assertions.
    enum class Phase { Idle, Start, Fixed, Input, Frame, Calls, Draw, EndOfFrame, SceneBuild };
    Phase phase() const { return m_phase; }

  private:
    friend class SceneObject;
    friend class Component;

    SceneObject& new_object(std::string name, SceneObject* parent, bool is_template);
    void register_component(Component& c);
    void component_attached(Component& c);
    void run_creation(Component& c);
    void run_pending_creations(SceneObject& root);
    void object_became_active(SceneObject& object);
    void run_pending_starts();
    void run_fixed_steps();
    void run_frame_steps();
    void run_held_pass(double real_seconds);
    void draw_phase();
    void end_of_frame();
    void remove_object_tree(SceneObject& object);
    void remove_component(Component& c);
    void apply_scene_load(int index);
    void compact_components();
    template <class Step>
    void run_step_list(std::vector<Component*>& list, bool Component::*has_step, Step step);
    SceneObject* copy_tree(const SceneObject& original, SceneObject* parent,
                           SlotTable::Remap& remap,
                           std::vector<std::pair<const Component*, SlotTable::Id>>& comps,
                           std::vector<SceneObject*>& made);

    Clock m_clock;
    FrameGate m_frame_gate;
    Scheduler m_scheduler;
    Store* m_store = nullptr;
    std::vector<EngineSystem*> m_systems;

    std::vector<std::unique_ptr<SceneObject>> m_objects;  // scene objects and templates
    std::vector<Component*> m_components;                 // live components, creation order
    // The components of m_components whose class may still have a fixed step, a frame step
    // or an overlay draw step, in the same order: the step loops walk these instead of every
    // component. A class found to have none (its m_has_* flag cleared) drops out at the next
    // walk. Removed components stay in them, as dangling pointers, only until
    // compact_components rebuilds them, which runs before the next walk.
    std::vector<Component*> m_fixed_steppers;
    std::vector<Component*> m_frame_steppers;
    std::vector<Component*> m_overlay_drawers;
    std::vector<Component*> m_pending_create_on_load;  // during a scene build
    std::vector<Component*> m_start_queue;             // created, not yet started
    bool m_components_dirty = false;
    std::vector<Handle<SceneObject>> m_destroy_queue;
    std::vector<Handle<Component>> m_component_destroy_queue;

    struct SceneEntry {
        std::string name;
        SceneBuilder builder;
    };
    std::vector<SceneEntry> m_scenes;
    int m_active_scene = -1;
    std::optional<int> m_pending_scene;
    bool m_replaced_after_draw = false;
    bool m_drawing = true;
    std::size_t m_scene_loads = 0;

    std::uint64_t m_next_sequence = 1;
    double m_headless_frame_time = 1.0 / 60.0;
    bool m_quit_requested = false;
    bool m_building_scene = false;
    Phase m_phase = Phase::Idle;
};

}  // namespace fb
