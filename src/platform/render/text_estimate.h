#pragma once
// How much room words take in the game's font (DejaVu Sans), estimated without the font:
// about 0.56 em a character, 0.62 bold; lines 1.17 em apart. Wrapping breaks between words
// only, as the renderer does; a word wider than the box would be broken, so a caller that
// must keep words whole asks for the size at which the longest one fits.

#include <string_view>

namespace fb::text_estimate {

// The width of `text` on one line at `size_px`.
float width(std::string_view text, float size_px, bool bold);
// The width of its widest word.
float widest_word(std::string_view text, float size_px, bool bold);
// Lines when wrapped at word boundaries to `box_width` (line breaks in the text break too).
int lines(std::string_view text, float size_px, bool bold, float box_width);
// The largest size up to `size_px` at which the text, wrapped to `box_width`, keeps every
// word whole and fits `box_height`.
float fitted_size(std::string_view text, float size_px, bool bold, float box_width,
                  float box_height);

}  // namespace fb::text_estimate
