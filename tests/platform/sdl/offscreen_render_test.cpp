// The SDL backend draws a frame offscreen with the software renderer (no display): the
// background, a picture, a partly filled bar, a rounded rectangle and text, saved as PNG and
// read back.

#include <gtest/gtest.h>

#include <zlib.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>

#include "platform/render/png_writer.h"
#include "platform/render/vector_art.h"
#include "platform/sdl/sdl_renderer.h"
#include "support/temp_dir.h"

namespace fb {
namespace {

struct Image {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba;
    Rgba at(int x, int y) const {
        // Rows are packed without padding, four bytes a pixel. Casting y first makes the whole
        // index a size_t: in a picture 3 wide, (1, 1) starts at (3 + 1) * 4 = 16.
        const std::uint8_t* p = &rgba[(static_cast<std::size_t>(y) * width + x) * 4];
        return Rgba{p[0], p[1], p[2], p[3]};
    }
};

std::uint32_t be32(const std::uint8_t* p) {
    // PNG stores numbers with the high byte first. Each byte is widened before its shift, since a
    // plain one would become a signed int and shifting by 24 could reach the sign bit. Bytes 0, 0,
    // 1, 64 give 320.
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) |
           p[3];
}

// Reads back the PNGs that png_writer makes (RGBA, 8 bits, filter "none" on every row),
// checking the signature, every chunk's CRC and the sizes.
Image decode_png(const std::vector<std::uint8_t>& png) {
    Image img;
    const std::uint8_t signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    EXPECT_TRUE(png.size() > 8 && std::equal(signature, signature + 8, png.begin()));
    std::vector<std::uint8_t> idat;
    // A chunk is a length, a four-letter type, the data and a CRC: 12 bytes besides the data,
    // which is the least that must remain for another round.
    for (std::size_t at = 8; at + 12 <= png.size();) {
        const std::uint32_t len = be32(&png[at]);
        const std::string type(png.begin() + static_cast<std::ptrdiff_t>(at + 4),
                               png.begin() + static_cast<std::ptrdiff_t>(at + 8));
        const std::uint8_t* data = &png[at + 8];
        // The CRC covers the type and the data but not the length, so it starts at + 4 and runs
        // over len + 4 bytes. The inner call gives zlib's starting value.
        EXPECT_EQ(crc32(crc32(0, Z_NULL, 0), &png[at + 4], len + 4), be32(data + len)) << type;
        if (type == "IHDR") {
            img.width = static_cast<int>(be32(data));
            img.height = static_cast<int>(be32(data + 4));
            // Eight bits a channel, and below it colour type 6, which is RGBA.
            EXPECT_EQ(data[8], 8);
            EXPECT_EQ(data[9], 6);
        } else if (type == "IDAT") {
            // One zlib stream may be split over several IDAT chunks, so they are joined before
            // anything is unpacked.
            idat.insert(idat.end(), data, data + len);
        }
        at += 12 + len;
    }
    const std::size_t row = static_cast<std::size_t>(img.width) * 4;
    // Every row is preceded by its filter byte: a 320 x 200 picture unpacks to (1280 + 1) * 200 =
    // 256200 bytes.
    std::vector<std::uint8_t> raw((row + 1) * static_cast<std::size_t>(img.height));
    // Goes in as the room available and comes back as the number of bytes unpacked, so the check
    // below also catches a stream that is too short.
    uLongf raw_len = static_cast<uLongf>(raw.size());
    EXPECT_EQ(uncompress(raw.data(), &raw_len, idat.data(), static_cast<uLong>(idat.size())), Z_OK);
    EXPECT_EQ(raw_len, raw.size());
    for (int y = 0; y < img.height; ++y) {
        EXPECT_EQ(raw[y * (row + 1)], 0);
        img.rgba.insert(img.rgba.end(),
                        raw.begin() + static_cast<std::ptrdiff_t>(y * (row + 1) + 1),
                        raw.begin() + static_cast<std::ptrdiff_t>((y + 1) * (row + 1)));
    }
    return img;
}

std::vector<std::uint8_t> read_file(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(PngWriter, RoundTripsPixels) {
    std::vector<std::uint8_t> pixels;
    // The pixels all differ, so swapped rows, columns or channels would show. The largest red is 5
    // * 40 = 200, which fits a byte.
    for (int i = 0; i < 3 * 2; ++i)
        pixels.insert(pixels.end(), {std::uint8_t(i * 40), 7, std::uint8_t(255 - i), 200});
    const Image img = decode_png(encode_png(3, 2, pixels));
    EXPECT_EQ(img.width, 3);
    EXPECT_EQ(img.height, 2);
    EXPECT_EQ(img.rgba, pixels);
    // 4 x 2 pixels need 32 bytes and there are 24.
    EXPECT_THROW(encode_png(4, 2, pixels), std::invalid_argument);

    // A file is written whole; a missing folder and a failed write are reported, and the
    // folder is not made.
    test::TempDir dir;
    std::string error;
    ASSERT_TRUE(write_png(dir / "shot.png", 3, 2, pixels, &error)) << error;
    EXPECT_EQ(decode_png(read_file(dir / "shot.png")).rgba, pixels);
    EXPECT_FALSE(write_png(dir / "missing" / "shot.png", 3, 2, pixels, &error));
    EXPECT_NE(error.find("missing"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(dir / "missing"));
    // Linux offers this device, whose writes fail as if the disk were full; elsewhere the check is
    // skipped.
    if (std::filesystem::exists("/dev/full")) {
        error.clear();
        EXPECT_FALSE(write_png("/dev/full", 3, 2, pixels, &error));
        EXPECT_NE(error.find("/dev/full"), std::string::npos);
    }
}

class OffscreenFrame : public ::testing::Test {
  protected:
    // Runs before the first test of the suite, so SDL finds these when a renderer is created. The
    // final 1 replaces values already set outside.
    static void SetUpTestSuite() {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        setenv("SDL_RENDER_DRIVER", "software", 1);
    }
    std::filesystem::path out_dir() const {
        const char* tmp = std::getenv("FINBITE_TEST_TMP");
        // The PNG writer writes only into folders that exist, so the test makes its own.
        std::filesystem::path dir =
            std::filesystem::path(tmp ? tmp : std::filesystem::temp_directory_path().string()) /
            "render";
        std::filesystem::create_directories(dir);
        return dir;
    }
};

TEST_F(OffscreenFrame, DrawsPicturesRectsAndTextIntoAPng) {
    auto renderer = SdlRenderer::create_offscreen({320, 200});
    ASSERT_EQ(renderer->output_size(), glm::ivec2(320, 200));

    const PictureRef ball =
        VectorArt({40, 40})
            .fill_circle({0, 0}, 20, Paint::radial({0, 0}, 20, rgb(0xffff00), rgb(0xff8000)))
            .build("Ball");
    const PictureRef bar = VectorArt({100, 10})
                               .fill_rounded_rect({-50, -5}, {50, 5}, 0, Paint(rgb(0x00ff00)))
                               .build("Bar");

    DrawList list;
    list.add_rect(DrawRect{{0, 0}, {320, 200}, rgb(0x103050), 0});
    glm::mat3 at_ball(1.0f);
    at_ball[1][1] = -1.0f;  // mesh y up -> window y down
    // Matrices are stored by column, so the third one is the translation: the ball's centre lands
    // at (60, 60) and it covers 40 to 80 both ways.
    at_ball[2] = glm::vec3(60, 60, 1);
    list.add_picture(DrawPicture{ball, at_ball, rgb(0xffffff), 1.0f});
    glm::mat3 at_bar = at_ball;
    at_bar[2] = glm::vec3(200, 40, 1);
    // The bar reaches from x = 150 to 250, so half of it ends at 200. The pixels read at 170 and
    // 230 lie on either side of that line.
    list.add_picture(DrawPicture{bar, at_bar, rgb(0xffffff), 0.5f});  // left half only
    list.add_rect(DrawRect{{20, 120}, {140, 180}, rgb(0xe03030), 12.0f});
    list.add_text(
        DrawText{"Finbite", {160, 120}, {320, 180}, 28.0f, rgb(0xffffff), TextAlign::Center, true});
    // Layers: drawn last although listed first.
    list.add_rect(DrawRect{{300, 0}, {320, 20}, rgb(0xff00ff), 0}, 5);
    list.add_rect(DrawRect{{300, 0}, {320, 20}, rgb(0x000000), 0}, 0);
    renderer->render(list);

    const std::filesystem::path file = out_dir() / "offscreen_frame.png";
    // Keeps a picture left by an earlier run from being read as this one's.
    std::filesystem::remove(file);
    std::string error;
    ASSERT_TRUE(renderer->save_png(file, &error)) << error;
    std::ifstream in(file, std::ios::binary);
    const Image img = decode_png(std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {}));
    ASSERT_EQ(img.width, 320);
    ASSERT_EQ(img.height, 200);

    std::set<std::uint32_t> colours;
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x) {
            const Rgba c = img.at(x, y);
            // Alpha is left out, so colours that differ in it alone count once.
            colours.insert((std::uint32_t{c.r} << 16) | (std::uint32_t{c.g} << 8) | c.b);
        }
    // The background, bar, rounded rectangle and top square give just four flat colours between
    // them.
    EXPECT_GT(colours.size(), 20u) << "neither blank nor uniform: gradients and text shading";

    EXPECT_EQ(img.at(5, 5), rgb(0x103050));  // background
    const Rgba centre = img.at(60, 60);      // the ball's centre, within the gradient's first step
    EXPECT_EQ(centre.r, 255);
    // Green falls from 255 to 128 over 20 px, about 6 a pixel. The middle of this pixel is 0.7 px
    // from the centre, so roughly 250 is expected; red and blue are the same at both ends of the
    // gradient.
    EXPECT_GT(centre.g, 240);
    EXPECT_EQ(centre.b, 0);
    EXPECT_EQ(img.at(170, 40), rgb(0x00ff00));  // the filled half of the bar
    EXPECT_EQ(img.at(230, 40), rgb(0x103050));  // the part beyond the fill line
    EXPECT_EQ(img.at(80, 150), rgb(0xe03030));  // the rounded rectangle's middle
    // The corner's circle is centred at (32, 132). This pixel's middle is 10.5 px from it both
    // ways, 14.8 in all, beyond the radius of 12.
    EXPECT_EQ(img.at(21, 121), rgb(0x103050));  // its rounded-off corner
    EXPECT_EQ(img.at(310, 10), rgb(0xff00ff));  // the higher layer is on top
    int text_pixels = 0;
    // Within this box the background's red is 16 and the red rectangle ends at x = 140, so a high
    // red can come from the text alone.
    for (int y = 120; y < 180; ++y)
        for (int x = 160; x < 320; ++x) text_pixels += img.at(x, y).r > 200 ? 1 : 0;
    EXPECT_GT(text_pixels, 100);

    // Text wider than its box wraps onto more lines, inside the box's width.
    DrawList wrapped;
    wrapped.add_text(DrawText{"one two three four five six",
                              {10, 10},
                              {90, 190},
                              16.0f,
                              rgb(0xffffff),
                              TextAlign::Left,
                              false});
    // The list has no background of its own, so the scan below needs the frame to start cleared:
    // what is left of the ball or the top square would count as text.
    renderer->render(wrapped);
    const std::vector<std::uint8_t> px = renderer->read_pixels();
    // Starting values no pixel can have: with nothing drawn, bottom - top is -201 and the check
    // for several lines fails.
    int top = 200, bottom = -1, right = -1;
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 320; ++x)
            if (px[(static_cast<std::size_t>(y) * 320 + x) * 4] > 128) {
                top = std::min(top, y);
                bottom = std::max(bottom, y);
                right = std::max(right, x);
            }
    EXPECT_GT(bottom - top, 40) << "several lines";
    EXPECT_LE(right, 90);
    // Draws the first text again before counting, so the count is taken with it in use whatever
    // the wrapped frame did to the cache.
    renderer->render(list);

