// The picture cache's policy, without SDL: its textures are plain memory (a fake target that
// records what it is asked), so these tests see what is kept, what is made in a frame, what
// goes, and which copies reach the target. The oracle of cached against triangle drawing, on
// SDL's software renderer, is tests/platform/sdl/picture_cache_test.cpp.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <vector>

#include "platform/render/picture_cache.h"
#include "platform/render/vector_art.h"
#include "support/placement.h"

namespace fb {
namespace {

// The frame buffer, its pitch and the coverage grid below are all sized from this. It is smaller
// than the backdrop, so some of the backdrop's tiles fall outside the window.
constexpr glm::ivec2 kSize{320, 240};

// Textures in memory. With `writable` the cache writes and reads them itself and draws into
// the frame (a software renderer); without, it uploads them and the target copies them.
class MemoryTarget final : public TextureTarget {
  public:
    // Each one lives behind a unique_ptr in m_live, so its address stays the same while the map
    // grows. That address serves both as the Texture handle and as Copy::texture.
    struct Made {
        int w = 0, h = 0;
        TextureKind kind = TextureKind::Writable;
        bool blend = false;
        std::vector<std::uint32_t> pixels;
    };
    // The blend flag is stored as it stood when the copy was asked for, so a later set_blending
    // does not alter the record. The texture pointer is good only until that texture is destroyed,
    // so read through it while the cache still holds the texture.
    struct Copy {
        const Made* texture;
        PixelRect src, dst;
        bool blend;
        bool turned;
    };

    // The frame starts opaque black and is attached only for a writable target. It keeps a raw
    // pointer into m_frame_pixels, so that vector must not be resized afterwards. The pitch is in
    // bytes: 320 pixels of 4 bytes make 1280.
    explicit MemoryTarget(bool writable) : m_writable(writable) {
        m_frame_pixels.assign(static_cast<std::size_t>(kSize.x * kSize.y), 0xff000000u);
        if (writable)
            m_frame.attach(PixelView{m_frame_pixels.data(), kSize.x, kSize.y, kSize.x * 4});
    }

    bool writable_textures() const override { return m_writable; }
    Texture* make(int width, int height, TextureKind kind) override {
        EXPECT_EQ(kind == TextureKind::Writable, m_writable) << "only writable textures in memory";
        auto made = std::make_unique<Made>(
            Made{width, height, kind, true,
                 std::vector<std::uint32_t>(static_cast<std::size_t>(width * height))});
        // The handle is only a key for m_live and is not dereferenced as a Texture. It has to be
        // taken before the move, which leaves made empty but does not move the object itself.
        Texture* t = reinterpret_cast<Texture*>(made.get());
        m_live[t] = std::move(made);
        return t;
    }
    // Erasing the entry frees the pixels. An erase count of 0 means the handle is unknown, which
    // fails the running test instead of passing silently.
    void destroy(Texture* texture) override {
        ASSERT_EQ(m_live.erase(texture), 1u) << "a texture destroyed twice or never made";
    }
    glm::ivec2 size(const Texture* texture) const override {
        const Made& m = get(texture);
        return {m.w, m.h};
    }
    // The view points straight at the stored pixels, so writes land at once and unlock has nothing
    // to copy back.
    bool lock(Texture* texture, PixelView& texels) override {
        Made& m = get(texture);
        texels = PixelView{m.pixels.data(), m.w, m.h, m.w * 4};
        return true;
    }
    void unlock(Texture*) override {}
    // Reads exactly w * h pixels, so the source must hold that many, row after row without
    // padding.
    void upload(Texture* texture, const std::uint32_t* pixels) override {
        Made& m = get(texture);
        std::copy(pixels, pixels + m.pixels.size(), m.pixels.begin());
    }
    void set_blending(Texture* texture, bool blend) override { get(texture).blend = blend; }
    void copy(Texture* texture, const PixelRect& src, const PixelRect& dst) override {
        copies.push_back({&get(texture), src, dst, get(texture).blend, false});
    }
    // The pivot, position and angle are not recorded. Such a copy is told apart by its turned
    // flag, and its dst stays empty.
    void copy_turned(Texture* texture, const PixelRect& src, glm::vec2, glm::vec2,
                     double) override {
        copies.push_back({&get(texture), src, {}, get(texture).blend, true});
    }
    // Null for an uploading target, which has no frame in memory to draw into; the copies list
    // then shows what was drawn.
    SoftwareFrame* frame() override { return m_frame.attached() ? &m_frame : nullptr; }
    void flush() override {}

