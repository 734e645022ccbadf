/*
 * Checks parse_command_line from the outside, through the three results a caller can get: flags to
 * run with, an error text with a status, or text to print with a status. The helper parse supplies
 * the program name and version, so a test lists just the arguments. Bad values are driven from a
 * table of cases, and good values sit on the limits of their ranges where possible.
 */
#include "app/command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace fb {
namespace {

CommandLine parse(std::vector<std::string> args) {
    // The parser expects the program name at index 0, as in main. It goes in before the pointers
    // are taken, since inserting can move the strings; args then outlives the call that reads
    // them.
    args.insert(args.begin(), "finbite");
    std::vector<const char*> argv;
    for (const std::string& a : args) argv.push_back(a.c_str());
    return parse_command_line(static_cast<int>(argv.size()), argv.data(), "finbite 1.2.3");
}

// Each was taken before, or read in part, or ended in a message nobody could use.
TEST(CommandLine, BadValuesAreABadCommandLineNamingTheFlagAndItsRange) {
    struct Case {
        std::vector<std::string> args;
        std::string message;  // the line that must start the error output
    };
    // The upper limit is the largest unsigned 64-bit value, so the row ending in 616 is the first
    // number that no longer fits.
    const std::string seed = "finbite: --seed takes a whole number from 0 to 18446744073709551615";
    const std::string size =
        "finbite: --window-size takes a size WIDTHxHEIGHT in pixels, each from 1 to 16384, such "
        "as 1920x1080";
    const std::string soak =
        "finbite: --soak takes a number of minutes more than 0 and at most 100000";
    const std::string ratio = "finbite: --pixel-ratio takes a number from 0.25 to 8";
    // Rows with a tail such as not "nan" also check that the value is quoted back; the shorter
    // ones check the start alone. 4294967396 is 2^32 + 100, which would pass as 100 if cut to 32
    // bits, while 12abc and 1920x1080x catch a reader that stops at the first bad character.
    const std::vector<Case> cases = {
        {{"--headless", "--frame-time", "nan"},
         "finbite: --frame-time takes a number of seconds from 0.0001 to 1, not \"nan\""},
        {{"--headless", "--frame-time", "0"}, "finbite: --frame-time takes"},
        {{"--pixel-ratio", "nan"}, ratio + ", not \"nan\""},
        {{"--pixel-ratio", "-1"}, ratio + ", not \"-1\""},
        {{"--pixel-ratio", "inf"}, ratio},
        {{"--seed", "-1"}, seed + ", not \"-1\""},
        {{"--seed", "1e23"}, seed + ", not \"1e23\""},
        {{"--seed", "18446744073709551616"}, seed},
        {{"--seed", "12abc"}, seed},
        {{"--window-size", "4294967396x100"}, size + ", not \"4294967396x100\""},
        {{"--window-size", "0x0"}, size},
        {{"--window-size", "100x"}, size},
        {{"--window-size", "16385x100"}, size},
        {{"--window-size", "1920x1080x"}, size},
        {{"--headless", "--soak", "nan"}, soak + ", not \"nan\""},
        {{"--headless", "--soak", "0"}, soak},
        {{"--frames", "0"}, "finbite: --frames takes a whole number from 1 to 1000000, not \"0\""},
        {{"--frames", "1000001"}, "finbite: --frames takes"},
        {{"--fps-report", "0"}, "finbite: --fps-report takes a number of seconds more than 0"},
        {{"--script", "x.txt"}, "finbite: --script: needs --headless"},
        {{"--soak", "1"}, "finbite: --soak: needs --headless"},
        {{"--no-such-flag"}, "finbite: The following argument was not expected: --no-such-flag"},
        {{"--seed"}, "finbite: --seed: 1 required N missing"},
    };
    for (const Case& c : cases) {
        // The index falls back to 0 for a row with a single argument, which has no element 1.
        SCOPED_TRACE(c.args[c.args.size() > 1 ? 1 : 0] + " " + c.args.back());
        CommandLine cl = parse(c.args);
        EXPECT_FALSE(cl.flags);
        EXPECT_EQ(cl.status, exit_status::kBadCommandLine);
        // rfind with position 0 can match only at the very start, so this is a starts-with test
        // that does not search the rest.
        EXPECT_EQ(cl.err.rfind(c.message, 0), 0u) << cl.err;
        // Keeps the error to a short message; a full help text appended to it would exceed the
        // limit.
        EXPECT_LT(cl.err.size(), 200u) << cl.err;
        EXPECT_TRUE(cl.out.empty());
    }
}

// Several values are the exact ends of their ranges, which shows that the limits are included, and
// the capital X in the window size is accepted too. Doubles are compared with plain equality
// because the text must parse to the same value as the literal.
TEST(CommandLine, GoodValuesAreReadExactly) {
    CommandLine cl = parse({"--headless", "--seed", "18446744073709551615", "--frame-time",
                            "0.0001", "--window-size", "16384X1", "--pixel-ratio", "2.5", "--soak",
                            "0.5", "--frames", "1", "--data-dir", "d"});
    // Has to be an ASSERT: the next line dereferences the flags, which are empty after a failed
    // parse.
    ASSERT_TRUE(cl.flags) << cl.err;
    const Flags& f = *cl.flags;
    EXPECT_EQ(f.seed, 18446744073709551615u);
    EXPECT_EQ(f.frame_time, 0.0001);
    EXPECT_EQ(f.window_size, glm::ivec2(16384, 1));
    EXPECT_EQ(f.pixel_ratio, 2.5f);
    EXPECT_EQ(f.soak_minutes, 0.5);
    EXPECT_EQ(f.frames, 1);
    EXPECT_EQ(f.data_dir, "d");

    // No arguments at all is a valid command line and yields the defaults.
    CommandLine none = parse({});
    ASSERT_TRUE(none.flags);
    EXPECT_EQ(none.flags->seed, 1u);
    EXPECT_EQ(none.flags->frames, 60);
    EXPECT_FALSE(none.flags->window_size);
}

// Empty flags do not by themselves mean an error: help leaves them empty with status kDone. The
// searches are case-sensitive and look inside words, so a capitalised word containing INT anywhere
// in the help would fail the last loop.
TEST(CommandLine, HelpSaysEveryFlagTheKeysTheFolderAndTheExitStatusesInWords) {
    CommandLine cl = parse({"--help"});
    EXPECT_FALSE(cl.flags);
    EXPECT_EQ(cl.status, exit_status::kDone);
    EXPECT_TRUE(cl.err.empty());
    const std::string& help = cl.out;
    for (const char* flag :
         {"--headless", "--script FILE", "--soak MINUTES", "--no-shop", "--seed N",
          "--frame-time SECONDS", "--screenshot FILE", "--frames N", "--software", "--autoplay",
          "--fps-report SECONDS", "--window-size WxH", "--pixel-ratio RATIO", "--data-dir FOLDER",
          "--verbose", "--version", "--help"})
        EXPECT_NE(help.find(flag), std::string::npos) << flag;
    for (const char* words :
         {"arrow keys or W A S D", "Esc", "F11", "$FINBITE_DATA_DIR", "~/.local/share/finbite",
          "temporary folder", "3  another Finbite is already running with this data folder",
          "2  a bad command line"})
        EXPECT_NE(help.find(words), std::string::npos) << words;
    // The library's type names and range notation are not words.
    for (const char* jargon : {"TEXT", "FLOAT", "INT", "UINT", "POSITIVE", " in [", "OPTIONS"})
        EXPECT_EQ(help.find(jargon), std::string::npos) << jargon << " in\n" << help;

    CommandLine version = parse({"--version"});
    EXPECT_EQ(version.status, exit_status::kDone);
    // Compared whole, so the output is the version text given to parse plus one newline and
    // nothing else.
    EXPECT_EQ(version.out, "finbite 1.2.3\n");
}

}  // namespace
}  // namespace fb
