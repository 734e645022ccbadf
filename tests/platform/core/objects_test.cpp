// Scene objects: destruction at the end of the frame, handles, lists, instantiation.

#include <gtest/gtest.h>

#include "platform/core/component.h"
#include "platform/core/list.h"
#include "support/engine_fixture.h"

namespace fb::test {
namespace {

// A field copied by assignment, as a hand-written copy constructor would copy it.
struct AssignedHandle {
    Handle<SceneObject> target;
    AssignedHandle() = default;
    // The target is first built empty and then assigned, so its copy constructor never runs.
    // Pointing handles into a copied object must therefore work through assignment too.
    AssignedHandle(const AssignedHandle& other) { target = other.target; }
    AssignedHandle& operator=(const AssignedHandle&) = default;
};

// Holds a handle in each form that instantiation has to deal with: to an object, to a component,
// inside a list and inside a nested struct. Plain values beside them show ordinary copying, and
// two counters record delayed calls and creations.
class Holder : public ComponentOf<Holder> {
  public:
    static constexpr std::string_view kTypeName = "Holder";
    static void declare_operations(OperationTable& ops) { ops.add("Tick", &Holder::Tick); }
    void Tick() { ++ticks; }

    int value = 0;
    std::string text;
    Handle<SceneObject> target;       // may point inside or outside the template
    Handle<Holder> peer;              // a component of the same template
    List<Handle<SceneObject>> marks;  // handles in a list are remapped too
    AssignedHandle assigned;          // and handles copied by assignment
    int ticks = 0;
    // Copied like any other field. A template's value stays 0, so a 1 in a copy comes from the
    // copy's own creation step.
    int created = 0;

