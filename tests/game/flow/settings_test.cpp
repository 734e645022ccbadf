// The game's settings: built-in addresses, the settings file in the data folder, and the
// package identifier in the store address.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "game/flow/game_settings.h"
#include "platform/core/log.h"
#include "platform/device/device.h"
#include "support/temp_dir.h"

namespace game::test {
namespace {

// Writes settings.json into a temporary folder, loads it and reads the outcome from
// GameSettings::current(), the device's package identifier and the captured log. Values are judged
// one by one: a bad one costs a log line and keeps its default, while a file that cannot be read
// or parsed costs one line and leaves the defaults. Settings and device are process-wide, so the
// fixture resets them around each test. A test has to write before it loads; with nothing written,
// the folder has no settings file.
class Settings : public ::testing::Test {
  protected:
    Settings() { GameSettings::reset(); }
    ~Settings() override {
        GameSettings::reset();
        fb::Device::reset();
    }
    // The temporary stream closes at the end of the statement, so the text is on disk before
    // load() runs. Opening truncates, so each call replaces the earlier file.
    void write(const std::string& text) { std::ofstream(dir / "settings.json") << text; }

    fb::test::TempDir dir;
    fb::LogCapture log;
};

TEST(UrlEncode, KeepsUnreservedCharactersAndEncodesTheRest) {
    struct Case {
        const char* in;
        const char* out;
    };
    // Encoding goes byte by byte: the two UTF-8 bytes C3 A9 give two escapes. Such bytes can be
    // negative as char, so they must be treated as unsigned to give the right hex digits.
    for (const Case c : {Case{"com.finbite.game", "com.finbite.game"}, Case{"A-z_0.9~", "A-z_0.9~"},
                         Case{"a b&c=d", "a%20b%26c%3Dd"}, Case{"x/y?z#w%", "x%2Fy%3Fz%23w%25"},
                         Case{"\xC3\xA9", "%C3%A9"}, Case{"", ""}}) {
        EXPECT_EQ(url_encode(c.in), c.out) << c.in;
    }
}

TEST_F(Settings, WithoutAFileTheDefaultsStand) {
    GameSettings::load(dir.path());
    const GameSettings& s = GameSettings::current();
    EXPECT_EQ(s.StorePageAddress, "https://play.google.com/store/apps/details");
    EXPECT_EQ(s.store_page_url(), "https://play.google.com/store/apps/details?id=com.finbite.game");
    EXPECT_TRUE(fb::is_web_address(s.PrivacyPolicyAddress));
    EXPECT_EQ(fb::Device::package_identifier(), "com.finbite.game");
    // A missing file is a normal start and is not reported.
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(Settings, TheFileOverridesTheAddressesAndThePackageIdentifier) {
    write(R"({"StorePageAddress": "https://store.example/store/apps/details?hl=en",
              "PrivacyPolicyAddress": "https://example.org/privacy",
              "PackageIdentifier": "org.example.fish & chips"})");
    GameSettings::load(dir.path());
    const GameSettings& s = GameSettings::current();
    EXPECT_EQ(s.PrivacyPolicyAddress, "https://example.org/privacy");
    // The address already has a query: the id is one more parameter, URL-encoded.
    EXPECT_EQ(s.store_page_url(),
              "https://store.example/store/apps/details?hl=en&id=org.example.fish%20%26%20chips");
    // The device keeps the identifier as written; encoding belongs to the URL alone, where a raw &
    // would begin another parameter.
    EXPECT_EQ(fb::Device::package_identifier(), "org.example.fish & chips");
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(Settings, EachBadValueIsReportedAndKeepsItsDefault) {
    // The delimiter j is needed because the text contains )" after alert(1, which would end a
    // plain raw string there.
    write(R"j({"StorePageAddress": "javascript:alert(1)", "PrivacyPolicyAddress": 7,
              "PackageIdentifier": "", "Unknown": true})j");
    GameSettings::load(dir.path());
    const GameSettings defaults;
    const GameSettings& s = GameSettings::current();
    EXPECT_EQ(s.StorePageAddress, defaults.StorePageAddress);
    EXPECT_EQ(s.PrivacyPolicyAddress, defaults.PrivacyPolicyAddress);
    EXPECT_EQ(s.PackageIdentifier, defaults.PackageIdentifier);
    // One line each for the script address, the number in place of text and the empty identifier;
    // the unknown key adds none.
    EXPECT_EQ(log.lines().size(), 3u);
}

TEST_F(Settings, ADamagedFileIsReportedOnceAndTheDefaultsStand) {
    for (const char* text : {"{not json", "[1, 2]", ""}) {
        SCOPED_TRACE(text);
        log.clear();
        // Stands for a value from an earlier load: a failed load must go back to the defaults, not
        // keep what was current.
        GameSettings::current().PrivacyPolicyAddress = "https://left.over/";
        write(text);
        GameSettings::load(dir.path());
        EXPECT_EQ(GameSettings::current().PrivacyPolicyAddress,
                  GameSettings{}.PrivacyPolicyAddress);
        EXPECT_EQ(log.lines().size(), 1u);
    }
}

TEST_F(Settings, RejectedValuesGoIntoTheLogQuotedEscapedAndCut) {
    // With the other keys the file stays under 65536 bytes, so it is parsed and the long value
    // itself is rejected, not the whole file.
    const std::string flood(60'000, 'x');  // one value just inside the file size limit
    write(std::string(R"({"StorePageAddress": "ftp://x\n[forged] a line of its own\u0000end",)") +
          R"("PackageIdentifier": 5, "PrivacyPolicyAddress": ")" + flood + "\"}");
    GameSettings::load(dir.path());
    ASSERT_EQ(log.lines().size(), 3u);
    for (const std::string& line : log.lines()) {
        SCOPED_TRACE(line.substr(0, 300));
        EXPECT_LT(line.size(), 600u);
        // The length 3 is required: without it the string would end at the NUL and only \n and \r
        // would be searched for.
        EXPECT_EQ(line.find_first_of(std::string("\n\r\0", 3)), std::string::npos);
    }
    EXPECT_NE(log.lines()[0].find(R"("ftp://x\x0a[forged] a line of its own\x00end")"),
              std::string::npos);
    // Lines do not follow the order of the file: the privacy address is written last but reported
    // second.
    EXPECT_NE(log.lines()[1].find("... (60000 bytes)"), std::string::npos);
}

// Only a regular file of a sane size is read: a FIFO would block the start, /dev/zero would
// read until memory runs out.
TEST_F(Settings, ASpecialOrHugeFileIsRefusedWithAClearMessage) {
    namespace fs = std::filesystem;
    const fs::path file = dir / "settings.json";
    struct Case {
        const char* name;
        std::function<void()> make;
        const char* reason;
    };
    // The last entry is 65 * 1024 = 66560 characters before the JSON around it, over the 65536
    // limit. Its value is otherwise acceptable text, so size is the reason for refusal.
    const std::vector<Case> cases = {
        {"FIFO", [&] { ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0); }, "not a regular file"},
        {"link to /dev/zero", [&] { fs::create_symlink("/dev/zero", file); }, "not a regular file"},
        {"folder", [&] { fs::create_directory(file); }, "folder"},
        {"65 KiB",
         [&] { write("{\"PackageIdentifier\": \"" + std::string(65 * 1024, 'a') + "\"}"); },
         "larger than 64 KiB"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The previous entry must go first: mkfifo and create_symlink fail on an existing path,
        // and a write would follow the link. remove_all deletes a link itself, not its target.
        fs::remove_all(file);
        log.clear();
        c.make();
        GameSettings::load(dir.path());
        EXPECT_EQ(GameSettings::current().PackageIdentifier, GameSettings{}.PackageIdentifier);
        ASSERT_EQ(log.lines().size(), 1u);
        // rfind with position 0 can match only at the start, so this tests for a prefix.
        EXPECT_EQ(log.lines()[0].rfind("settings.json cannot be read (", 0), 0u) << log.lines()[0];
        EXPECT_NE(log.lines()[0].find(c.reason), std::string::npos) << log.lines()[0];
    }
}

}  // namespace
}  // namespace game::test
