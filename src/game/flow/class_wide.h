#pragma once
// The class-wide (static) state of every game class, which survives scene reloads, reset
// in one call: the state of a fresh application. Test fixtures call it before each test.

namespace game {

void reset_class_wide_state();

}  // namespace game
