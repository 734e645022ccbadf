/*
 * Runs the game pass by pass and decides when components are created, started, stepped, drawn and
 * removed. Each pass enters through run_pass, which picks a full frame or a held pass by the frame
 * gate, and a full frame walks its phases in a fixed order. A new component goes through
 * register_component into the live list and the step lists, then run_creation puts it in the start
 * queue, and run_pending_starts lets it into the step walks. Removal is split: destroy() only
 * queues a handle, end_of_frame takes the object or component out, and compact_components closes
 * the holes before the lists are walked again. A scene load reuses the same removal and creation
 * paths, with m_building_scene holding creation back until the builder has returned.
 */
#include "platform/core/engine.h"

#include <algorithm>
#include <cassert>
#include <stdexcept>

#include "platform/core/guard.h"
#include "platform/core/log.h"

namespace fb {
namespace {
Engine* g_current = nullptr;
}

Engine::Engine() {
    // Thrown before g_current is touched. A constructor that throws gets no destructor call, so
    // the engine already running stays registered.
    if (g_current) throw std::logic_error("only one Engine may exist at a time");
    g_current = this;
}

Engine::~Engine() {
    // Remove every object while the systems still listen, then the systems.
    std::vector<Handle<SceneObject>> roots;
    // Roots are collected first because remove_object_tree reorders and shrinks m_objects.
    // Templates are included here, since only the missing parent is tested.
    for (const auto& o : m_objects)
        if (!o->m_parent) roots.push_back(o->handle());
    for (const auto& h : roots)
        if (SceneObject* o = h.get()) remove_object_tree(*o);
    m_scheduler.clear();
    m_systems.clear();
    g_current = nullptr;
}

Engine& Engine::current() {
    if (!g_current) throw NullReferenceError("null reference: no engine is running");
    return *g_current;
}

bool Engine::has_current() {
    return g_current != nullptr;
}

// ---------------------------------------------------------------- objects

SceneObject& Engine::new_object(std::string name, SceneObject* parent, bool is_template) {
    std::unique_ptr<SceneObject> owned(new SceneObject(*this, std::move(name), is_template));
    SceneObject& o = *owned;
    SlotTable::bind(o);
    o.m_sequence = m_next_sequence++;
    // Read before the push, so it is the position the object is about to take; remove_object_tree
    // relies on it to find the object without a search.
    o.m_engine_index = m_objects.size();
    m_objects.push_back(std::move(owned));
    if (parent) {
        o.m_parent = parent;
        // Being a template passes down: an object made under a template parent is one too,
        // whatever is_template says, so its components are registered but not created.
        o.m_template = o.m_template || parent->m_template;
        parent->add_child_at_end(&o);
    }
    // (A new object is marked for its first world transform and holds no UI elements.)
    o.refresh_hierarchy_active();
    return o;
}

Handle<SceneObject> Engine::create_object(std::string name, SceneObject* parent) {
    return new_object(std::move(name), parent, false).handle();
}

Handle<SceneObject> Engine::create_template(std::string name) {
    return new_object(std::move(name), nullptr, true).handle();
}

// Copies objects depth first, parent before child, and makes no component yet. Each component only
// gets a reserved id, noted in comps with its original, so that the remap table covers the whole
// tree before the first clone is made.
SceneObject* Engine::copy_tree(const SceneObject& original, SceneObject* parent,
                               SlotTable::Remap& remap,
                               std::vector<std::pair<const Component*, SlotTable::Id>>& comps,
                               std::vector<SceneObject*>& made) {
    SceneObject& copy = new_object(original.m_name, parent, false);
    if (!parent) copy.m_template = false;
    copy.m_tag = original.m_tag;
    copy.m_active = original.m_active;
    // new_object worked this out before m_active was copied, so it is done again here. The
    // children are made further down and so find their parent's final state.
    copy.refresh_hierarchy_active();
    copy.m_local_position = original.m_local_position;
    copy.m_local_rotation = original.m_local_rotation;
    copy.m_local_scale = original.m_local_scale;
    copy.transform_changed();
    remap[original.slot()] = SlotTable::Id{copy.slot(), copy.generation()};
    made.push_back(&copy);
    for (const auto& c : original.m_components) {
        // Reserving the id now lets a component early in the tree hold a handle to one that is
        // cloned later.
        SlotTable::Id id = SlotTable::reserve();
        remap[c->slot()] = id;
        comps.emplace_back(c.get(), id);
    }
    for (const SceneObject* child : original.m_children)
        copy_tree(*child, &copy, remap, comps, made);
    return &copy;
}

// Works in three passes: copy the objects and reserve component ids, clone the components into
// their owners, then register and create them. A copy made under a template stops after
// registration, and one made under an inactive parent waits for object_became_active.
Handle<SceneObject> Engine::instantiate(const SceneObject& original, SceneObject* parent) {
    SlotTable::Remap remap;
    std::vector<std::pair<const Component*, SlotTable::Id>> comps;
    std::vector<SceneObject*> made;
    SceneObject* root = copy_tree(original, parent, remap, comps, made);

    // Every component of the copy exists before any of them is created, so a creation step
    // may reach any other component of the copy.
    std::vector<Component*> copies;
    {
        // Must enclose the clone() calls, because their copy constructors are where handles into
        // the original are turned into handles into the copy.
        SlotTable::RemapScope scope(remap);
        for (auto& [orig, id] : comps) {
            std::unique_ptr<Component> clone = orig->clone();
            // The owner has an entry for sure: copy_tree recorded every object before it listed
            // that object's components, so at() does not throw here.
            auto target = remap.at(orig->m_object->slot());
            SceneObject* owner =
                static_cast<SceneObject*>(SlotTable::lookup(target.slot, target.generation));
            assert(owner);
            clone->m_object = owner;
            // Binds the clone to the id reserved for it, which handles in clones made earlier may
            // already carry.
            SlotTable::bind_reserved(*clone, id);
            // The raw pointer has to be taken before the next statement moves ownership into the
            // owner's list.
            copies.push_back(clone.get());
            owner->m_components.push_back(std::move(clone));
        }
    }
    // When on_attached runs, all clones already sit in their objects, but those later in this loop
    // are not registered yet.
    for (Component* c : copies) {
        register_component(*c);
        c->on_attached();
    }
    if (root->m_template) return root->handle();
    if (m_building_scene) {
        for (Component* c : copies) m_pending_create_on_load.push_back(c);
    } else if (root->active_in_hierarchy()) {
        run_pending_creations(*root);
    }
    return root->handle();
}

// Enters the component in all three step lists, because whether its class has a step is learnt
// only by calling it: the base version clears the m_has_ flag and run_step_list then drops it.
// Systems hear of the component before its own on_attached and on_create.
void Engine::register_component(Component& c) {
    c.m_type = &c.component_type();
    c.m_ui_element = c.is_ui_element();
    if (c.m_ui_element) c.m_object->add_ui_elements(1);
    c.m_sequence = m_next_sequence++;
    c.m_engine_index = m_components.size();
    m_components.push_back(&c);
    m_fixed_steppers.push_back(&c);
    m_frame_steppers.push_back(&c);
    m_overlay_drawers.push_back(&c);
    for (EngineSystem* s : m_systems) s->component_added(c);
}

// The way in for a single component, with the same outcomes as instantiate: a template's component
// stops after attachment, one in a scene being built is queued, one on an active object is created
// at once, and one on an inactive object waits.
void Engine::component_attached(Component& c) {
    register_component(c);
    c.on_attached();
    SceneObject& o = *c.m_object;
    if (o.m_template) return;
    if (m_building_scene) {
        m_pending_create_on_load.push_back(&c);
    } else if (o.active_in_hierarchy()) {
        run_creation(c);
    }
}

void Engine::run_creation(Component& c) {
    if (c.m_created) return;
    // Set before the callback, so an on_create that leads back here, for instance by switching its
    // object off and on, is not run twice.
    c.m_created = true;
    // Queued before on_create runs, so a creation step that ends in an exception still leaves a
    // component that will be started.
    m_start_queue.push_back(&c);
    guarded(&c, "creation step", [&] { c.on_create(); });
}

void Engine::run_pending_creations(SceneObject& root) {
    Handle<SceneObject> keep = root.handle();
    // Indexes, not iterators: a creation step may attach components or create children.
    for (std::size_t i = 0; i < root.m_components.size(); ++i) {
        // A creation step may deactivate the object. The remaining components then stay uncreated
        // until it becomes active again: if the first of three does so, the next run skips the
        // first by its m_created flag and creates the other two.
        if (!keep || !root.active_in_hierarchy()) return;
        Component* c = root.m_components[i].get();
        if (!c->m_created) run_creation(*c);
    }
    for (std::size_t i = 0; i < root.m_children.size(); ++i) {
        if (!keep) return;
        SceneObject* child = root.m_children[i];
        // An inactive child holds back its whole subtree; object_became_active picks it up later.
        if (child->active_in_hierarchy()) run_pending_creations(*child);
    }
}

// Does nothing while a scene is being built, because apply_scene_load creates the queued
// components itself once the builder is done.
void Engine::object_became_active(SceneObject& object) {
    if (m_building_scene || object.m_template) return;
    run_pending_creations(object);
}

void Engine::destroy(SceneObject& object) {
    if (object.m_destroy_pending) return;
    // The flag makes a second destroy() in the same frame do nothing, so the object is queued
    // once.
    object.m_destroy_pending = true;
    m_destroy_queue.push_back(object.handle());
}

void Engine::destroy(Component& component) {
    if (component.m_destroy_pending) return;
    component.m_destroy_pending = true;
    m_component_destroy_queue.push_back(Handle<Component>(component));
}

std::vector<SceneObject*> Engine::scene_roots() const {
    std::vector<SceneObject*> roots;
    for (const auto& o : m_objects)
        if (!o->m_parent && !o->m_template) roots.push_back(o.get());
    // Sorting is needed because m_objects loses creation order: removing B from A, B, C, D moves D
    // into its place and leaves A, D, C.
    std::sort(roots.begin(), roots.end(), [](const SceneObject* a, const SceneObject* b) {
        return a->m_sequence < b->m_sequence;
    });
    return roots;
}

// Prefers the first active and enabled match in creation order, falls back to the first inactive
// one, and returns nullptr when there is neither. Components of templates do not count.
Component* Engine::find_component_by_type_name(std::string_view type_name) const {
    Component* fallback = nullptr;
    for (Component* c : m_components) {
        // Null entries are components removed since the last compaction.
        if (!c || c->type_name() != type_name || c->m_object->m_template) continue;
        if (c->is_active_and_enabled()) return c;
        if (!fallback) fallback = c;
    }
    return fallback;
}

void Engine::mark_survives_scene_load(SceneObject& object) {
    // The mark goes on the root because apply_scene_load looks at roots only; the whole tree
    // around the given object therefore survives.
    object.root().m_survives_load = true;
}

// Unhooks a component but does not free it: the caller still owns it and erases it afterwards. Its
// place in m_components becomes null instead of being closed, so the stored indexes of the others
// stay right until compact_components.
void Engine::remove_component(Component& c) {
    for (EngineSystem* s : m_systems) s->component_removed(c);
    c.on_detached();
    // Gives back the one that register_component added to the objects above; remove_object_tree
    // asserts that the count ends at zero.
    if (c.m_ui_element && c.m_object) c.m_object->add_ui_elements(-1);
    c.m_ui_element = false;
    if (c.m_engine_index < m_components.size() && m_components[c.m_engine_index] == &c)
        m_components[c.m_engine_index] = nullptr;
    // Only components that have not started (or not been created) can sit in these queues.
    if (!c.m_started)
        std::replace(m_start_queue.begin(), m_start_queue.end(), &c,
                     static_cast<Component*>(nullptr));
    if (!c.m_created)
        std::replace(m_pending_create_on_load.begin(), m_pending_create_on_load.end(), &c,
                     static_cast<Component*>(nullptr));
    m_components_dirty = true;
}

void Engine::remove_object_tree(SceneObject& object) {
    // Children first, from the last, so that each removal leaves the others in place.
    while (!object.m_children.empty()) remove_object_tree(*object.m_children.back());
    // All components are detached before any is freed, so a detach step may still reach its
    // neighbours on the same object.
    for (auto& c : object.m_components) remove_component(*c);
    object.m_components.clear();
    assert(object.m_ui_elements == 0 && "every UI element below has been removed");
    // Taking the object out of its parent's list is also what lets the caller's loop over
    // m_children come to an end.
    if (object.m_parent) object.m_parent->remove_child(&object);
    object.m_parent = nullptr;
    std::size_t index = object.m_engine_index;
    assert(index < m_objects.size() && m_objects[index].get() == &object);
    // The last object fills the gap, so nothing else shifts. Removing index 1 of 5 moves the
    // object at 4 to 1, corrects its stored index, and pops the old one, which frees it; the
    // reference passed in is dead after that.
    if (index != m_objects.size() - 1) {
        std::swap(m_objects[index], m_objects.back());
        m_objects[index]->m_engine_index = index;
    }
    m_objects.pop_back();  // releases the slot: handles to the object are none from here on
}

// Closes the holes left by remove_component while keeping creation order, then renumbers: A, null,
// C becomes A, C and the index of C goes from 2 to 1. It must run between a removal and the next
// step walk, since the step lists still hold pointers to freed components until they are rebuilt
// here.
void Engine::compact_components() {
    if (!m_components_dirty) return;
    m_components.erase(std::remove(m_components.begin(), m_components.end(), nullptr),
                       m_components.end());
    for (std::size_t i = 0; i < m_components.size(); ++i) m_components[i]->m_engine_index = i;
    m_start_queue.erase(std::remove(m_start_queue.begin(), m_start_queue.end(), nullptr),
                        m_start_queue.end());
    // The step lists may hold removed components: take them afresh from the live ones.
    auto steppers = [this](std::vector<Component*>& list, bool Component::*has_step) {
        list.clear();
        for (Component* c : m_components)
            if (c->*has_step) list.push_back(c);
    };
    steppers(m_fixed_steppers, &Component::m_has_fixed);
    steppers(m_frame_steppers, &Component::m_has_frame);
    steppers(m_overlay_drawers, &Component::m_has_overlay);
    m_components_dirty = false;
}

// Calls one kind of step on the started, active components and prunes the list in the same walk.
// Say A, B, C, D are listed, B turns out to have no such step, and a step adds E: n is 4, kept
// ends at 3, and erasing index 3 up to 4 leaves A, C, D, E.
template <class Step>
void Engine::run_step_list(std::vector<Component*>& list, bool Component::*has_step, Step step) {
    // Components added by a step wait for the next walk (they have not started anyway).
    // Indexes, not iterators: adding one grows the list. Those still with the step are moved
    // down over those without it as the walk goes, keeping their order.
    const std::size_t n = list.size();
    std::size_t kept = 0;
    for (std::size_t i = 0; i < n; ++i) {
        Component* c = list[i];
        if (!(c->*has_step)) continue;
        // Components that are inactive or not yet started are passed over but keep their place,
        // since they may need the step later.
        if (c->m_started && c->is_active_and_enabled()) step(c);
        // Tested again after the call, because the base version of the step clears the flag while
        // it runs.
        if (c->*has_step) list[kept++] = c;
    }
    list.erase(list.begin() + static_cast<std::ptrdiff_t>(kept),
               list.begin() + static_cast<std::ptrdiff_t>(n));
}

// ---------------------------------------------------------------- frame

void Engine::run_frames(int count) {
    for (int i = 0; i < count; ++i) run_pass(m_headless_frame_time);
}

void Engine::run_pass(double real_seconds) {
    // Reset for every pass, so the flag speaks of the latest one. A held pass leaves it false, as
    // it does not reach end_of_frame.
    m_replaced_after_draw = false;
    if (m_frame_gate.held()) {
        run_held_pass(real_seconds);
    } else {
        run_frame(real_seconds);
    }
    for (EngineSystem* s : m_systems) s->pass_ended();
}

// Leaves the clock, the scheduler and the queues alone. A destroy() or load_scene() requested from
// held_input therefore waits for the next pass that runs a frame.
void Engine::run_held_pass(double real_seconds) {
    if (m_phase != Phase::Idle) throw std::logic_error("run_pass called inside a frame");
    // A negative length counts as 0, and a long stall is cut to kMaxRealFrame.
    const double real = std::clamp(real_seconds, 0.0, Clock::kMaxRealFrame);
    m_phase = Phase::Input;
    for (EngineSystem* s : m_systems) s->held_input(real);
    draw_phase();
    m_phase = Phase::Idle;
}

// Shared by full and held passes. Every system draws before the first overlay step, and present()
// comes after the last one, so the overlays lie inside the finished picture.
void Engine::draw_phase() {
    m_phase = Phase::Draw;
    if (!m_drawing) return;
    for (EngineSystem* s : m_systems) s->draw();
    run_step_list(m_overlay_drawers, &Component::m_has_overlay,
                  [](Component* c) { guarded(c, "overlay draw", [c] { c->on_draw_overlay(); }); });
    for (EngineSystem* s : m_systems) s->present();
}

void Engine::run_frame(double real_seconds) {
    if (m_phase != Phase::Idle) throw std::logic_error("run_frame called inside a frame");
    // Applies to the very first scene: loading it before the clock and the starts lets this same
    // frame already run it. Later requests wait for end_of_frame.
    if (m_active_scene < 0 && m_pending_scene) {
        int index = *m_pending_scene;
        // Cleared before the load, so that a load_scene() made by the builder or by a creation
        // step is kept as a new request.
        m_pending_scene.reset();
        apply_scene_load(index);
    }
    m_clock.begin_frame(real_seconds);

    m_phase = Phase::Start;
    run_pending_starts();

    m_phase = Phase::Fixed;
    run_fixed_steps();

    m_phase = Phase::Input;
    for (EngineSystem* s : m_systems) s->dispatch_input();

    m_phase = Phase::Frame;
    run_frame_steps();

    m_phase = Phase::Calls;
    m_scheduler.run_due(m_clock.time());

    draw_phase();

    m_phase = Phase::EndOfFrame;
    end_of_frame();
    m_phase = Phase::Idle;
}

void Engine::run_pending_starts() {
    // Starts may create components that must start in this same pass, so repeat until no
    // startable component is left.
    for (int pass = 0; pass < 1000; ++pass) {
        // A separate list is needed because on_start may add to m_start_queue while the starts
        // run.
        std::vector<Component*> ready;
        for (Component* c : m_start_queue)
            if (c && !c->m_started && c->m_created && c->is_active_and_enabled())
                ready.push_back(c);
        if (ready.empty()) break;
        std::stable_sort(ready.begin(), ready.end(), [](const Component* a, const Component* b) {
            // With start orders 0, -10 and 0 and sequences 5, 9 and 2, the -10 goes first, then
            // sequence 2, then 5. start_order() is asked at each comparison, so it must give a
            // steady answer during the sort.
            int oa = a->start_order(), ob = b->start_order();
            return oa != ob ? oa < ob : a->m_sequence < b->m_sequence;
        });
        for (Component* c : ready) {
            // An earlier start in this pass may have deactivated it. (Removal happens only at
            // the end of the frame, so the pointer is still good.)
            if (c->m_started || !c->is_active_and_enabled()) continue;
            // Set before the callback, so a start step that throws is not repeated and the
            // component still gets its later steps.
            c->m_started = true;
            guarded(c, "start step", [&] { c->on_start(); });
        }
        // Only started and removed entries leave the queue. Disabled components and those on
        // inactive objects stay and are looked at again next frame.
        m_start_queue.erase(std::remove_if(m_start_queue.begin(), m_start_queue.end(),
                                           [](const Component* c) { return !c || c->m_started; }),
                            m_start_queue.end());
    }
}

void Engine::run_fixed_steps() {
    // May run no step or several: at 60 frames and 50 steps per second of game time, some frames
    // have none.
    while (m_clock.next_fixed_step()) {
        m_clock.set_in_fixed_step(true);
        run_step_list(m_fixed_steppers, &Component::m_has_fixed,
                      [](Component* c) { guarded(c, "fixed step", [c] { c->on_fixed_step(); }); });
        for (EngineSystem* s : m_systems) s->after_fixed_step();
        // Cleared only after the systems' hooks, so contact callbacks made from them still count
        // as inside the fixed step.
        m_clock.set_in_fixed_step(false);
    }
}

void Engine::run_frame_steps() {
    // Components added during the frame steps wait for their start, next frame.
    run_step_list(m_frame_steppers, &Component::m_has_frame,
                  [](Component* c) { guarded(c, "frame step", [c] { c->on_frame(); }); });
}

void Engine::end_of_frame() {
    // Removals can queue nothing new (no game code runs here), but take the queues first.
    auto components = std::move(m_component_destroy_queue);
    // A moved-from vector is only promised to be valid, not empty, hence the clear.
    m_component_destroy_queue.clear();
    for (const Handle<Component>& h : components) {
        Component* c = h.get();
        // Handles are looked up afresh, so a component that is already gone is skipped.
        if (!c) continue;
        SceneObject& o = *c->m_object;
        // Detached while the object is still whole; erasing the entry from the object's list
        // afterwards is what frees the component.
        remove_component(*c);
        auto& list = o.m_components;
        auto it =
            std::find_if(list.begin(), list.end(), [c](const auto& p) { return p.get() == c; });
        // (A body's own detach step has already told its object that it is gone.)
        if (it != list.end()) list.erase(it);
    }
    auto objects = std::move(m_destroy_queue);
    m_destroy_queue.clear();
    // If a parent and its child were both destroyed, the child may go with the parent, and its own
    // handle then gives null here.
    for (const Handle<SceneObject>& h : objects)
        if (SceneObject* o = h.get()) remove_object_tree(*o);
    compact_components();
    m_scheduler.purge();

    if (m_pending_scene) {
        int index = *m_pending_scene;
        m_pending_scene.reset();
        apply_scene_load(index);
        // Set only for a load that follows the draw phase. The first scene, loaded at the start of
        // run_frame, does not count because that frame draws it.
        m_replaced_after_draw = true;
    }
}

// ---------------------------------------------------------------- scenes

void Engine::register_scene(std::string name, SceneBuilder builder) {
    // Names must be unique because scene_index returns the first match, so a second scene of the
    // same name could not be reached by name.
    if (scene_index(name) >= 0)
        throw std::invalid_argument("scene \"" + name + "\" is registered twice");
    m_scenes.push_back(SceneEntry{std::move(name), std::move(builder)});
}

int Engine::scene_index(std::string_view name) const {
    for (std::size_t i = 0; i < m_scenes.size(); ++i)
        if (m_scenes[i].name == name) return static_cast<int>(i);
    return -1;
}

void Engine::load_scene(std::string_view name) {
    int index = scene_index(name);
    if (index < 0)
        throw std::invalid_argument("there is no scene named \"" + std::string(name) + "\"");
    // Only records the request. When several are made in one frame, the last one wins.
    m_pending_scene = index;
}

void Engine::load_scene(int index) {
    // The count is cast to int so that a negative index is compared as negative. With 3 scenes, 0
    // to 2 are accepted.
    if (index < 0 || index >= static_cast<int>(m_scenes.size())) {
        throw OutOfRangeError("scene index " + std::to_string(index) + " is out of range: " +
                              std::to_string(m_scenes.size()) + " scenes are registered");
    }
    m_pending_scene = index;
}

void Engine::load_scene_now(std::string_view name) {
    if (m_phase != Phase::Idle) throw std::logic_error("load_scene_now called inside a frame");
    int index = scene_index(name);
    if (index < 0)
        throw std::invalid_argument("there is no scene named \"" + std::string(name) + "\"");
    apply_scene_load(index);
}

std::string Engine::active_scene_name() const {
    return m_active_scene >= 0 ? m_scenes[static_cast<std::size_t>(m_active_scene)].name
                               : std::string();
}

// Replaces the scene in a fixed order: systems are warned, old roots removed, the builder run,
// creation steps run, systems told. Start steps are not run here; they wait for
// run_pending_starts.
void Engine::apply_scene_load(int index) {
    Phase previous = m_phase;
    m_phase = Phase::SceneBuild;
    for (EngineSystem* s : m_systems) s->scene_unloading();

    std::vector<Handle<SceneObject>> doomed;
    // Templates are not exempt: one that is not marked to survive goes with the old scene, so a
    // builder has to make the templates it needs.
    for (const auto& o : m_objects)
        if (!o->m_parent && !o->m_survives_load) doomed.push_back(o->handle());
    for (const auto& h : doomed)
        if (SceneObject* o = h.get()) remove_object_tree(*o);
    compact_components();
    m_scheduler.purge();
    m_destroy_queue.clear();
    m_component_destroy_queue.clear();

    m_active_scene = index;
    ++m_scene_loads;
    // While this is set, attaching, instantiating and activating queue or skip creation, so no
    // on_create sees a half-built scene.
    m_building_scene = true;
    m_pending_create_on_load.clear();
    // Guarded, so a builder that throws does not stop the load: what it had built by then becomes
    // the scene.
    bool built = guarded(
        nullptr, "building scene \"" + m_scenes[static_cast<std::size_t>(index)].name + "\"",
        [&] { m_scenes[static_cast<std::size_t>(index)].builder(*this); });
    (void)built;
    // Cleared before the creation steps, so components that those steps attach are created on the
    // spot.
    m_building_scene = false;

    // Creation steps of the new scene, in the order the components were attached. A
    // component on an inactive object waits for its object to become active.
    auto pending = std::move(m_pending_create_on_load);
    m_pending_create_on_load.clear();
    for (std::size_t i = 0; i < pending.size(); ++i) {
        Component* c = pending[i];
        // Checked at the moment of its turn, since an earlier creation step may have created this
        // component by activating its object, or may have deactivated that object.
        if (c && !c->m_created && !c->m_object->m_template && c->m_object->active_in_hierarchy())
            run_creation(*c);
    }
    compact_components();
    for (EngineSystem* s : m_systems) s->scene_loaded();
    m_phase = previous;
}

// ---------------------------------------------------------------- services

void Engine::add_system(EngineSystem* system) {
    // Adding a system twice has no effect, so its hooks run once. Systems are called in the order
    // they were added, and a hook must not add or remove systems, because the callers are walking
    // this list.
    if (std::find(m_systems.begin(), m_systems.end(), system) == m_systems.end())
        m_systems.push_back(system);
}

void Engine::remove_system(EngineSystem* system) {
    m_systems.erase(std::remove(m_systems.begin(), m_systems.end(), system), m_systems.end());
}

// Callers that can do without a store ask has_store() first, as this throws instead of returning
// null.
Store& Engine::store() {
    if (!m_store) throw NullReferenceError("null reference: no persistent store is open");
    return *m_store;
}

}  // namespace fb
