/*
 * Keeps an object tree in step with two caches derived from the parent links. The active flag is
 * pushed down the subtree as soon as something changes, whereas a world transform is only marked
 * stale and is rebuilt when next read, ancestors first. Local position, rotation and scale are the
 * stored truth: world setters convert their argument through the parent into local values and then
 * mark the subtree. Re-parenting touches both caches and the UI element counts, so its steps
 * depend on their order.
 */
#include "platform/core/scene_object.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/engine.h"
#include "platform/math/rotation.h"

namespace fb {

SceneObject::SceneObject(Engine& engine, std::string name, bool is_template)
    : m_engine(&engine), m_name(std::move(name)), m_template(is_template) {}

SceneObject::~SceneObject() {
    // Components go first so that their handles die before the object's.
    m_components.clear();
}

// Only the root's flag counts; one set on an object further down has no effect while it has a
// parent.
bool SceneObject::survives_scene_load() const {
    const SceneObject* o = this;
    while (o->m_parent) o = o->m_parent;
    return o->m_survives_load;
}

// Reads just the direct parent's cached flag, so that one must already be right. Each object
// therefore updates itself before its children.
void SceneObject::refresh_hierarchy_active() {
    bool parent_active = m_parent ? m_parent->m_hierarchy_active : true;
    m_hierarchy_active = parent_active && m_active && !m_template;
    for (SceneObject* c : m_children) c->refresh_hierarchy_active();
}

bool SceneObject::drawn_ahead_in_hierarchy() const {
    if (m_hierarchy_active) return false;
    for (const SceneObject* o = this; o; o = o->m_parent)
        if (o->m_template || (!o->m_active && !o->m_drawn_ahead)) return false;
    return true;
}

void SceneObject::set_active(bool active) {
    if (m_active == active) return;
    bool was = active_in_hierarchy();
    m_active = active;
    refresh_hierarchy_active();
    // Switching on an object under an inactive parent changes nothing in the hierarchy, so the
    // engine is not told. When it is told, it gets only the top of the newly active subtree.
    if (!was && active_in_hierarchy()) m_engine->object_became_active(*this);
}

Handle<SceneObject> SceneObject::parent() const {
    return Handle<SceneObject>(m_parent);
}

Handle<SceneObject> SceneObject::child(int index) const {
    return Handle<SceneObject>(&child_ref(index));
}

SceneObject& SceneObject::child_ref(int index) const {
    if (index < 0 || index >= static_cast<int>(m_children.size())) {
        throw OutOfRangeError("child index " + std::to_string(index) + " is out of range: '" +
                              m_name + "' has " + std::to_string(m_children.size()) + " children");
    }
    return *m_children[static_cast<std::size_t>(index)];
}

int SceneObject::sibling_index() const {
    const std::vector<SceneObject*>* list = nullptr;
    std::vector<SceneObject*> roots;
    if (m_parent) {
        list = &m_parent->m_children;
    } else {
        // The list is held in a local because the search below points into it. An object missing
        // from it gives -1.
        roots = m_engine->scene_roots();
        list = &roots;
    }
    auto it = std::find(list->begin(), list->end(), this);
    return it == list->end() ? -1 : static_cast<int>(it - list->begin());
}

SceneObject& SceneObject::root() {
    SceneObject* o = this;
    while (o->m_parent) o = o->m_parent;
    return *o;
}

void SceneObject::add_child_at_end(SceneObject* child) {
    m_children.push_back(child);
}

void SceneObject::remove_child(SceneObject* child) {
    // The remaining children keep their order, so those after the removed one move down an index.
    m_children.erase(std::remove(m_children.begin(), m_children.end(), child), m_children.end());
}

// A stale object has only stale descendants, because rebuilding one rebuilds its ancestors first.
// That is why the walk may stop at a child already marked.
void SceneObject::mark_world_dirty() {
    m_world_dirty = true;
    for (SceneObject* c : m_children)
        if (!c->m_world_dirty) c->mark_world_dirty();
}

void SceneObject::update_world() const {
    // Translation * rotation * scale, built directly (the same values as the three products).
    const glm::mat3 r = glm::mat3_cast(m_local_rotation);
    const glm::vec3& s = m_local_scale;
    const bool plain_local =
        m_local_rotation == glm::quat(1.0f, 0.0f, 0.0f, 0.0f) && s == glm::vec3(1.0f);
    glm::mat4 local(glm::vec4(r[0] * s.x, 0.0f), glm::vec4(r[1] * s.y, 0.0f),
                    glm::vec4(r[2] * s.z, 0.0f), glm::vec4(m_local_position, 1.0f));
    const World* p = m_parent ? &m_parent->world() : nullptr;
    // A plain parent at (5, 0, 0) and a child at local (1, 2, 0) with scale 2 give translation (6,
    // 2, 0); the child's rotation and scale columns need no multiplication.
    if (!p || p->plain) {
        // No parent, or one that only moves (most containers): its translation adds on.
        if (p) local[3] += glm::vec4(glm::vec3(p->matrix[3]), 0.0f);
        m_world.matrix = local;
        m_world.rotation = m_local_rotation;
        m_world.scale = s;
        m_world.plain = plain_local;
    } else {
        m_world.matrix = p->matrix * local;
        m_world.rotation = p->rotation * m_local_rotation;
        m_world.scale = p->scale * s;
        m_world.plain = false;
    }
    // The inverse belongs to the old matrix; world_to_local() rebuilds it on demand.
    m_world.inverse_ok = false;
    m_world_dirty = false;
}

void SceneObject::set_parent(SceneObject* parent, bool keep_world) {
    if (parent == m_parent) return;
    // Starts at the new parent itself, so parenting an object to itself is refused too. It runs
    // before any change, and a throw leaves the tree as it was.
    for (SceneObject* p = parent; p; p = p->m_parent) {
        if (p == this) throw std::invalid_argument("an object cannot become its own descendant");
    }
    // These must be read while the old parent is still linked; afterwards they would be computed
    // through the new one.
    glm::vec3 world_pos = position();
    glm::quat world_rot = rotation();
    glm::vec3 world_scale = lossy_scale();
    bool was = active_in_hierarchy();
    const int ui = m_ui_elements;
    if (m_parent) {
        // The old ancestors give up the whole subtree's count; the object's own count stays, as
        // its subtree is unchanged.
        if (ui) m_parent->add_ui_elements(-ui);
        m_parent->remove_child(this);
    }
    m_parent = parent;
    if (parent) {
        parent->add_child_at_end(this);
        // Must precede refresh_hierarchy_active(), which reads the flag. A move to the root leaves
        // it unchanged.
        m_template = parent->m_template;
        if (ui) parent->add_ui_elements(ui);
    }
    transform_changed();
    refresh_hierarchy_active();
    if (keep_world) {
        set_position(world_pos);
        set_rotation(world_rot);
        glm::vec3 ps = parent ? parent->lossy_scale() : glm::vec3(1.0f);
        // World scale 2 under a parent of scale 4 gives local 0.5. Under a parent scale near zero
        // the world value is taken as the local one, avoiding a division by zero.
        auto safe_div = [](float a, float b) { return std::abs(b) > 1e-12f ? a / b : a; };
        m_local_scale = {safe_div(world_scale.x, ps.x), safe_div(world_scale.y, ps.y),
                         safe_div(world_scale.z, ps.z)};
        transform_changed();
    }
    // Comes last, so the engine meets the object with its final parent and transform.
    if (!was && active_in_hierarchy()) m_engine->object_became_active(*this);
}

void SceneObject::set_local_rotation(const glm::quat& q) {
    m_local_rotation = glm::normalize(q);
    transform_changed();
}

glm::vec3 SceneObject::local_euler_angles() const {
    return fb::euler_angles(m_local_rotation);
}

void SceneObject::set_local_euler_angles(const glm::vec3& degrees) {
    m_local_rotation = fb::euler(degrees);
    transform_changed();
}

glm::mat4 SceneObject::world_to_local() const {
    const World& w = world();
    if (!w.inverse_ok) {
        m_world.inverse = glm::inverse(w.matrix);
        m_world.inverse_ok = true;
    }
    return m_world.inverse;
}

// Needs a parent; set_position() handles roots itself. The determinant is a volume: a uniform
// parent scale of 1e-7 gives about 1e-21 and the call leaves the position alone, while 1e-5 gives
// 1e-15 and is inverted.
void SceneObject::set_world_position_through_parents(const glm::vec3& world) {
    const glm::mat4& parent = m_parent->world().matrix;
    if (std::abs(glm::determinant(parent)) < 1e-18f) {
        // A parent scaled to nothing maps every local point onto its own position.
        return;
    }
    m_local_position = glm::vec3(m_parent->world_to_local() * glm::vec4(world, 1.0f));
    transform_changed();
}

void SceneObject::set_rotation(const glm::quat& world) {
    glm::quat w = glm::normalize(world);
    // World rotation is parent times local, so the parent's inverse goes on the left: parent 30
    // degrees and wanted 90 about the same axis leave 60 locally.
    m_local_rotation = m_parent ? glm::normalize(glm::inverse(m_parent->rotation()) * w) : w;
    transform_changed();
}

glm::vec3 SceneObject::euler_angles() const {
    return fb::euler_angles(rotation());
}

glm::vec3 SceneObject::right() const {
    return fb::rotate(rotation(), {1.0f, 0.0f, 0.0f});
}
glm::vec3 SceneObject::up() const {
    return fb::rotate(rotation(), {0.0f, 1.0f, 0.0f});
}
glm::vec3 SceneObject::forward() const {
    return fb::rotate(rotation(), {0.0f, 0.0f, 1.0f});
}

void SceneObject::translate(const glm::vec3& v, Space space) {
    glm::vec3 d = space == Space::Self ? fb::rotate(rotation(), v) : v;
    // Distances are in world units: under an unrotated parent of scale 2, a world move of 1
    // changes the local position by 0.5.
    set_position(position() + d);
}

void SceneObject::rotate(const glm::vec3& euler_degrees, Space space) {
    glm::quat q = fb::euler(euler_degrees);
    if (space == Space::Self) {
        // The right-hand factor applies first, so multiplying there turns about the object's own
        // axes and multiplying on the left about the world's.
        set_local_rotation(m_local_rotation * q);
    } else {
        set_rotation(q * rotation());
    }
}

void SceneObject::look_at(const glm::vec3& target) {
    glm::vec3 f = target - position();
    // A target at the object's own position gives no direction, so the rotation is kept.
    if (glm::dot(f, f) == 0.0f) return;
    set_rotation(fb::look_rotation(f, {0.0f, 1.0f, 0.0f}));
}

void SceneObject::set_up_direction(const glm::vec3& v) {
    set_rotation(fb::up_direction_rotation(v));
}

// The back pointer is set before binding, and the engine is told only once the component is in the
// list and can be found. The reference stays valid across the move, which transfers only the
// pointer.
void SceneObject::attach(std::unique_ptr<Component> component) {
    Component& c = *component;
    c.m_object = this;
    SlotTable::bind(c);
    m_components.push_back(std::move(component));
    m_engine->component_attached(c);
}

Handle<SceneObject> SceneObject::create_child(std::string name) {
    if (m_template) {
        SceneObject& o = m_engine->new_object(std::move(name), this, true);
        return o.handle();
    }
    return m_engine->create_object(std::move(name), this);
}

void SceneObject::destroy() {
    m_engine->destroy(*this);
}

}  // namespace fb
