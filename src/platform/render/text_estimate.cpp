#include "platform/render/text_estimate.h"

#include <algorithm>

namespace fb::text_estimate {
namespace {

float em(float size_px, bool bold) {
    return size_px * (bold ? 0.62f : 0.56f);
}

// Characters, not bytes: UTF-8 continuation bytes take no room of their own.
float chars(std::string_view s) {
    float n = 0.0f;
    for (const char c : s)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) n += 1.0f;
    return n;
}

// Calls f with each word (runs between spaces and line breaks) and whether a line break
// follows it.
template <class F>
void each_word(std::string_view text, F&& f) {
    std::size_t start = 0;
    for (std::size_t i = 0; i <= text.size(); ++i) {
        if (i < text.size() && text[i] != ' ' && text[i] != '\n') continue;
        f(text.substr(start, i - start), i < text.size() && text[i] == '\n');
        start = i + 1;
    }
}

}  // namespace

float width(std::string_view text, float size_px, bool bold) {
    return chars(text) * em(size_px, bold);
}

float widest_word(std::string_view text, float size_px, bool bold) {
    float widest = 0.0f;
    each_word(text, [&](std::string_view w, bool) {
        widest = std::max(widest, width(w, size_px, bold));
    });
    return widest;
}

int lines(std::string_view text, float size_px, bool bold, float box_width) {
    const float space = em(size_px, bold);
    int count = 1;
    float line = 0.0f;
    each_word(text, [&](std::string_view w, bool breaks) {
        const float ww = width(w, size_px, bold);
        if (line > 0.0f && line + space + ww > box_width) {
            ++count;
            line = ww;
        } else {
            line += (line > 0.0f ? space : 0.0f) + ww;
        }
        if (breaks) {
            ++count;
            line = 0.0f;
        }
    });
    return count;
}

float fitted_size(std::string_view text, float size_px, bool bold, float box_width,
                  float box_height) {
    float size = size_px;
    // A few per cent at a time: the estimate is no finer than that.
    for (int i = 0; i < 60 && size > 1.0f; ++i) {
        const int n = lines(text, size, bold, box_width);
        const float height = (static_cast<float>(n) - 1.0f) * 1.17f * size + 1.0f * size;
        if (widest_word(text, size, bold) <= box_width && height <= box_height) break;
        size *= 0.95f;
    }
    return size;
}

}  // namespace fb::text_estimate