    // The same text again comes from the cache.
    const std::size_t cached = renderer->cached_text_count();
    renderer->render(list);
    EXPECT_EQ(renderer->cached_text_count(), cached);
}

TEST(Fonts, MissingFontNamesThePathAndThePackage) {
    // A folder that does not exist makes the search fail even on machines that have the fonts.
    setenv("FINBITE_FONT_DIR", "/nonexistent-font-dir", 1);
    try {
        find_fonts();
        // Returning normally would otherwise pass the test without checking any message.
        ADD_FAILURE() << "no error";
    } catch (const FontError& e) {
        EXPECT_NE(std::string(e.what()).find("/nonexistent-font-dir/DejaVuSans.ttf"),
                  std::string::npos);
        EXPECT_NE(std::string(e.what()).find("fonts-dejavu-core"), std::string::npos);
    }
    // The environment is shared by the whole process, and the next tests must not inherit this
    // folder.
    unsetenv("FINBITE_FONT_DIR");
}

// Without FINBITE_FONT_DIR the fonts come from the usual folder when they are there (no
// fontconfig asked), else from wherever fontconfig's configuration finds them.
TEST(Fonts, UsualFolderFirstThenFontconfig) {
    unsetenv("FINBITE_FONT_DIR");
    // Needs the fonts installed on the machine; the files found here are the ones copied below.
    const FontFiles installed = find_fonts();
    test::TempDir dir;
    std::filesystem::create_directory(dir / "fonts");
    for (const auto& f : {installed.regular, installed.bold})
        std::filesystem::copy_file(f, dir / "fonts" / f.filename().string());
    // The stream is a temporary, closed at the end of the statement, so the file is complete
    // before fontconfig reads it. The cache folder keeps fontconfig's own files inside the test's
    // directory.
    std::ofstream(dir / "fonts.conf")
        << "<?xml version=\"1.0\"?>\n<fontconfig><dir>" << (dir / "fonts").string()
        << "</dir><cachedir>" << (dir / "cache").string() << "</cachedir></fontconfig>\n";
    // Replaces the system's configuration, so fontconfig knows just the copies.
    setenv("FONTCONFIG_FILE", (dir / "fonts.conf").c_str(), 1);
    // Asked while fontconfig would answer with the copies: getting the installed paths shows that
    // the usual folder came first.
    const FontFiles usual = find_fonts(installed.regular.parent_path());
    const FontFiles found = find_fonts(dir / "no-such-folder");
    // Cleared before the checks, so later font searches use the system's configuration again.
    unsetenv("FONTCONFIG_FILE");
    EXPECT_EQ(usual.regular, installed.regular);
    EXPECT_EQ(usual.bold, installed.bold);
    EXPECT_EQ(found.regular, dir / "fonts" / installed.regular.filename().string());
    EXPECT_EQ(found.bold, dir / "fonts" / installed.bold.filename().string());
}

}  // namespace
}  // namespace fb
