#pragma once
// Finding and pressing the buttons a player can see, by what they read: the one rule for the
// scenario runner's `tap`, the autoplay bot and the timed window's level-end taps.
//
// While a full-screen advertisement is up, its close button is the only visible button.
// Otherwise a button is visible when it is active and enabled, has a UiRect, and a press at
// the centre of its rectangle would reach it (nothing that takes presses covers it there).
// It answers to its caption (the text of its first Text) and to its accessible name (icon
// buttons). Among visible buttons that answer, the topmost is the one created last: later UI
// draws over earlier UI.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "platform/ui/ui_rect.h"

namespace game {
class GameApp;
}

namespace fb {

class Button;

struct VisibleButton {
    Button* button = nullptr;  // none for the advertisement's close button
    FloatRect rect;            // in window pixels
    std::string caption;       // what it reads
    glm::vec2 centre() const { return rect.center(); }
};

// The topmost visible button answering to `caption`; none when there is none.
std::optional<VisibleButton> find_visible_button(game::GameApp& app, std::string_view caption);
// Every visible button that reads something, in creation order (for the page's twin of the
// interface that assistive technology and the keyboard use).
std::vector<VisibleButton> visible_buttons(game::GameApp& app);
// What every visible button reads (its accessible name or caption), in creation order, for
// messages; buttons that read nothing are left out.
std::vector<std::string> visible_button_captions(game::GameApp& app);
// Presses and releases at the centre of the topmost visible button answering to `caption`
// (queued for the next frame's input phase); false when there is none.
bool tap_button(game::GameApp& app, std::string_view caption);

// Presses and releases at a window point (queued for the next frame's input phase).
void tap_at(glm::vec2 window_px);

}  // namespace fb
