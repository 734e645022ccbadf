#pragma once
// Swaps a sprite between two pictures every `period` seconds: the tail wiggle of a swimming
// fish. The first swap shows `second`.

#include <string_view>

#include "platform/core/component.h"
#include "platform/render/picture.h"

namespace game {

class TailWiggle : public fb::ComponentOf<TailWiggle> {
  public:
    static constexpr std::string_view kTypeName = "TailWiggle";
    fb::PictureRef first;
    fb::PictureRef second;
    float period = 0.3f;

  protected:
    void on_frame() override;

  private:
    float m_clock = 0.0f;
    bool m_second = false;
};

}  // namespace game
