// The game's pictures and sounds: every name the scenes use is registered and drawable, fish
// face up and wiggle, the fish kinds differ in shape as well as colour, and the sounds are
// audible without clipping.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "game/art/art.h"
#include "game/art/fish_kinds.h"
#include "game/art/sound_library.h"
#include "platform/audio/audio.h"
#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/render/vector_art.h"

namespace {

namespace art = game::art;

// The names the registration test walks; a picture left out of this list goes unchecked there. The
// second call of a pair, with `true`, asks for the fish's other wiggle frame.
std::vector<std::string> all_picture_names() {
    std::vector<std::string> names;
    for (int k = 0; k < art::kFishKindCount; ++k) {
        names.push_back(art::fish_picture(k));
        names.push_back(art::fish_picture(k, true));
    }
    // The counts of 2 bosses and 6 playable fish are written out here, in fish_cases() and in the
    // shop test, unlike kFishKindCount. A new boss or playable fish is tested only once these
    // bounds are raised too.
    for (int b = 0; b < 2; ++b) {
        names.push_back(art::boss_picture(b));
        names.push_back(art::boss_picture(b, true));
    }
    for (int p = 0; p < 6; ++p) {
        names.push_back(art::playable_preview(p));
        names.push_back(art::playable_icon(p));
        names.push_back(art::playable_picture(p));
        names.push_back(art::playable_picture(p, true));
    }
    // The loop variable is a string_view, which converts to std::string only explicitly, so the
    // names go in with emplace_back; push_back would not compile.
    for (std::string_view n : {art::kSpeedUp,       art::kStaminaUp,   art::kRedBacteria,
                               art::kGreenBacteria, art::kBubble,      art::kBackdrop,
                               art::kLightRays,     art::kFarPlants,   art::kSandFloor,
                               art::kNearPlants,    art::kSeaEdge,     art::kSelectedFrame,
                               art::kNullFrame,     art::kSoundOn,     art::kSoundOff,
                               art::kLock,          art::kCoin,        art::kAdBadge,
                               art::kSettingsIcon,  art::kShopIcon,    art::kJoystickBackground,
                               art::kJoystickKnob,  art::kBossPointer, art::kStar,
                               art::kHand,          art::kLogo})
        names.emplace_back(n);
    return names;
}

// Which cells of a grid laid over the picture's native box a visible triangle covers: the
// picture's outline, whatever its colours.
std::vector<bool> silhouette(const fb::Picture& p, int cells = 48) {
    const fb::PictureMesh& m = p.mesh();
    const glm::vec2 size = p.native_size();
    // Cells are stored row by row, starting at the lowest y. The first half of the vector is
    // therefore the lower half of the picture, which the wiggle test relies on.
    std::vector<bool> out(static_cast<std::size_t>(cells * cells), false);
    // The sign of this product tells on which side of the line along `a` the vector `b` lies.
    auto cross = [](glm::vec2 a, glm::vec2 b) { return a.x * b.y - a.y * b.x; };
    // Written as t + 2 < size, not t < size - 2, because the size is unsigned and the subtraction
    // would wrap round on an empty mesh.
    for (std::size_t t = 0; t + 2 < m.indices.size(); t += 3) {
        const fb::PictureVertex& a = m.vertices[m.indices[t]];
        const fb::PictureVertex& b = m.vertices[m.indices[t + 1]];
        const fb::PictureVertex& c = m.vertices[m.indices[t + 2]];
        // Only a triangle with all three corners fully transparent is left out; an edge that fades
        // from visible to clear still counts as part of the outline.
        if (a.color.a == 0 && b.color.a == 0 && c.color.a == 0) continue;
        // The triangle's bounding box lets whole rows and single cells be passed over before the
        // costlier side tests.
        const glm::vec2 lo = glm::min(a.position, glm::min(b.position, c.position));
        const glm::vec2 hi = glm::max(a.position, glm::max(b.position, c.position));
        for (int j = 0; j < cells; ++j) {
            // The centre of the cell, in coordinates whose origin is the middle of the picture.
            // With 48 cells and a height of 96, row 0 is at y = -47 and row 47 at y = 47.
            const float y = (static_cast<float>(j) + 0.5f) / cells * size.y - 0.5f * size.y;
            if (y < lo.y || y > hi.y) continue;
            for (int i = 0; i < cells; ++i) {
                const float x = (static_cast<float>(i) + 0.5f) / cells * size.x - 0.5f * size.x;
                if (x < lo.x || x > hi.x) continue;
                const glm::vec2 q{x, y};
                // One product per edge, taken in the order a to b, b to c, c to a, so that for a
                // point inside all three have the same sign.
                const float d1 = cross(b.position - a.position, q - a.position);
                const float d2 = cross(c.position - b.position, q - b.position);
                const float d3 = cross(a.position - c.position, q - c.position);
                // Mixed signs mean outside, and a zero (a point on an edge) counts as inside; the
                // winding does not matter. For the triangle (0,0), (4,0), (0,4), the point (1,1)
                // gives 4, 8, 4 and is covered, while (3,3) gives 12, -8, 12 and is not.
                const bool neg = d1 < 0 || d2 < 0 || d3<0, pos = d1> 0 || d2 > 0 || d3 > 0;
                if (!(neg && pos)) out[static_cast<std::size_t>(j * cells + i)] = true;
            }
        }
    }
    return out;
}

// Both grids must be made with the same `cells`: the loop runs over a's size and indexes b without
// a check.
int differing_cells(const std::vector<bool>& a, const std::vector<bool>& b) {
    int n = 0;
    for (std::size_t i = 0; i < a.size(); ++i) n += a[i] != b[i];
    return n;
}

class ArtTest : public ::testing::Test {
  protected:
    // Runs once before the first test of the suite, not before each one. The libraries are shared,
    // so a test that empties them must fill them again before it ends.
    static void SetUpTestSuite() { art::register_all(); }
};

TEST_F(ArtTest, EveryNameIsRegisteredWithAVisibleMeshInsideItsNativeSize) {
    for (const std::string& name : all_picture_names()) {
        SCOPED_TRACE(name);
        const fb::PictureRef p = fb::PictureLibrary::shared().find(name);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(art::picture(name), p);
        const fb::PictureMesh& m = p->mesh();
        ASSERT_FALSE(m.indices.empty());
        EXPECT_EQ(m.indices.size() % 3, 0u);
        // silhouette() indexes the vertices with these values unchecked, so an index out of range
        // has to be caught here.
        for (std::uint32_t i : m.indices) ASSERT_LT(i, m.vertices.size());
        // Positions are measured from the picture's centre, so the box reaches half the native
        // size each way; the 0.01 allows for rounding.
        const glm::vec2 half = 0.5f * p->native_size();
        bool visible = false;
        for (const fb::PictureVertex& v : m.vertices) {
            ASSERT_LE(std::abs(v.position.x), half.x + 0.01f)
                << v.position.x << "," << v.position.y;
            ASSERT_LE(std::abs(v.position.y), half.y + 0.01f)
                << v.position.x << "," << v.position.y;
            visible = visible || v.color.a > 0;
        }
        // The frame of a button that is not chosen is there but shows nothing.
        EXPECT_EQ(visible, name != art::kNullFrame);
        EXPECT_GT(p->world_size().x, 0.0f);
    }
}

TEST_F(ArtTest, RegisteringAgainKeepsThePicturesAndRestoresMissingOnes) {
    const fb::PictureRef before = art::picture(art::kCoin);
    const std::size_t count = fb::PictureLibrary::shared().size();
    art::register_all();
    EXPECT_EQ(art::picture(art::kCoin), before);
    EXPECT_EQ(fb::PictureLibrary::shared().size(), count);
    // Still six after a second register_all(): the sounds are not added twice.
    EXPECT_EQ(art::SoundLibrary::shared().size(), 6u);

    // After clear(), the same picture object must come back under its name, not a new one drawn
    // alike, as the comparison with `before` demands.
    fb::PictureLibrary::shared().clear();
    art::register_all();
    EXPECT_EQ(fb::PictureLibrary::shared().size(), count);
    EXPECT_EQ(art::picture(art::kCoin), before);
}

TEST_F(ArtTest, AMissingNameLogsOnceAndShowsTheFault) {
    // The capture has to be in place before the first lookup, because the lines are compared as a
    // whole: one more or one fewer fails the test.
    fb::LogCapture log;
    const fb::PictureRef p = art::picture("no_such_picture");
    ASSERT_NE(p, nullptr);
    ASSERT_FALSE(p->mesh().vertices.empty());
    for (const fb::PictureVertex& v : p->mesh().vertices) EXPECT_EQ(v.color, fb::rgb(0xff00ff));
    // The second lookup of the same name is what shows that the message is logged once; its result
    // is not needed.
    art::picture("no_such_picture");
    const fb::AudioClipRef s = art::sound("no_such_sound");
    ASSERT_NE(s, nullptr);
    EXPECT_FALSE(s->samples.empty());
    EXPECT_LT(s->duration_s(), 0.5);
    EXPECT_TRUE(
        std::all_of(s->samples.begin(), s->samples.end(), [](float x) { return x == 0.0f; }));
    EXPECT_EQ(log.lines(), (std::vector<std::string>{"art: no picture named \"no_such_picture\"",
                                                     "art: no sound named \"no_such_sound\""}));
}

struct FishCase {
    std::string name;
    float spawn_scale;       // the scale the game gives it
    float min_len, max_len;  // its length at that scale, world units
};

std::vector<FishCase> fish_cases() {
    std::vector<FishCase> out;
    for (int k = 0; k < art::kFishKindCount; ++k)
        out.push_back({art::fish_picture(k), 1.0f, 0.8f, 1.2f});
    // The scale and range fix the height of the picture in world units: 3 to 4 at scale 0.2 means
    // 15 to 20 for a boss, and 0.8 to 1.0 at scale 0.1 means 8 to 10 for a playable fish.
    for (int b = 0; b < 2; ++b) out.push_back({art::boss_picture(b), 0.2f, 3.0f, 4.0f});
    for (int p = 0; p < 6; ++p) out.push_back({art::playable_picture(p), 0.1f, 0.8f, 1.0f});
    return out;
}

TEST_F(ArtTest, FishFaceUpAreSizedForTheirScaleAndWiggle) {
    for (const FishCase& c : fish_cases()) {
        SCOPED_TRACE(c.name);
        const fb::PictureRef a = art::picture(c.name);
        const fb::PictureRef b = art::picture(c.name + "_b");
        for (const fb::PictureRef& p : {a, b}) {
            EXPECT_GT(p->native_size().y, p->native_size().x);
            // Starts inside out, so that the first vertex sets both corners.
            glm::vec2 lo(1e9f), hi(-1e9f);
            for (const fb::PictureVertex& v : p->mesh().vertices) {
                lo = glm::min(lo, v.position);
                hi = glm::max(hi, v.position);
            }
            // The drawing itself is longer than wide, head and tail on the vertical axis.
            EXPECT_GT(hi.y - lo.y, hi.x - lo.x);
        }
        const float length = a->world_size().y * c.spawn_scale;
        EXPECT_GE(length, c.min_len);
        EXPECT_LE(length, c.max_len);
        // Equal boxes keep the fish from changing size between frames, and make the two silhouette
        // grids below comparable cell by cell.
        EXPECT_EQ(a->native_size(), b->native_size());
        // The tail swings: the outlines differ, and mostly in the lower half.
        const std::vector<bool> sa = silhouette(*a), sb = silhouette(*b);
        // With 48 x 48 = 2304 cells, indices below 1152 are the lower half, where the tail is.
        int lower = 0, upper = 0;
        for (std::size_t i = 0; i < sa.size(); ++i)
            if (sa[i] != sb[i]) (i < sa.size() / 2 ? lower : upper)++;
        // The ratio below would pass with a single changed cell in the tail and none above, so a
        // real amount of movement is asked for first.
        EXPECT_GT(lower, 20);
        EXPECT_GT(lower, 2 * upper);
    }
}

TEST_F(ArtTest, FishKindsDifferInOutlineNotOnlyInColour) {
    std::vector<std::vector<bool>> shapes;
    for (int k = 0; k < art::kFishKindCount; ++k)
        shapes.push_back(silhouette(*art::picture(art::fish_picture(k))));
    // 2304 cells / 25 gives 92, so each pair must differ in at least 93 cells, about 4 % of the
    // box.
    const int cells = static_cast<int>(shapes[0].size());
    for (int i = 0; i < art::kFishKindCount; ++i)
        for (int j = i + 1; j < art::kFishKindCount; ++j) {
            EXPECT_GT(differing_cells(shapes[i], shapes[j]), cells / 25)
                << art::kFishKinds[i].name << " and " << art::kFishKinds[j].name << " look alike";
        }
}

TEST_F(ArtTest, ShopPicturesAreSquareIconsAndPreviewsNamedForTheFish) {
    for (int p = 0; p < 6; ++p) {
        const fb::PictureRef icon = art::picture(art::playable_icon(p));
        EXPECT_EQ(icon->native_size().x, icon->native_size().y);
        const fb::PictureRef preview = art::picture(art::playable_preview(p));
        EXPECT_EQ(preview->name(), std::string(art::kPlayableNames[p]));
        // The selection frame fits around the icon.
        EXPECT_GT(art::picture(art::kSelectedFrame)->native_size().x, icon->native_size().x);
    }
    // The two frames take each other's place around a button, so they must be equally large.
    EXPECT_EQ(art::picture(art::kSelectedFrame)->native_size(),
              art::picture(art::kNullFrame)->native_size());
}

TEST_F(ArtTest, BossPointerPointsUp) {
    const fb::PictureRef p = art::picture(art::kBossPointer);
    // The tip: the highest vertex sits on the vertical centre line.
    const fb::PictureVertex* top = &p->mesh().vertices[0];
    for (const fb::PictureVertex& v : p->mesh().vertices)
        if (v.position.y > top->position.y) top = &v;
    EXPECT_NEAR(top->position.x, 0.0f, 1.0f);
    // The box ends at 0.5 of the height above the centre; in a picture 100 high the tip must lie
    // above 30.
    EXPECT_GT(top->position.y, 0.3f * p->native_size().y);
}

struct SoundCase {
    std::string_view name;
    double min_s, max_s;
    bool loops;
};

TEST_F(ArtTest, SoundsAreAudibleDoNotClipAndEffectsEndInSilence) {
    const SoundCase cases[] = {{art::kMusic, 10.0, 60.0, true},
                               {art::kBite, 0.05, 0.5, false},
                               {art::kPowerUp, 0.2, 1.5, false},
                               {art::kDeath, 0.3, 2.0, false},
                               {art::kLevelComplete, 0.5, 3.0, false}};
    for (const SoundCase& c : cases) {
        SCOPED_TRACE(std::string(c.name));
        const fb::AudioClipRef clip = art::sound(c.name);
        ASSERT_NE(clip, nullptr);
        EXPECT_EQ(clip->name, std::string(c.name));
        EXPECT_GE(clip->duration_s(), c.min_s);
        EXPECT_LE(clip->duration_s(), c.max_s);
        float peak = 0.0f;
        double energy = 0.0;
        for (float s : clip->samples) {
            // Checked first because std::max(peak, NaN) keeps the old peak, so the peak limits
            // alone would not notice a NaN.
            ASSERT_TRUE(std::isfinite(s));
            peak = std::max(peak, std::abs(s));
            energy += static_cast<double>(s) * s;
        }
        EXPECT_LE(peak, 0.99f);
        EXPECT_GE(peak, 0.2f);
        // The root mean square over the whole clip: a peak alone would also accept one loud click
        // in a silent clip.
        EXPECT_GT(std::sqrt(energy / static_cast<double>(clip->samples.size())), 0.01);
        const float last = clip->samples.back(), first = clip->samples.front();
        if (c.loops) {
            // No click where the loop starts again.
            EXPECT_LT(std::abs(last - first), 0.05f);
        } else {
            // An effect cut off away from zero would end in an audible click.
            EXPECT_LT(std::abs(last), 0.01f);
        }
        EXPECT_EQ(art::sound(c.name), clip);  // made once, then kept
    }
}

// The gameplay music never holds up the main thread: without an audio output nothing is
// composed; with one the source gets the music once it has been composed elsewhere.
TEST_F(ArtTest, TheSceneMusicIsSilentWithoutOutputAndArrivesLaterWithOne) {
    fb::Engine engine;
    // The output flag is shared by the whole process and set_music() acts on it, so it is set
    // before each source is given its music.
    fb::Audio::set_output_open(false);
    auto quiet = engine.create_object("BgSound")->add_component<fb::AudioSource>(nullptr, true);
    art::set_music(*quiet);
    ASSERT_NE(quiet->clip(), nullptr);
    EXPECT_EQ(quiet->clip()->name, std::string(art::kMusic));
    // The real music lasts at least 10 s, so a clip this short under the music's name can only be
    // the silent placeholder.
    EXPECT_LT(quiet->clip()->duration_s(), 1.0);
    EXPECT_FALSE(quiet->clip_pending());

    fb::Audio::set_output_open(true);
    auto music = engine.create_object("BgSound")->add_component<fb::AudioSource>(nullptr, true);
    art::set_music(*music);
    // Waits until the composing is done, so the test does not depend on its speed; the source
    // takes the clip over in the frame run next.
    art::SoundLibrary::shared().find_later(art::kMusic).wait();
    engine.run_frames(1);
    fb::Audio::set_output_open(false);
    EXPECT_FALSE(music->clip_pending());
    EXPECT_EQ(music->clip(), art::sound(art::kMusic));
    EXPECT_GE(music->clip()->duration_s(), 10.0);
    EXPECT_TRUE(music->is_playing());
    // Leaves no audio state behind for tests that run later in the same process.
    fb::Audio::reset();
}

}  // namespace
