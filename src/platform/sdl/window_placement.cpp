/*
 * Chooses the window's rectangle by integer arithmetic alone, with no state kept between calls.
 * place_window tries the remembered rectangle against the screens and falls back to fitted_window
 * on the first screen when it is missing, too small or off every screen. Screens are matched by
 * their whole bounds, but the result is fitted to the usable area.
 */
#include "platform/sdl/window_placement.h"

#include <algorithm>
#include <cstdint>

namespace fb {
namespace {

// The area two rectangles share, in square pixels (0 when they do not meet).
std::int64_t overlap(const WindowRect& a, const WindowRect& b) {
    // Widened to 64 bits before adding, so that neither a far-off remembered position nor the
    // area's product overflows an int.
    const std::int64_t left = std::max<std::int64_t>(a.position.x, b.position.x);
    const std::int64_t top = std::max<std::int64_t>(a.position.y, b.position.y);
    const std::int64_t right = std::min<std::int64_t>(std::int64_t{a.position.x} + a.size.x,
                                                      std::int64_t{b.position.x} + b.size.x);
    const std::int64_t bottom = std::min<std::int64_t>(std::int64_t{a.position.y} + a.size.y,
                                                       std::int64_t{b.position.y} + b.size.y);
    // Checked before multiplying: rectangles apart on both axes would give two negative sides and
    // a positive area. Touching edges count as no overlap.
    if (right <= left || bottom <= top) return 0;
    return (right - left) * (bottom - top);
}

// `size` centred in `area`.
WindowRect centred(glm::ivec2 size, const WindowRect& area) {
    return {area.position + (area.size - size) / 2, size};
}

// One axis of a window kept inside an area: its size cut to the area's, its start moved so
// that it ends inside.
void keep_inside(int& start, int& size, int area_start, int area_size) {
    // The size must be cut first: it keeps the clamp's upper bound from falling below its lower
    // one, which std::clamp requires. In an area from 0 to 1920, a window 800 wide starting at
    // 1500 moves to 1120.
    size = std::min(size, area_size);
    start = std::clamp(start, area_start, area_start + area_size - size);
}

}  // namespace

WindowRect fitted_window(const DisplayArea& display) {
    const WindowRect& usable = display.usable;
    // In whole pixels throughout, so that a screen's own aspect comes out exact.
    const std::int64_t screen_w = std::max(1, display.bounds.size.x);
    // At least 1, as both sides serve as divisors below.
    const std::int64_t screen_h = std::max(1, display.bounds.size.y);
    const std::int64_t room_w = std::int64_t{usable.size.x} * 9 / 10;
    const std::int64_t room_h = std::int64_t{usable.size.y} * 9 / 10;
    std::int64_t w = room_w;
    std::int64_t h = w * screen_h / screen_w;
    // Width is tried first, and height takes over if the result is too tall. A 1920x1080 screen
    // with 1920x1040 usable has room for 1728x936; full width would need a height of 972, so the
    // window becomes 1664x936, placed at (128, 52).
    if (h > room_h) {
        h = room_h;
        w = h * screen_w / screen_h;
    }
    const glm::ivec2 size(static_cast<int>(std::max<std::int64_t>(1, w)),
                          static_cast<int>(std::max<std::int64_t>(1, h)));
    return centred(size, usable);
}

WindowPlacement place_window(const std::vector<DisplayArea>& displays,
                             const std::optional<WindowRect>& remembered, glm::ivec2 fallback) {
    if (displays.empty()) return {{-fallback / 2, fallback}, ""};
    if (!remembered) return {fitted_window(displays.front()), ""};
    const WindowRect& r = *remembered;
    if (r.size.x < kMinWindowSide || r.size.y < kMinWindowSide)
        return {fitted_window(displays.front()),
                "the remembered window size " + std::to_string(r.size.x) + "x" +
                    std::to_string(r.size.y) + " is too small; opening at the screen's"};
    const DisplayArea* best = nullptr;
    std::int64_t best_overlap = 0;
    for (const DisplayArea& d : displays) {
        const std::int64_t shared = overlap(r, d.bounds);
        // Strictly greater, so a screen sharing nothing is never picked and a tie stays with the
        // earlier screen.
        if (shared > best_overlap) {
            best_overlap = shared;
            best = &d;
        }
    }
    if (!best)
        return {fitted_window(displays.front()),
                "the remembered window place (" + std::to_string(r.position.x) + ", " +
                    std::to_string(r.position.y) +
                    ") is off every screen; opening in the middle of the first"};
    WindowRect placed = r;
    keep_inside(placed.position.x, placed.size.x, best->usable.position.x, best->usable.size.x);
    keep_inside(placed.position.y, placed.size.y, best->usable.position.y, best->usable.size.y);
    // The note stays empty even if the window was shrunk or moved; only a discarded rectangle is
    // explained.
    return {placed, ""};
}

}  // namespace fb
