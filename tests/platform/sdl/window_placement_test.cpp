// Where the window opens: fitted to the screen it opens on, or where the player left it, kept
// on a screen that is there.

#include "platform/sdl/window_placement.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace fb {
namespace {

DisplayArea screen(int x, int y, int w, int h, int panel_h = 0) {
    return {{{x, y}, {w, h}}, {{x, y + panel_h}, {w, h - panel_h}}};
}

// A first start: 90 % of the usable area, the screen's own aspect, centred in that area.
TEST(WindowPlacement, AFirstStartFitsTheScreenWithItsAspect) {
    struct Case {
        DisplayArea display;
        WindowRect expected;
    };
    const Case cases[] = {
        {screen(0, 0, 1920, 1080), {{96, 54}, {1728, 972}}},
        {screen(0, 0, 1280, 1024), {{64, 51}, {1152, 921}}},
        {screen(0, 0, 720, 1280), {{36, 64}, {648, 1152}}},
        // A 40-pixel panel at the top: the window stays below it, still 16:9.
        {screen(0, 0, 1920, 1080, 40), {{128, 92}, {1664, 936}}},
        // A second screen to the left of the first: desktop coordinates are negative there.
        {screen(-1280, 0, 1280, 1024), {{-1216, 51}, {1152, 921}}},
    };
    for (const Case& c : cases) {
        const WindowPlacement placed = place_window({c.display}, std::nullopt);
        EXPECT_EQ(placed.rect, c.expected)
            << c.display.bounds.size.x << "x" << c.display.bounds.size.y;
        EXPECT_EQ(placed.note, "");
    }
}

// A remembered window comes back where it was; one partly off its screen or larger than it is
// moved and shrunk onto it; one on no screen that is there opens fitted, with a note.
TEST(WindowPlacement, ARememberedWindowIsKeptOnAScreen) {
    const std::vector<DisplayArea> two = {screen(0, 0, 1920, 1080), screen(1920, 0, 1280, 1024)};
    struct Case {
        const char* name;
        WindowRect remembered;
        WindowRect expected;
        std::string note;
    };
    const Case cases[] = {
        {"as it was", {{100, 200}, {800, 600}}, {{100, 200}, {800, 600}}, ""},
        {"on the second screen", {{2000, 100}, {900, 700}}, {{2000, 100}, {900, 700}}, ""},
        {"mostly on the second screen, moved onto it",
         {{1800, 100}, {900, 700}},
         {{1920, 100}, {900, 700}},
         ""},
        {"half off the bottom", {{100, 800}, {800, 600}}, {{100, 480}, {800, 600}}, ""},
        {"larger than its screen", {{0, 0}, {4000, 3000}}, {{0, 0}, {1920, 1080}}, ""},
        {"off every screen",
         {{-3000, 100}, {800, 600}},
         {{96, 54}, {1728, 972}},
         "the remembered window place (-3000, 100) is off every screen; opening in the middle "
         "of the first"},
        {"too small",
         {{10, 10}, {20, 600}},
         {{96, 54}, {1728, 972}},
         "the remembered window size 20x600 is too small; opening at the screen's"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const WindowPlacement placed = place_window(two, c.remembered);
        EXPECT_EQ(placed.rect, c.expected);
        EXPECT_EQ(placed.note, c.note);
    }
}

TEST(WindowPlacement, WithNoScreenTheFallbackSizeIsUsed) {
    EXPECT_EQ(place_window({}, std::nullopt).rect, (WindowRect{{-640, -360}, {1280, 720}}));
}

}  // namespace
}  // namespace fb
