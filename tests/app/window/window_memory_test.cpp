// The window's size and place kept in settings.json: read back as written, every other key of
// the file kept, and a damaged key or file reported without losing anything.

#include "app/window/window_memory.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "support/temp_dir.h"

namespace fb {
namespace {

namespace fs = std::filesystem;

std::string read_file(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void write_file(const fs::path& file, const std::string& text) {
    std::ofstream(file, std::ios::binary) << text;
}

TEST(WindowMemory, AWindowIsReadBackAndTheOtherKeysStayInTheirOrder) {
    test::TempDir dir;
    write_file(
        dir / "settings.json",
        R"({"PackageIdentifier": "com.example.game", "StorePageAddress": "https://a.example/"})");
    std::string note;
    const WindowRect window{{-1500, 40}, {1152, 921}};
    ASSERT_TRUE(remember_window(dir.path(), window, note)) << note;
    EXPECT_EQ(read_file(dir / "settings.json"),
              "{\n  \"PackageIdentifier\": \"com.example.game\",\n  \"StorePageAddress\": "
              "\"https://a.example/\",\n  \"Window\": {\n    \"X\": -1500,\n    \"Y\": 40,\n    "
              "\"Width\": 1152,\n    \"Height\": 921\n  }\n}\n");
    EXPECT_EQ(read_remembered_window(dir.path(), note), window);
    EXPECT_EQ(note, "");
    EXPECT_FALSE(fs::exists(dir / "settings.json.new"));
}

// No file yet: one is made, private to the user; no window key: nothing remembered, no note.
TEST(WindowMemory, AMissingFileIsCreatedPrivate) {
    test::TempDir dir;
    std::string note;
    EXPECT_EQ(read_remembered_window(dir.path(), note), std::nullopt);
    EXPECT_EQ(note, "");
    ASSERT_TRUE(remember_window(dir.path(), {{1, 2}, {640, 480}}, note)) << note;
    EXPECT_EQ(fs::status(dir / "settings.json").permissions(),
              fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(read_remembered_window(dir.path(), note), (WindowRect{{1, 2}, {640, 480}}));
}

// A damaged window key: not used, one note that says what it must be; it is ours, so the
// next save replaces it and keeps the rest.
TEST(WindowMemory, ADamagedWindowKeyIsReportedAndReplaced) {
    const char* damaged[] = {
        R"({"Window": "big", "PackageIdentifier": "p"})",
        R"({"Window": {"X": 1, "Y": 2, "Width": 640}, "PackageIdentifier": "p"})",
        R"({"Window": {"X": 1.5, "Y": 2, "Width": 640, "Height": 480}, "PackageIdentifier": "p"})",
        R"({"Window": {"X": 1, "Y": 2, "Width": 99999999999, "Height": 480}, "PackageIdentifier": "p"})",
    };
    for (const char* text : damaged) {
        SCOPED_TRACE(text);
        test::TempDir dir;
        write_file(dir / "settings.json", text);
        std::string note;
        EXPECT_EQ(read_remembered_window(dir.path(), note), std::nullopt);
        EXPECT_EQ(note.rfind("settings.json: Window is not {\"X\": ..., \"Y\": ..., \"Width\": "
                             "..., \"Height\": ...} in whole numbers; opening at the screen's size",
                             0),
                  0u)
            << note;
        ASSERT_TRUE(remember_window(dir.path(), {{1, 2}, {640, 480}}, note)) << note;
        EXPECT_NE(read_file(dir / "settings.json").find("\"PackageIdentifier\": \"p\""),
                  std::string::npos);
        EXPECT_EQ(read_remembered_window(dir.path(), note), (WindowRect{{1, 2}, {640, 480}}));
    }
}

// A file that is not a JSON object (the player's typo, or not ours at all) is never
// rewritten: the window is not remembered, and the note says so.
TEST(WindowMemory, AFileThatIsNotAnObjectIsLeftAsItIs) {
    struct Case {
        std::string text;
        std::string note;
    };
    const Case cases[] = {
        {R"({"PackageIdentifier": "p",)", "settings.json cannot be read as JSON"},
        {"[1, 2]", "settings.json does not hold an object"},
        {std::string(70 * 1024, ' '), "settings.json cannot be read (it is larger than 64 KiB)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.note);
        test::TempDir dir;
        write_file(dir / "settings.json", c.text);
        std::string note;
        EXPECT_EQ(read_remembered_window(dir.path(), note), std::nullopt);
        EXPECT_FALSE(remember_window(dir.path(), {{1, 2}, {640, 480}}, note));
        EXPECT_EQ(note, c.note +
                            "; the window's size and place are not saved, and the file is "
                            "left as it is");
        EXPECT_EQ(read_file(dir / "settings.json"), c.text);
    }
}

}  // namespace
}  // namespace fb
