#pragma once
// What the desktop's window manager does for a window.

struct SDL_Window;

namespace fb {

// Whether a window manager is there to make this window full screen when SDL asks it to.
// Under a bare X server (no window manager: a kiosk, Xvfb) nobody does, and SDL would go on
// drawing at the screen's size into a window that kept its own. Elsewhere (Wayland, another
// system, no X11 support in this build): true.
bool window_manager_does_full_screen(SDL_Window* window);

}  // namespace fb
