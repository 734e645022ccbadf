#pragma once
// Trigger contacts, evaluated after every fixed step.
//
// Overlapping pairs are found among the enabled colliders of objects active in the scene
// hierarchy. A pair counts when at least one collider is a trigger and at least one side
// belongs to a rigid body; two colliders of the same body never pair. A counting pair that
// overlaps now and did not at the previous evaluation begins; every counting pair that
// overlaps now, beginning ones included, stays.
//
// For each pair the engine tells the components of each collider's own object and then, when
// the collider belongs to a body on another object, the components of that object; each gets
// the other collider. Pairs are told in a fixed order (by the colliders' creation order), the
// lower collider's side first; all begins of a step come before its stays. A side whose
// object a callback has meanwhile deactivated, or whose collider it has disabled, is no
// longer told.
//
// Broadphase: a uniform grid rebuilt each step, queried only by colliders that belong to a
// body, since pairs where neither side has one never count (bench/broadphase_bench.cpp
// compares it with Box2D's dynamic tree). The colliders that query go in with their exact
// boxes; the others (most of them), unless they are centred circles, go in with a box that
// holds them at any angle, and the angle and the exact box are worked out only for those that
// a query reaches, which then count only when the exact box overlaps too: the same pairs as
// exact boxes everywhere, without turning every shape at every step.

#include <cstdint>
#include <vector>

#include "platform/core/engine.h"
#include "platform/physics/collider.h"
#include "platform/physics/spatial_grid.h"

namespace fb {

// Whoever puts an engine together registers the physics world with it, like any other
// system: constructing one registers it (colliders that already exist included) and
// destroying it unregisters it, so it must not outlive its engine.
class PhysicsWorld : public EngineSystem {
  public:
    explicit PhysicsWorld(Engine& engine);
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    void component_added(Component& c) override;
    void component_removed(Component& c) override;
    void after_fixed_step() override { evaluate(); }
    void scene_unloading() override { m_previous.clear(); }

    // Finds the overlapping pairs now and delivers the callbacks.
    void evaluate();

    struct PairKey {
        std::uint64_t a = 0;  // creation sequence of the lower collider
        std::uint64_t b = 0;
        friend bool operator==(const PairKey&, const PairKey&) = default;
        friend auto operator<=>(const PairKey&, const PairKey&) = default;
    };
    // The counting pairs found by the last evaluation (sorted).
    const std::vector<PairKey>& current_pairs() const { return m_previous; }
    std::size_t collider_count() const { return m_colliders.size(); }

  private:
    struct Proxy {
        Collider* collider;
        RigidBody2D* body;
        Pose2 pose;
        Aabb box;
        std::uint64_t sequence;
        bool angle_pending;  // pose.angle_rad not computed yet
        // The grid holds a looser box (ColliderShape::any_angle_aabb) than the exact one...
        bool loose;
        // ... and the exact box and pose have not been worked out yet (box is the loose one).
        bool exact_pending;
    };
    struct Contact {
        Handle<Collider> first;  // the lower collider
        Handle<Collider> second;
        PairKey key;
        bool begins;
    };

    void tell(Collider& self, Collider& other, bool begin);
    const Pose2& pose_of(std::size_t index);
    // The collider's world pose and exact box, as found for a proxy that goes in exactly.
    static void make_exact(Proxy& p);

    Engine& m_engine;
    std::vector<Collider*> m_colliders;
    std::vector<Proxy> m_proxies;
    std::vector<Contact> m_contacts;
    std::vector<PairKey> m_previous;
    std::vector<PairKey> m_now;
    SpatialGrid m_grid;
};

}  // namespace fb
