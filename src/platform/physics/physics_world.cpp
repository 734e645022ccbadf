/*
 * Keeps a flat list of colliders as components come and go, and turns it into contact callbacks in
 * evaluate(). One evaluation copies the usable colliders into proxies, files their boxes in the
 * grid under their proxy index, and queries the grid from the proxies that have a body. Surviving
 * pairs are sorted and compared with the previous evaluation's keys to tell new contacts from
 * continuing ones. Only then does tell() run callbacks, so the search itself never sees changes
 * they make. Angles and exact boxes left pending in a proxy are filled in during the search by
 * pose_of() and make_exact().
 */
#include "platform/physics/physics_world.h"

#include <algorithm>
#include <cmath>

#include "platform/core/guard.h"
#include "platform/core/scene_object.h"

namespace fb {

PhysicsWorld::PhysicsWorld(Engine& engine) : m_engine(engine) {
    for (Component* c : engine.all_components())
        if (c) component_added(*c);
    engine.add_system(this);
}

PhysicsWorld::~PhysicsWorld() {
    m_engine.remove_system(this);
}

void PhysicsWorld::component_added(Component& c) {
    if (auto* col = c.as<Collider>()) {
        col->m_world_index = m_colliders.size();
        m_colliders.push_back(col);
    }
}

// Removes in constant time by moving the last collider into the gap: taking A out of [A, B, C]
// leaves [C, B] with C's index set to 0. The removed collider's index is reset last, because when
// it is itself the last entry the line that updates the moved collider writes to it too. The reset
// value exceeds any list size, so a second removal returns early.
void PhysicsWorld::component_removed(Component& c) {
    auto* col = c.as<Collider>();
    if (!col || col->m_world_index >= m_colliders.size()) return;
    std::size_t i = col->m_world_index;
    m_colliders[i] = m_colliders.back();
    m_colliders[i]->m_world_index = i;
    m_colliders.pop_back();
    col->m_world_index = static_cast<std::size_t>(-1);
}

void PhysicsWorld::evaluate() {
    m_proxies.clear();
    m_grid.clear();
    for (Collider* c : m_colliders) {
        if (!c->enabled() || !c->is_created()) continue;
        const SceneObject& o = c->object();
        if (!o.active_in_hierarchy()) continue;
        const ColliderShape& shape = c->shape();
        Proxy p{c, o.owning_body(), {}, {}, c->m_sequence, false, false, false};
        if (shape.kind() == ColliderShape::Kind::circle && shape.offset() == glm::vec2(0.0f)) {
            // A centred circle's box needs no rotation: leave the angle for the few pairs
            // that reach the exact test.
            glm::vec3 pos = o.position();
            glm::vec3 scale = o.lossy_scale();
            p.pose.position = {pos.x, pos.y};
            p.pose.scale = {scale.x, scale.y};
            // The larger axis decides the radius and the sign of a mirrored scale is dropped:
            // radius 2 at scale (-3, 1) gives 6.
            float r = shape.radius() * std::max(std::abs(scale.x), std::abs(scale.y));
            p.box = Aabb{p.pose.position - glm::vec2(r), p.pose.position + glm::vec2(r)};
            p.angle_pending = true;
        } else if (!p.body) {
            // It never queries: file it under a box for any angle (see the header).
            glm::vec3 pos = o.position();
            glm::vec3 scale = o.lossy_scale();
            p.pose.position = {pos.x, pos.y};
            p.pose.scale = {scale.x, scale.y};
            p.box = shape.any_angle_aabb(p.pose.position, p.pose.scale);
            p.angle_pending = true;
            p.loose = true;
            p.exact_pending = true;
            // (A loose box that overflows is no use: take the exact one, as for the others.)
            if (!p.box.is_valid()) {
                p.loose = false;
                make_exact(p);
            }
        } else {
            make_exact(p);
        }
        if (!p.box.is_valid()) continue;
        // The id is the index the proxy is about to get, so this must come before the push_back,
        // and a skipped box must skip both.
        m_grid.insert(static_cast<std::uint32_t>(m_proxies.size()), p.box);
        m_proxies.push_back(p);
    }

    m_now.clear();
    m_contacts.clear();
    // m_proxies does not grow in this loop, so references into it stay valid while pending poses
    // and boxes are filled in place.
    for (std::size_t i = 0; i < m_proxies.size(); ++i) {
        const Proxy& a = m_proxies[i];
        if (!a.body) continue;
        m_grid.query(a.box, [&](std::uint32_t j) {
            if (j == i) return;
            const Proxy& b = m_proxies[j];
            // A pair of two bodies is found from both sides: keep one.
            if (b.body && j < i) return;
            if (a.body == b.body) return;
            if (!a.collider->is_trigger() && !b.collider->is_trigger()) return;
            if (b.loose) {
                // Found by its loose box: it counts where its exact box would have been found.
                Proxy& lazy = m_proxies[j];
                if (lazy.exact_pending) make_exact(lazy);
                if (!lazy.box.is_valid() || !overlaps(lazy.box, a.box)) return;
            }
            if (!overlaps(a.collider->shape(), pose_of(i), b.collider->shape(), pose_of(j))) return;
            // Ordering by sequence gives a pair the same key whichever side queried: 7 finding 3
            // and 3 finding 7 both yield {3, 7}.
            bool a_first = a.sequence < b.sequence;
            const Proxy& lo = a_first ? a : b;
            const Proxy& hi = a_first ? b : a;
            PairKey key{lo.sequence, hi.sequence};
            m_now.push_back(key);
            m_contacts.push_back(
                Contact{Handle<Collider>(lo.collider), Handle<Collider>(hi.collider), key, false});
        });
    }
    // The binary search of the next evaluation relies on this order.
    std::sort(m_now.begin(), m_now.end());
    std::sort(m_contacts.begin(), m_contacts.end(),
              [](const Contact& x, const Contact& y) { return x.key < y.key; });
    for (Contact& c : m_contacts)
        c.begins = !std::binary_search(m_previous.begin(), m_previous.end(), c.key);
    // Must follow the begins test, which needs the old keys, and precede the callbacks, so that
    // current_pairs() already shows this evaluation's pairs to them.
    std::swap(m_previous, m_now);

    // Callbacks may destroy (deferred), deactivate or disable: handles and flags are
    // checked again before every call.
    std::vector<Contact> contacts = m_contacts;
    for (const Contact& c : contacts) {
        if (!c.begins) continue;
        if (Collider* x = c.first.get())
            if (Collider* y = c.second.get()) tell(*x, *y, true);
        if (Collider* x = c.first.get())
            if (Collider* y = c.second.get()) tell(*y, *x, true);
    }
    for (const Contact& c : contacts) {
        if (Collider* x = c.first.get())
            if (Collider* y = c.second.get()) tell(*x, *y, false);
        if (Collider* x = c.first.get())
            if (Collider* y = c.second.get()) tell(*y, *x, false);
    }
}

// Computes the angle at most once per proxy and evaluation, however many pairs ask for it.
const Pose2& PhysicsWorld::pose_of(std::size_t index) {
    Proxy& p = m_proxies[index];
    if (p.angle_pending) {
        p.pose.angle_rad = p.collider->world_pose().angle_rad;
        p.angle_pending = false;
    }
    return p.pose;
}

// Leaves the loose flag set: the grid still holds the wide box, so later queries that reach this
// proxy must still compare against the exact one, now without recomputing it.
void PhysicsWorld::make_exact(Proxy& p) {
    p.pose = p.collider->world_pose();
    p.box = p.collider->shape().world_aabb(p.pose);
    p.angle_pending = false;
    p.exact_pending = false;
}

void PhysicsWorld::tell(Collider& self, Collider& other, bool begin) {
    SceneObject* own = self.object_handle().get();
    if (!own) return;
    auto deliver = [&](SceneObject& receiver) {
        Handle<SceneObject> keep = receiver.handle();
        // Handles are collected first because a callback may change the component list being
        // walked.
        std::vector<Handle<Component>> targets;
        for (const auto& comp : receiver.components()) targets.emplace_back(comp.get());
        for (const Handle<Component>& h : targets) {
            Component* comp = h.get();
            if (!comp || !comp->is_created()) continue;
            // This leaves only the current deliver(); a following one for the body's object
            // repeats the test before its first call.
            if (!self.enabled() || !own->active_in_hierarchy()) return;
            if (begin) {
                guarded(comp, "contact begin", [&] { comp->on_contact_begin(other); });
            } else {
                guarded(comp, "contact stay", [&] { comp->on_contact_stay(other); });
            }
            if (!keep) return;
        }
    };
    deliver(*own);
    RigidBody2D* body = own->owning_body();
    // A body on the collider's own object was already covered by the first deliver(), and would
    // otherwise be told twice.
    if (body && body->object_handle().get() != own) {
        if (SceneObject* body_object = body->object_handle().get()) deliver(*body_object);
    }
}

}  // namespace fb
