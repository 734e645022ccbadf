#pragma once
// Class-wide state: static members of game classes, which survive scene reloads (unlike the
// per-scene fields every load builds anew). Each piece registers its own reset when the
// program starts, and reset_class_wide_state() runs them all: the state of a fresh
// application. The app calls it once at start-up; test fixtures call it before each test.

#include <functional>

#include "platform/core/handle.h"

namespace game {

void reset_class_wide_state();

// Registers `reset` to run in reset_class_wide_state(). Define one at namespace scope in the
// source file of the class whose static fields it resets (a class's source file is linked
// whenever the class is used, so the registration always takes place).
class ClassWideReset {
  public:
    explicit ClassWideReset(std::function<void()> reset);
};

// The latest instance of a component class: the class's on_create sets it, it survives
// reloads (reading empty once that instance is destroyed, until the next one is created),
// and reset_class_wide_state() empties it. A handle in every other respect.
template <class T>
class ClassInstance : public fb::Handle<T> {
  public:
    ClassInstance() : m_reset([this] { fb::Handle<T>::operator=(nullptr); }) {}
    ClassInstance(const ClassInstance&) = delete;
    ClassInstance& operator=(const ClassInstance&) = delete;
    ClassInstance& operator=(const fb::Handle<T>& instance) {
        fb::Handle<T>::operator=(instance);
        return *this;
    }

  private:
    ClassWideReset m_reset;
};

}  // namespace game
