#pragma once
// Scene objects: a name, a tag, an own active flag, a parent and ordered children, a
// transform and components. World position and rotation are derived through the parents and
// cached: a change of a local transform or of the parent marks the object and its
// descendants, and the next world query recomputes what is marked.
// Axes: x to the right, y up, z into the screen; an object's local right, up and forward are
// +x, +y and +z. Rotations are unit quaternions (see platform/math/rotation.h).
//
// Objects are created and destroyed through the Engine. A template is an object hierarchy
// kept outside any scene: it gets no callbacks and takes part in no physics.

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/entity.h"
#include "platform/core/handle.h"

namespace fb {

class Engine;
class RigidBody2D;

enum class Space { Self, World };

class SceneObject : public Entity {
  public:
    ~SceneObject() override;
    SceneObject(const SceneObject&) = delete;
    SceneObject& operator=(const SceneObject&) = delete;

    Handle<SceneObject> handle() { return Handle<SceneObject>(this); }
    Engine& engine() const { return *m_engine; }

    const std::string& name() const { return m_name; }
    void set_name(std::string name) { m_name = std::move(name); }
    const std::string& tag() const { return m_tag; }
    void set_tag(std::string tag) { m_tag = std::move(tag); }
    bool compare_tag(std::string_view tag) const { return m_tag == tag; }

    bool is_template() const { return m_template; }
    bool is_destroy_pending() const { return m_destroy_pending; }
    bool survives_scene_load() const;

    // Active flags. Activating an object runs the creation steps that were waiting for it
    // (and for its descendants that become active in the hierarchy with it).
    bool active_self() const { return m_active; }
    bool active_in_hierarchy() const { return m_hierarchy_active; }
    void set_active(bool active);
    // Drawn ahead: while this object is inactive, what it and its descendants would draw goes
    // to the draw list's commands ahead (DrawList::ahead), so that the renderer makes their
    // pictures in frames with time to spare before a coming frame shows them (the panel and
    // controls that a press of Play reveals). Only the draw phase reads it.
    bool drawn_ahead() const { return m_drawn_ahead; }
    void set_drawn_ahead(bool on) { m_drawn_ahead = on; }
    // Whether this object is inactive in the hierarchy only because of objects drawn ahead:
    // every inactive one on its way to the root (itself included) is.
    bool drawn_ahead_in_hierarchy() const;

    // Hierarchy. child(i) throws OutOfRangeError for a bad index.
    Handle<SceneObject> parent() const;
    SceneObject* parent_ptr() const { return m_parent; }
    int child_count() const { return static_cast<int>(m_children.size()); }
    Handle<SceneObject> child(int index) const;
    SceneObject& child_ref(int index) const;
    const std::vector<SceneObject*>& children() const { return m_children; }
    int sibling_index() const;
    SceneObject& root();
    // Re-parents (nullptr: to the scene root). keep_world keeps the world position,
    // rotation and (approximately) scale; otherwise the local values are kept. Takes effect
    // at once: the old parent's child count drops in this call.
    void set_parent(SceneObject* parent, bool keep_world = true);
    void set_parent(const Handle<SceneObject>& parent, bool keep_world = true) {
        set_parent(parent.get(), keep_world);
    }

    // Transform, local.
    const glm::vec3& local_position() const { return m_local_position; }
    void set_local_position(const glm::vec3& p) {
        m_local_position = p;
        transform_changed();
    }
    const glm::quat& local_rotation() const { return m_local_rotation; }
    void set_local_rotation(const glm::quat& q);
    const glm::vec3& local_scale() const { return m_local_scale; }
    void set_local_scale(const glm::vec3& s) {
        m_local_scale = s;
        transform_changed();
    }
    glm::vec3 local_euler_angles() const;
    void set_local_euler_angles(const glm::vec3& degrees);

    // Transform, world.
    glm::mat4 local_to_world() const { return world().matrix; }
    glm::mat4 world_to_local() const;
    glm::vec3 position() const {
        return m_parent ? glm::vec3(world().matrix[3]) : m_local_position;
    }
    void set_position(const glm::vec3& world) {
        if (m_parent) {
            set_world_position_through_parents(world);
        } else {
            m_local_position = world;
            transform_changed();
        }
    }
    glm::quat rotation() const { return m_parent ? world().rotation : m_local_rotation; }
    void set_rotation(const glm::quat& world);
    glm::vec3 euler_angles() const;
    // Product of the local scales up the hierarchy (rotation ignored).
    glm::vec3 lossy_scale() const { return m_parent ? world().scale : m_local_scale; }
    glm::vec3 right() const;
    glm::vec3 up() const;
    glm::vec3 forward() const;

