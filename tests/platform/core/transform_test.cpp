// Transforms through the hierarchy, and the engine's rotation conventions on objects.

#include <gtest/gtest.h>

#include "platform/math/rotation.h"
#include "support/engine_fixture.h"

namespace fb::test {
namespace {

void expect_near(glm::vec3 a, glm::vec3 b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

using Transform = EngineTest;

TEST_F(Transform, WorldPositionGoesThroughParentsAndBack) {
    auto parent = make("parent");
    parent->set_position({10.0f, 0.0f, 0.0f});
    parent->set_local_rotation(euler({0.0f, 0.0f, 90.0f}));
    parent->set_local_scale({2.0f, 2.0f, 2.0f});
    auto child = make("child", parent);
    child->set_local_position({1.0f, 0.0f, 0.0f});
    // Local +x of the parent points along world +y after the turn, scaled by 2.
    expect_near(child->position(), {10.0f, 2.0f, 0.0f});
    child->set_position({3.0f, -2.0f, 0.0f});
    expect_near(child->position(), {3.0f, -2.0f, 0.0f});
    expect_near(child->lossy_scale(), {2.0f, 2.0f, 2.0f});
    // Up of the child follows the parent's turn: world -x.
    expect_near(child->up(), {-1.0f, 0.0f, 0.0f});
}

TEST_F(Transform, MinusNinetyAboutZSendsUpToTheRightAndYawNinetyFacesRight) {
    auto fish = make("fish");
    fish->set_local_rotation(angle_axis(-90.0f, {0.0f, 0.0f, 1.0f}));
    expect_near(fish->up(), {1.0f, 0.0f, 0.0f});
    fish->translate({0.0f, 2.0f, 0.0f});  // along its own up
    expect_near(fish->position(), {2.0f, 0.0f, 0.0f});

    auto heading = make("heading");
    heading->set_local_rotation(look_rotation({1.0f, 0.0f, 0.0f}));
    EXPECT_NEAR(heading->euler_angles().y, 90.0f, 1e-3f);
    heading->set_up_direction({0.0f, -1.0f, 0.0f});
    expect_near(heading->up(), {0.0f, -1.0f, 0.0f});
}

TEST_F(Transform, DetachingTakesEffectAtOnceAndKeepsTheWorldPlacement) {
    auto container = make("container");
    container->set_position({5.0f, 5.0f, 0.0f});
    auto boss = make("boss", container);
    boss->set_local_position({1.0f, 0.0f, 0.0f});
    boss->set_parent(nullptr);
    EXPECT_EQ(container->child_count(), 0);
    expect_near(boss->position(), {6.0f, 5.0f, 0.0f});
    EXPECT_EQ(boss->parent(), nullptr);
}

TEST_F(Transform, ActiveInHierarchyNeedsEveryAncestor) {
    auto a = make("a");
    auto b = make("b", a);
    auto c = make("c", b);
    b->set_active(false);
    EXPECT_TRUE(c->active_self());
    EXPECT_FALSE(c->active_in_hierarchy());
    b->set_active(true);
    EXPECT_TRUE(c->active_in_hierarchy());
    EXPECT_FALSE(engine().create_template("t")->active_in_hierarchy());
}

// World transforms are cached: every change of an ancestor, of the parent link or of the
// object's own local values shows in the next query.
TEST_F(Transform, CachedWorldPlacementFollowsEveryChangeAboveAndBelow) {
    auto root = make("root");
    auto mid = make("mid", root);
    auto leaf = make("leaf", mid);
    leaf->set_local_position({1.0f, 0.0f, 0.0f});
    expect_near(leaf->position(), {1.0f, 0.0f, 0.0f});

    root->set_position({10.0f, 0.0f, 0.0f});
    expect_near(leaf->position(), {11.0f, 0.0f, 0.0f});
    mid->set_local_scale({3.0f, 3.0f, 3.0f});
    expect_near(leaf->position(), {13.0f, 0.0f, 0.0f});
    expect_near(leaf->lossy_scale(), {3.0f, 3.0f, 3.0f});
    root->set_local_rotation(euler({0.0f, 0.0f, 90.0f}));
    expect_near(leaf->position(), {10.0f, 3.0f, 0.0f});
    expect_near(leaf->up(), {-1.0f, 0.0f, 0.0f});
    glm::vec3 back = glm::vec3(leaf->world_to_local() * glm::vec4(10.0f, 3.0f, 0.0f, 1.0f));
    expect_near(back, {0.0f, 0.0f, 0.0f});

    // Setting a world position under a moved parent, then moving the parent again.
    leaf->set_position({0.0f, 0.0f, 0.0f});
    expect_near(leaf->position(), {0.0f, 0.0f, 0.0f});
    root->set_position({20.0f, 0.0f, 0.0f});
    expect_near(leaf->position(), {10.0f, 0.0f, 0.0f});

    // Re-parenting keeps the world placement, then follows the new parent.
    auto other = make("other");
    other->set_position({0.0f, 5.0f, 0.0f});
    mid->set_parent(other);
    expect_near(leaf->position(), {10.0f, 0.0f, 0.0f});
    other->translate({1.0f, 0.0f, 0.0f}, Space::World);
    expect_near(leaf->position(), {11.0f, 0.0f, 0.0f});
    mid->set_parent(nullptr, false);
    expect_near(mid->position(), mid->local_position());
}

}  // namespace
}  // namespace fb::test
