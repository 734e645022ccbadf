#pragma once
// The application's audio: one mixer and the global listener volume. The listener volume
// scales everything that plays (0 silences all); it belongs to the application, not to a
// scene, so it keeps its value across scene loads for the life of the app.

#include "platform/audio/mixer.h"

namespace fb {

class Audio {
  public:
    // Clamped to 0..1.
    static void set_listener_volume(float volume);
    static float listener_volume();
    // The mixer that AudioSource components play through and the audio device pulls from.
    static Mixer& mixer();
    // Whether an audio device is open and pulling from the mixer (the backend says so).
    // Without one nothing is heard, so sound that is only heard need not be made.
    static void set_output_open(bool open);
    static bool output_open();
    // For tests: volume back to 1, every voice stopped.
    static void reset();
};

}  // namespace fb
