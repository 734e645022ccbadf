#pragma once
// FishPolygonCollider: the eating rule, on the mouth (first child) of every computer-controlled
// fish. When the player fish touches it, it decides what follows: objective progress, growth
// and stamina, the tutorial hand-overs, the boss eaten, or death for touching the boss early.

#include "platform/core/component.h"

namespace game {

class FishPolygonCollider : public fb::ComponentOf<FishPolygonCollider> {
  public:
    static constexpr std::string_view kTypeName = "FishPolygonCollider";

  protected:
    void on_contact_begin(fb::Collider& other) override;
};

}  // namespace game