    // Moves by v in the object's own axes (Space::Self, scaled as a direction, not by the
    // object's scale) or in world axes.
    void translate(const glm::vec3& v, Space space = Space::Self);
    // Turns by Euler angles (degrees) about the object's own axes or the world axes.
    void rotate(const glm::vec3& euler_degrees, Space space = Space::Self);
    // Forward axis towards target, up as close to world up as possible.
    void look_at(const glm::vec3& target);
    // The shortest turn that points the object's up axis along v (zero v: no rotation).
    void set_up_direction(const glm::vec3& v);

    // Components. An attached component is found until its removal at the end of the frame,
    // even when destroy() has been called on it.
    template <class T, class... Args>
    Handle<T> add_component(Args&&... args) {
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = owned.get();
        attach(std::move(owned));
        return Handle<T>(raw);
    }
    template <class T>
    Handle<T> get_component() const {
        for (const auto& c : m_components)
            if (auto* t = c->template as<T>()) return t;
        return {};
    }
    template <class T>
    std::vector<Handle<T>> get_components() const {
        std::vector<Handle<T>> out;
        for (const auto& c : m_components)
            if (auto* t = c->template as<T>()) out.push_back(t);
        return out;
    }
    // Searches this object and then its descendants, depth first.
    template <class T>
    Handle<T> get_component_in_children(bool include_inactive = false) const {
        if (include_inactive || active_in_hierarchy())
            if (Handle<T> h = get_component<T>()) return h;
        for (SceneObject* c : m_children)
            if (Handle<T> h = c->get_component_in_children<T>(include_inactive)) return h;
        return {};
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return m_components; }

    // The 2D rigid body that owns this object's colliders: its own, or the nearest one up
    // the hierarchy. nullptr when there is none.
    RigidBody2D* owning_body() const {
        for (const SceneObject* o = this; o; o = o->m_parent)
            if (o->m_body) return o->m_body;
        return nullptr;
    }

    // True when this object or a descendant has a component that is a UI element
    // (Component::is_ui_element): the UI system leaves other subtrees alone.
    bool has_ui_elements() const { return m_ui_elements > 0; }

    // Creates a child object (a template's child is a template too).
    Handle<SceneObject> create_child(std::string name);

    // Marks this object (with its children) for removal at the end of the frame.
    void destroy();

  private:
    friend class Engine;
    friend class RigidBody2D;
    SceneObject(Engine& engine, std::string name, bool is_template);

    // The cached world transform and what is derived from it.
    struct World {
        glm::mat4 matrix{1.0f};
        glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
        glm::vec3 scale{1.0f};
        glm::mat4 inverse{1.0f};  // valid while inverse_ok
        bool inverse_ok = false;
        bool plain = true;  // no rotation and unit scale here and in every ancestor
    };
    const World& world() const {
        if (m_world_dirty) update_world();
        return m_world;
    }
    void update_world() const;
    // Marks this object's and its descendants' world transforms for recomputation.
    void transform_changed() {
        if (!m_world_dirty) mark_world_dirty();
    }
    void mark_world_dirty();

    void attach(std::unique_ptr<Component> component);
    void add_child_at_end(SceneObject* child);
    void set_world_position_through_parents(const glm::vec3& world);
    // Adds delta to the UI element count of this object and its ancestors.
    void add_ui_elements(int delta) {
        for (SceneObject* o = this; o; o = o->m_parent) o->m_ui_elements += delta;
    }
    void remove_child(SceneObject* child);
    // Recomputes the cached hierarchy flag of this object and its descendants.
    void refresh_hierarchy_active();

    Engine* m_engine;
    std::string m_name;
    std::string m_tag = "Untagged";
    bool m_active = true;
    bool m_template = false;
    bool m_hierarchy_active = true;  // cached: this and every ancestor active, not a template
    bool m_drawn_ahead = false;
    bool m_destroy_pending = false;
    bool m_survives_load = false;
    SceneObject* m_parent = nullptr;
    std::vector<SceneObject*> m_children;
    std::vector<std::unique_ptr<Component>> m_components;
    RigidBody2D* m_body = nullptr;  // a RigidBody2D among m_components, if any

    glm::vec3 m_local_position{0.0f};
    glm::quat m_local_rotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 m_local_scale{1.0f};
    mutable World m_world;
    mutable bool m_world_dirty = true;
    // Components that are UI elements on this object and its descendants.
    int m_ui_elements = 0;

    std::size_t m_engine_index = 0;  // position in the engine's object table
    std::uint64_t m_sequence = 0;
};

}  // namespace fb

namespace fb {

inline SceneObject& Component::object() const {
    if (!m_object) throw_not_attached();
    return *m_object;
}

inline bool Component::is_active_and_enabled() const {
    return m_enabled && m_object && m_object->active_in_hierarchy();
}

}  // namespace fb
