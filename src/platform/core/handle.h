#pragma once
// Handle<T>: a checked reference to a scene object or a component. A handle that was
// never set, or whose target has been removed, compares equal to none (nullptr) and
// throws NullReferenceError when used. Handles never dangle.

#include <cstddef>
#include <string>
#include <type_traits>
#include <typeinfo>

#include "platform/core/entity.h"
#include "platform/core/errors.h"

namespace fb {

template <class T>
class Handle {
  public:
    Handle() = default;
    Handle(std::nullptr_t) {}
    // Points at a live entity (or is none for nullptr).
    Handle(T* target) {
        if (target && target->slot() != 0) {
            m_id = SlotTable::Id{target->slot(), target->generation()};
        }
    }
    Handle(T& target) : Handle(&target) {}

    // Copies made while an instantiation is under way point into the copy (entity.h), whether
    // they are made by construction or by assignment.
    Handle(const Handle& other) : m_id(remapped(other.m_id)) {}
    Handle& operator=(const Handle& other) {
        m_id = remapped(other.m_id);
        return *this;
    }

    // A handle to a derived type converts to a handle to its base.
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Handle(const Handle<U>& other) : m_id(remapped(other.id())) {}

    // The target, or nullptr when none.
    T* get() const { return static_cast<T*>(static_cast<Entity*>(lookup())); }
    // The target; throws NullReferenceError when none.
    T& operator*() const { return checked(); }
    T* operator->() const { return &checked(); }
    T& checked() const {
        T* p = get();
        if (!p) throw NullReferenceError(null_message());
        return *p;
    }

    explicit operator bool() const { return get() != nullptr; }
    friend bool operator==(const Handle& h, std::nullptr_t) { return !h.get(); }
    template <class U>
    friend bool operator==(const Handle& a, const Handle<U>& b) {
        // Two none handles are equal whatever they once pointed at.
        Entity* pa = a.lookup();
        Entity* pb = b.lookup_entity();
        return pa == pb;
    }

    SlotTable::Id id() const { return m_id; }
    Entity* lookup_entity() const { return lookup(); }

    // A handle to T from a handle to a base; none when the target is not a T.
    template <class U>
    static Handle cast(const Handle<U>& other) {
        return Handle(dynamic_cast<T*>(other.get()));
    }

  private:
    Entity* lookup() const { return SlotTable::lookup(m_id.slot, m_id.generation); }
    static SlotTable::Id remapped(SlotTable::Id id) {
        if (const SlotTable::Remap* r = SlotTable::active_remap(); r && id.slot != 0) {
            auto it = r->find(id.slot);
            if (it != r->end()) return it->second;
        }
        return id;
    }
    static std::string null_message();

    SlotTable::Id m_id{};
};

std::string null_reference_message(const char* type_name);

template <class T>
std::string Handle<T>::null_message() {
    return null_reference_message(typeid(T).name());
}

}  // namespace fb
