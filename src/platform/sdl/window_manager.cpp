#include "platform/sdl/window_manager.h"

#include <SDL.h>

#if defined(FINBITE_HAVE_X11)
#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#endif

namespace fb {

#if defined(FINBITE_HAVE_X11)
namespace {

// The 32-bit items of a property of the root window (atoms, windows), or none.
template <typename Use>
void read_root_property(::Display* display, ::Atom property, ::Atom type, Use use) {
    ::Atom actual = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(display, DefaultRootWindow(display), property, 0, 1024, False, type,
                           &actual, &format, &count, &after, &data) == Success &&
        data && actual == type && format == 32)
        use(reinterpret_cast<const unsigned long*>(data), count);
    if (data) XFree(data);
}

}  // namespace

bool window_manager_does_full_screen(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return true;
    ::Display* display = info.info.x11.display;
    // A window manager that follows the desktop conventions names its own window on the root
    // window and lists the window states it handles there; atoms nobody made mean neither.
    const ::Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
    const ::Atom supported = XInternAtom(display, "_NET_SUPPORTED", True);
    const ::Atom full_screen = XInternAtom(display, "_NET_WM_STATE_FULLSCREEN", True);
    if (check == 0 || supported == 0 || full_screen == 0) return false;
    bool has_manager = false;
    read_root_property(display, check, XA_WINDOW,
                       [&](const unsigned long*, unsigned long count) { has_manager = count > 0; });
    bool does_it = false;
    read_root_property(display, supported, XA_ATOM,
                       [&](const unsigned long* atoms, unsigned long n) {
                           for (unsigned long i = 0; i < n; ++i)
                               if (atoms[i] == full_screen) does_it = true;
                       });
    return has_manager && does_it;
}

#else
bool window_manager_does_full_screen(SDL_Window*) {
    return true;
}
#endif

}  // namespace fb
