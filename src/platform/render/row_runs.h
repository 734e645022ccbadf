#pragma once
// Pixels kept as runs of one colour along each row. A tile of the sea is bands of colour that
// change down the picture and not across it (vertical gradients, flat specks and plants), so
// its rows are a run or a few each: as runs it takes a hundredth of its pixels' memory, and
// drawing it fills the frame's rows instead of copying them. A translucent picture of flat
// colours (a dim over the window) is blended a run, not a pixel, at a time.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace fb {

class RowRuns {
  public:
    // Takes `width * height` pixels, row after row without gaps, when their runs need at most
    // `max_bytes` of memory; otherwise (or for a size that cannot be kept) holds nothing and
    // returns false. Memory held before is released either way.
    bool encode(const std::uint32_t* pixels, int width, int height, std::size_t max_bytes);
    // Releases the runs.
    void clear();

    bool empty() const { return m_colors.empty(); }
    int width() const { return m_width; }
    int height() const { return m_height; }
    std::size_t runs() const { return m_colors.size(); }
    // The memory the runs hold.
    std::size_t bytes() const;
    // The memory that many runs over that many rows take.
    static std::size_t bytes_for(std::size_t runs, int height);
    // How many runs the pixels make, counting no further than `limit` (then more than
    // `limit`).
    static std::size_t count(const std::uint32_t* pixels, int width, int height, std::size_t limit);

    // Pixels [x, x + count) of row y into `out`; within the width and height.
    void fill(int y, int x, int count, std::uint32_t* out) const;
    // The same for rows [y, y + rows), into `out` a row every `stride` pixels.
    void fill(int y, int rows, int x, int count, std::uint32_t* out, std::ptrdiff_t stride) const;
    // The same pixels, taken as straight 0xAARRGGBB, blended over `out` as blend_row() blends
    // them (see pixel_blend.h): one colour at a time.
    void blend(int y, int x, int count, std::uint32_t* out) const;

  private:
    template <typename Put>
    void each_run(int y, int x, int count, std::uint32_t* out, Put put) const;

    int m_width = 0, m_height = 0;
    std::vector<std::uint32_t> m_row_start;  // the first run of each row, and one past the last
    std::vector<std::uint32_t> m_colors;     // each run's pixel
    std::vector<std::uint16_t> m_ends;       // the column after each run's last
};

}  // namespace fb
