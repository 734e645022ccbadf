#include "game/state/class_wide.h"

#include <vector>

namespace game {
namespace {

// Built on first use, so registrations made while other files start up find it ready.
std::vector<std::function<void()>>& resets() {
    static std::vector<std::function<void()>> list;
    return list;
}

}  // namespace

ClassWideReset::ClassWideReset(std::function<void()> reset) {
    resets().push_back(std::move(reset));
}

void reset_class_wide_state() {
    for (const std::function<void()>& reset : resets()) reset();
}

}  // namespace game