    std::size_t live() const { return m_live.size(); }
    const std::vector<std::uint32_t>& frame_pixels() const { return m_frame_pixels; }
    std::vector<Copy> copies;

  private:
    // Throws on a handle that is no longer live, so a use after destroy ends the test with a
    // message. The const_cast only matches the map's key type.
    Made& get(const Texture* t) const {
        const auto it = m_live.find(const_cast<Texture*>(t));
        if (it == m_live.end()) throw std::logic_error("a texture used after it was destroyed");
        return *it->second;
    }

    bool m_writable;
    std::map<Texture*, std::unique_ptr<Made>> m_live;
    std::vector<std::uint32_t> m_frame_pixels;
    SoftwareFrame m_frame;
};

// Built once and shared: every call returns the same picture, so repeated draws can meet the same
// cache entries and forget() can name it by pointer. The half-transparent white ellipse and the
// uncovered corners mean it needs blending.
PictureRef fish() {
    static const PictureRef picture =
        VectorArt({96, 64})
            .fill_ellipse({0, 0}, {40, 22}, Paint::vertical(22, rgb(0xffd060), -22, rgb(0xe07020)))
            .fill_ellipse({4, 14}, {16, 10}, Paint(rgb(0xffffff, 110)))
            .build("PolicyFish");
    return picture;
}

// Opaque bands, larger than a texture may be: tiled, and each tile filled by opaque quads.
PictureRef backdrop() {
    // The two bands meet at y = 0 with the same colour and together fill the whole 1200 by 1000
    // area, so no pixel inside is left transparent.
    static const PictureRef picture =
        VectorArt({1200, 1000}, 100.0f)
            .fill_path({{-600, 0}, {600, 0}, {600, 500}, {-600, 500}},
                       Paint::vertical(500, rgb(0x2090d0), 0, rgb(0x1870b0)))
            .fill_path({{-600, -500}, {600, -500}, {600, 0}, {-600, 0}},
                       Paint::vertical(0, rgb(0x1870b0), -500, rgb(0x103060)))
            .build("PolicyBackdrop");
    return picture;
}

using test::placed;

// One frame: each picture drawn, then the frame ended.
std::vector<PictureCache::Outcome> frame(PictureCache& cache,
                                         const std::vector<DrawPicture>& pictures) {
    // Outcomes come back in the order of the pictures. An empty list still ends a frame, which is
    // how the tests let textures age.
    std::vector<PictureCache::Outcome> outcomes;
    for (const DrawPicture& p : pictures) outcomes.push_back(cache.draw(p, kSize));
    cache.end_frame();
    return outcomes;
}

// The cases share one cache and run in order, so each expected count is a running total. Moving
// and partial filling leave it at 1; a new size, tint and mirror image raise it to 2, 3 and 4.
// Rasterisations equal variants throughout, so nothing is made twice.
TEST(PictureCachePolicy, KeysTexturesBySizeTintAndMirrorImageAndGivesEveryOneBack) {
    for (const bool writable : {true, false}) {
        SCOPED_TRACE(writable ? "textures in memory" : "uploaded textures");
        MemoryTarget target(writable);
        {
            // The cache sits in an inner scope so that it is destroyed before the target, which
            // can then be asked whether any texture is left.
            PictureCache cache(target);
            struct Case {
                const char* what;
                DrawPicture p;
                std::size_t variants;  // in total, after the case
            } cases[] = {
                {"first", {fish(), placed({100, 100}, 1.0f), rgb(0xffffff)}, 1},
                {"moved", {fish(), placed({180.4f, 57.7f}, 1.0f), rgb(0xffffff)}, 1},
                {"partly filled", {fish(), placed({160, 120}, 1.0f), rgb(0xffffff), 0.4f}, 1},
                {"larger", {fish(), placed({160, 120}, 1.5f), rgb(0xffffff)}, 2},
                {"tinted", {fish(), placed({160, 120}, 1.0f), rgb(0x80ff80)}, 3},
                {"mirrored", {fish(), placed({160, 120}, 1.0f, 0.0f, true), rgb(0xffffff)}, 4},
            };
            for (const Case& c : cases) {
                EXPECT_EQ(frame(cache, {c.p})[0], PictureCache::Outcome::Drawn) << c.what;
                EXPECT_EQ(cache.stats().variants, c.variants) << c.what;
                EXPECT_EQ(cache.stats().rasterised, c.variants) << c.what;
            }
            EXPECT_EQ(target.live(), cache.stats().textures);
            // Drawn in memory, the cache copies into the frame itself; else the target does.
            EXPECT_EQ(target.copies.size(), writable ? 0u : std::size(cases));
            for (const MemoryTarget::Copy& c : target.copies) EXPECT_TRUE(c.blend);
        }
        EXPECT_EQ(target.live(), 0u) << "every texture destroyed with the cache";
    }
}

TEST(PictureCachePolicy, AgesAndTheByteLimitDropTexturesButNotThoseDrawnLast) {
    MemoryTarget target(true);
    PictureCache cache(target);
    cache.set_keep_frames(3);
    const DrawPicture small{fish(), placed({100, 100}, 1.0f), rgb(0xffffff)};
    frame(cache, {small});
    // Read while the texture is still held, to compare with the bytes reported as dropped later.
    const std::size_t held = cache.stats().bytes;
    // With a limit of 3, the frame that drew the texture and these two empty ones leave it in
    // place; the third empty frame drops it, and its variant with it.
    frame(cache, {});
    frame(cache, {});
    EXPECT_EQ(cache.stats().textures, 1u) << "kept for three frames";
    frame(cache, {});
    EXPECT_EQ(cache.stats().textures, 0u);
    EXPECT_EQ(cache.stats().variants, 0u);
    EXPECT_EQ(cache.stats().dropped_bytes, held);
    EXPECT_EQ(target.live(), 0u);

    // Over the byte limit the least recently drawn go first, never those of the frame before.
    cache.set_keep_frames(1000);
    // One byte is less than any texture takes, so the limit is exceeded as soon as something is
    // held. The long keep time above rules out age as the reason for a drop.
    cache.set_byte_limit(1);
    const DrawPicture large{fish(), placed({100, 100}, 2.0f), rgb(0xffffff)};
    frame(cache, {small});
    frame(cache, {large});
    EXPECT_EQ(cache.stats().textures, 1u);
    frame(cache, {large});
    frame(cache, {large});
    EXPECT_EQ(cache.stats().textures, 1u) << "the one in use stays";
    // The small fish was made once before it aged out and once after, the large one once: 3. The
    // two repeated frames of the large fish add nothing.
    EXPECT_EQ(cache.stats().rasterised, 3u);
    EXPECT_EQ(target.live(), 1u);
}

TEST(PictureCachePolicy, AForgottenPictureLosesItsTexturesAtOnce) {
    MemoryTarget target(true);
    PictureCache cache(target);
    const DrawPicture p{fish(), placed({100, 100}, 1.0f), rgb(0xffffff)};
    frame(cache, {p,
                  {fish(), placed({100, 100}, 2.0f), rgb(0xffffff)},
                  {backdrop(), placed({160, 120}, 1.0f), rgb(0xffffff)}});
    // The second sight of the backdrop has it drawn from tiles, as the last test checks, so
    // forgetting the fish is tried beside a picture in full use.
    frame(cache, {{backdrop(), placed({160, 120}, 1.0f), rgb(0xffffff)}});
    ASSERT_EQ(cache.stats().variants, 3u);
    const Picture* const forgotten[] = {fish().get()};
    // The checks come before end_frame, so the textures must go within the call itself and not at
    // the next frame's clean-up. The end_frame after them shows that a frame can still be closed
    // once entries have gone.
    cache.forget(forgotten);
    EXPECT_EQ(cache.stats().variants, 1u) << "both sizes of the fish, not the backdrop";
    EXPECT_EQ(cache.stats().textures, 0u);
    cache.end_frame();
    EXPECT_EQ(frame(cache, {p})[0], PictureCache::Outcome::Drawn) << "made again when drawn";
}

TEST(PictureCachePolicy, ALayoutsSetUpIsLetGoOfAndMadeAgainTheSame) {
    for (const PictureRef& picture : {fish(), backdrop()}) {
        std::optional<TileLayout> layout =
            TileLayout::upright(picture, rgb(0xffffff), false, glm::vec2(1.0f), std::nullopt);
        ASSERT_TRUE(layout);
        TileMaker::prepare(*layout);
        // Copies, not references, because release empties the layout's own vectors. The check that
        // they are not empty keeps the later comparison from matching nothing with nothing.
        const std::vector<glm::vec2> texels = layout->texels;
        const std::vector<std::vector<std::uint32_t>> by_tile = layout->tile_triangles;
        ASSERT_FALSE(texels.empty());
        TileMaker::release(*layout);
        // Capacity and not size is checked: a vector that was merely cleared would have size 0 and
        // still hold its memory.
        EXPECT_EQ(layout->texels.capacity(), 0u) << "its memory given back";
        EXPECT_EQ(layout->colors.capacity(), 0u);
        EXPECT_EQ(layout->tile_triangles.capacity(), 0u);
        TileMaker::prepare(*layout);
        EXPECT_EQ(layout->texels, texels);
        EXPECT_EQ(layout->tile_triangles, by_tile);
    }
}

TEST(PictureCachePolicy, AFrameMakesAtMostItsBudgetAndLeavesTheRestToTheCaller) {
    MemoryTarget target(true);
    PictureCache cache(target);
    cache.set_frame_raster_limit(1);  // one rasterisation per frame
    glm::mat3 sheared = placed({250, 60}, 1.0f);
    // Column 1 is the picture's y axis, so this gives it an x part and the axes are no longer at
    // right angles.
    sheared[1][0] = 0.5f;
    const std::vector<DrawPicture> list = {{fish(), placed({80, 80}, 1.0f), rgb(0xffffff)},
                                           {fish(), placed({200, 150}, 1.2f), rgb(0xffffff)},
                                           {fish(), sheared, rgb(0xffffff)}};
    using O = PictureCache::Outcome;
    // In the first frame the first fish uses up the budget of one and the other two are declined.
    // In the second it comes from the cache at no cost, the larger fish takes the budget and only
    // the sheared one is declined: 2 + 1 = 3 declined.
    EXPECT_EQ(frame(cache, list), (std::vector<O>{O::Drawn, O::Declined, O::Declined}));
    EXPECT_EQ(frame(cache, list), (std::vector<O>{O::Drawn, O::Drawn, O::Declined}));
    EXPECT_EQ(cache.stats().declined, 3u);
    // Nothing to draw: no fill, off screen, seen edge on.
    glm::mat3 edge_on = placed({100, 100}, 1.0f);
    // Both axes now point the same way, so the picture has no area.
    edge_on[1] = edge_on[0];
    for (const DrawPicture& p : {DrawPicture{fish(), placed({100, 100}, 1.0f), rgb(0xffffff), 0},
                                 DrawPicture{fish(), placed({-900, 100}, 1.0f), rgb(0xffffff)},
                                 DrawPicture{fish(), edge_on, rgb(0xffffff)}})
        EXPECT_EQ(cache.draw(p, kSize), O::Nothing);

    // A sprite turned at a new angle every frame is copied turned from its upright texture;
    // one that keeps its angle for two frames gets a texture of its own at that turn.
    cache.set_frame_raster_limit(0);
    // The angles run 10, 13, 16, 19, 22, so none is seen twice. The limit of 0 set above does not
    // hold back new textures: the loop at 37 degrees needs one made.
    for (int i = 0; i < 5; ++i)
        frame(cache, {{fish(), placed({160, 120}, 1.0f, 10.0f + 3.0f * i), rgb(0xffffff)}});
    const std::size_t variants = cache.stats().variants;
    for (int i = 0; i < 3; ++i)
        frame(cache, {{fish(), placed({160, 120}, 1.0f, 37.0f), rgb(0xffffff)}});
    EXPECT_EQ(cache.stats().variants, variants + 1);
    // Only the turned variant goes in this time, so the count falls back to the one taken before
    // it was made and the upright textures remain.
    for (std::uint64_t i = 0; i < PictureCache::kTurnedKeepFrames; ++i) frame(cache, {});
    EXPECT_EQ(cache.stats().variants, variants) << "unused, the turned texture goes first";
}

TEST(PictureCachePolicy, TilesInViewAreCopiedEdgeToEdgeAndTheOnesBesideAreMadeAhead) {
    // Uploaded textures: the target copies each tile, and the tiles must meet without a gap
    // or an overlap wherever the picture lands.
    for (const glm::vec2 at : {glm::vec2(160, 120), glm::vec2(161.37f, 80.62f)}) {
        // A new target and cache for each position, so the copies list holds this position's first
        // frame alone. The second position is fractional, where rounding each tile's edges
        // separately could open a gap.
        MemoryTarget target(false);
        PictureCache cache(target);
        const DrawPicture sea{backdrop(), placed(at, 1.0f), rgb(0xffffff)};
        frame(cache, {sea});
        std::vector<int> covered(static_cast<std::size_t>(kSize.x * kSize.y), 0);
        for (const MemoryTarget::Copy& c : target.copies) {
            EXPECT_FALSE(c.blend) << "opaque tiles replace what is beneath";
            EXPECT_EQ(c.texture->kind, TextureKind::Opaque);
            // Tiles may reach past the window, so they are clipped to it before counting. A tile
            // at x = -40 and 256 wide, for example, counts for x from 0 to 215.
            for (int y = std::max(c.dst.y, 0); y < std::min(c.dst.y + c.dst.h, kSize.y); ++y)
                for (int x = std::max(c.dst.x, 0); x < std::min(c.dst.x + c.dst.w, kSize.x); ++x)
                    ++covered[static_cast<std::size_t>(y * kSize.x + x)];
        }
        // A count of 0 would be a gap between tiles and 2 an overlap.
        EXPECT_TRUE(std::all_of(covered.begin(), covered.end(), [](int n) { return n == 1; }));
        EXPECT_TRUE(cache.covers(sea, kSize));
        // The next frames rasterise the tiles just outside the window, a few at a time.
        const std::uint64_t in_view = cache.stats().rasterised;
        frame(cache, {sea});
        // The tiles in view are already held, so the whole increase is tiles made ahead. The exact
        // figure needs at least that many tiles left outside the window.
        EXPECT_EQ(cache.stats().rasterised,
                  in_view + static_cast<std::uint64_t>(PictureCache::kTilesAheadPerFrame));
    }
}

TEST(PictureCachePolicy, AnOpaqueTiledPictureSeenFirstIsDrawnIntoTheFrameThenFromItsTiles) {
    MemoryTarget target(true);
    PictureCache cache(target);
    const DrawPicture sea{backdrop(), placed({160.4f, 120.3f}, 1.0f), rgb(0xffffff)};
    frame(cache, {sea});
    EXPECT_EQ(cache.stats().direct, 1u);
    EXPECT_EQ(cache.stats().rasterised, 0u);
    // A copy, since frame_pixels returns a reference to the live buffer and would otherwise be
    // compared with itself. The frame is not cleared in between, so the counters below are what
    // show that the second drawing came from tiles.
    const std::vector<std::uint32_t> first = target.frame_pixels();
    frame(cache, {sea});
    EXPECT_EQ(cache.stats().direct, 1u) << "once only";
    EXPECT_GE(cache.stats().rasterised, 2u);
    EXPECT_GE(cache.stats().run_tiles, 2u) << "bands are a run a row";
    EXPECT_EQ(target.frame_pixels(), first) << "from its tiles, the very pixels of its triangles";
    EXPECT_EQ(target.live(), 0u) << "runs hold no texture";
}

}  // namespace
}  // namespace fb