  protected:
    void on_create() override { ++created; }
};

class Base : public ComponentOf<Base> {
  public:
    static constexpr std::string_view kTypeName = "Base";
};
// Naming `Base` as the second argument makes lookups by `Base` find this class as well.
class Derived : public ComponentOf<Derived, Base> {
  public:
    static constexpr std::string_view kTypeName = "Derived";
};

using Objects = EngineTest;

TEST_F(Objects, DestroyTakesEffectAtTheEndOfTheFrame) {
    auto parent = make("parent");
    auto a = make("a", parent);
    auto b = make("b", parent);
    auto holder = a->add_component<Holder>();

    // Only marks the object. It stays usable for the rest of the frame, so code that still holds
    // it can finish.
    a->destroy();
    // Still live: same place among the children, components reachable.
    EXPECT_EQ(parent->child_count(), 2);
    EXPECT_EQ(parent->child(0), a);
    EXPECT_NE(a, nullptr);
    EXPECT_NE(holder, nullptr);

    frames(1);
    // The handles were never reassigned: they compare equal to null because what they point to is
    // gone.
    EXPECT_EQ(a, nullptr);
    EXPECT_EQ(holder, nullptr);
    EXPECT_EQ(parent->child_count(), 1);
    // The gap closes, so `b` moves from index 1 to index 0.
    EXPECT_EQ(parent->child(0), b);
    // Using a handle to a destroyed object throws instead of reaching freed memory.
    EXPECT_THROW(a->name(), NullReferenceError);
    EXPECT_THROW(holder->value, NullReferenceError);
}

TEST_F(Objects, DestroyingAParentRemovesItsChildrenAndPurgingDropsThem) {
    auto root = make("root");
    List<Handle<SceneObject>> list;
    for (int i = 0; i < 4; ++i) list.add(make("c" + std::to_string(i), root));
    auto grandchild = make("g", list[1]);
    // Destroys c1, which takes the grandchild with it, and then c3. The list itself is not told
    // and keeps its four handles.
    list[1]->destroy();
    list[3]->destroy();
    EXPECT_EQ(list.remove_none(), 0);  // nothing is gone before the end of the frame
    frames(1);
    EXPECT_EQ(grandchild, nullptr);
    // Removes the two dead handles and keeps the order of the others, so c2 moves from index 2 to
    // index 1.
    EXPECT_EQ(list.remove_none(), 2);
    ASSERT_EQ(list.count(), 2);
    EXPECT_EQ(list[0]->name(), "c0");
    EXPECT_EQ(list[1]->name(), "c2");
}

TEST_F(Objects, DelayedCallsEndWithTheirObjectButNotWhenItIsInactive) {
    // Frames of 0.1 s leave both calls, due at 0.3 s, still waiting after the first frame. The
    // five that follow go well past that time.
    set_frame_time(0.1);
    auto sleeper = make("sleeper");
    auto s = sleeper->add_component<Holder>();
    auto doomed = make("doomed");
    auto d = doomed->add_component<Holder>();
    s->invoke("Tick", 0.3f);
    d->invoke("Tick", 0.3f);
    frames(1);
    sleeper->set_active(false);
    doomed->destroy();
    frames(5);
    // The inactive object's call still ran, once. `d` cannot be asked for its count, since its
    // object is gone; the empty queue shows that its call is no longer waiting.
    EXPECT_EQ(s->ticks, 1);
    EXPECT_EQ(engine().scheduler().pending_calls(), 0u);
}

TEST_F(Objects, ListsAndChildIndexesRaiseOutOfRange) {
    List<int> list{1, 2, 3};
    EXPECT_EQ(list[2], 3);
    EXPECT_THROW(list[3], OutOfRangeError);
    // A negative index is refused as well and does not count from the end.
    EXPECT_THROW(list[-1], OutOfRangeError);
    auto o = make("o");
    make("child", o);
    EXPECT_NO_THROW(o->child(0));
    EXPECT_THROW(o->child(1), OutOfRangeError);
    EXPECT_THROW(o->child(-1), OutOfRangeError);
    Handle<SceneObject> never;
    // A handle that was never set behaves like one whose object was destroyed: it equals null and
    // throws on use.
    EXPECT_EQ(never, nullptr);
    EXPECT_THROW(never->set_active(true), NullReferenceError);
}

TEST_F(Objects, InstantiateCopiesFieldsAndPointsInnerReferencesIntoTheCopy) {
    auto outside = make("outside");
    auto tmpl = engine().create_template("Fish");
    tmpl->set_tag("Blue");
    tmpl->set_local_scale({2.0f, 2.0f, 2.0f});
    auto mouth = tmpl->create_child("mouth");
    auto h = tmpl->add_component<Holder>();
    auto mouth_holder = mouth->add_component<Holder>();
    h->value = 7;
    h->text = "seven";
    h->target = mouth;
    h->peer = mouth_holder;
    h->marks.add(mouth);
    // The list mixes a handle into the template with one to an object outside it, so each element
    // has to be decided on its own.
    h->marks.add(outside);
    h->assigned.target = mouth;
    // An outward reference on a child, to show that the rules hold below the template's root too.
    mouth_holder->target = outside;
    EXPECT_EQ(h->created, 0);  // templates get no callbacks

    auto parent = make("panel");
    // References to objects inside the template must end up at their counterparts in the copy,
    // here its child 0, while references to `outside` stay as they are.
    auto copy = engine().instantiate(tmpl, parent);
    EXPECT_EQ(copy->name(), "Fish");
    EXPECT_EQ(copy->tag(), "Blue");
    EXPECT_EQ(copy->parent(), parent);
    EXPECT_EQ(copy->local_scale(), glm::vec3(2.0f));
    auto ch = copy->get_component<Holder>();
    ASSERT_NE(ch, nullptr);
    EXPECT_NE(ch, h);
    EXPECT_EQ(ch->value, 7);
    EXPECT_EQ(ch->text, "seven");
    EXPECT_EQ(ch->target, copy->child(0));
    // A handle to a component leads to the matching component on the copied child, not merely to
    // the child object.
    EXPECT_EQ(ch->peer, copy->child(0)->get_component<Holder>());
    EXPECT_EQ(ch->marks[0], copy->child(0));
    EXPECT_EQ(ch->marks[1], outside);
    EXPECT_EQ(ch->assigned.target, copy->child(0));
    EXPECT_EQ(copy->child(0)->get_component<Holder>()->target, outside);
    EXPECT_EQ(ch->created, 1);  // an active copy is created at once
    // The template is untouched.
    EXPECT_EQ(h->target, mouth);
}

// The template's own inactive flag is copied, so the new object gets no creation step until it is
// activated, and then just one.
TEST_F(Objects, AnInactiveCopyWaitsForItsCreationSteps) {
    auto tmpl = engine().create_template("Fish");
    tmpl->add_component<Holder>();
    tmpl->set_active(false);
    auto copy = engine().instantiate(tmpl);
    EXPECT_EQ(copy->get_component<Holder>()->created, 0);
    copy->set_active(true);
    EXPECT_EQ(copy->get_component<Holder>()->created, 1);
}

TEST_F(Objects, ComponentsAttachedToAnInactiveCopyStartOnlyWhenItIsReleased) {
    auto pool = make("pooled");
    pool->set_active(false);
    auto h = pool->add_component<Holder>();
    frames(3);
    // Frames alone do nothing for an inactive object: neither the creation nor the start has run
    // after three of them.
    EXPECT_EQ(h->created, 0);
    EXPECT_FALSE(h->is_started());
    pool->set_active(true);
    // Activation does not start the component by itself; the next frame does.
    frames(1);
    EXPECT_TRUE(h->is_started());
}

// Lookups by type find a component by its own class and by every base class, and none of
// another class.
TEST_F(Objects, ComponentsAreFoundByTheirOwnClassAndTheirBases) {
    auto o = make("o");
    auto holder = o->add_component<Holder>();
    auto derived = o->add_component<Derived>();
    EXPECT_EQ(o->get_component<Derived>().get(), derived.get());
    EXPECT_EQ(o->get_component<Base>().get(), derived.get());
    // Both components match `Component`, and the single lookup returns the one attached first.
    EXPECT_EQ(o->get_component<Component>().get(), holder.get());
    EXPECT_EQ(o->get_components<Component>().size(), 2u);
    // Converting to a class that is not among its bases gives null and does not throw.
    EXPECT_EQ(holder->as<Base>(), nullptr);
    EXPECT_FALSE(make("bare")->get_component<Holder>());
    auto copy = engine().instantiate(o->handle());
    // Found through its base, the copied component still has its full class: copying does not cut
    // it down to `Base`.
    EXPECT_EQ(copy->get_component<Base>()->type_name(), "Derived");
}

}  // namespace
}  // namespace fb::test
