#include "game/flow/fps.h"

#include <cmath>
#include <string>

#include "platform/core/clock.h"
#include "platform/ui/overlay.h"

namespace game {

void Fps::on_start() {
    fb::Overlay::set_depth(2);
    start_routine(measure());
}

void Fps::on_draw_overlay() {
    fb::Overlay::label(kLabelRect, label);
}

fb::Routine Fps::measure() {
    for (;;) {
        if (clock().time_scale() == 1.0f) {
            co_await fb::WaitSeconds{0.1};
            const float frame = frame_time();
            // A frame of no length has no rate; the label keeps its last text.
            if (frame > 0.0f) {
                count = 1.0f / frame;
                // nearbyint rounds halves to the even neighbour (59.5 -> 60, 60.5 -> 60).
                label = "FPS :" + std::to_string(static_cast<long long>(std::nearbyint(count)));
            }
            co_await fb::WaitSeconds{0.5};
        } else {
            label = "Pause";
            co_await fb::WaitSeconds{0.5};
        }
    }
}

}  // namespace game
