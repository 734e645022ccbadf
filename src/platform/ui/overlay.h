#pragma once
// The immediate-mode overlay: labels drawn from a component's on_draw_overlay(), which the
// engine calls every repaint after the systems have drawn the world and the UI.
//
// Rectangles are window pixels from the top left, not canvas units: the overlay does not
// scale with the canvas. On a display with a pixel ratio above 1 (Screen) they are points:
// rectangle and text size are multiplied by the ratio, so a label reads the same size.
// Each label becomes a DrawText command in the UiSystem's draw list on layer
// kOverlayLayer + depth, so overlay labels come after the whole UI and, among
// themselves, a higher depth draws later (on top); equal depths keep the order of the calls.
// The depth and the style stay as set until changed (a component may set them once, at its
// start). Without a UiSystem, labels go nowhere.

#include <string_view>

#include "platform/render/draw_list.h"

namespace fb {

class DrawList;

struct PixelRect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
};

struct OverlayStyle {
    float size_px = 18.0f;
    Rgba color{255, 255, 255, 255};
    TextAlign align = TextAlign::Left;
    bool bold = false;
};

class Overlay {
  public:
    // Above every layer that the UI uses (see ui_system.h); depths are added to it.
    static constexpr int kOverlayLayer = 3000;

    static void label(const PixelRect& rect_px, std::string_view text);
    static void set_depth(int depth);
    static int depth();
    static void set_style(const OverlayStyle& style);
    static const OverlayStyle& style();

    // The list that labels go to (the UiSystem sets itself up here); nullptr: none.
    static void set_target(DrawList* list);
    static DrawList* target();
    // Depth 0, default style (the UiSystem calls it when it is made).
    static void reset();
};

}  // namespace fb
