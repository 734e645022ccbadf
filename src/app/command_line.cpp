/*
 * Turns the argument list into a CommandLine in two passes. The CLI11 parser first fills a Flags
 * value and keeps the numeric options as plain text; the helpers above the parser function then
 * convert that text strictly and throw BadValue on the first value they refuse. Both kinds of
 * failure become a status and a message in the result, not an exception for the caller. `flags` is
 * set only when both passes succeed.
 */
#include "app/command_line.h"

#include <CLI/CLI.hpp>

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <sstream>
#include <string_view>

#include "platform/core/log.h"

namespace fb {
namespace {

constexpr const char* kAbout = "Finbite: a small fish in a big sea.";

// The exit statuses are written out here as digits and also defined in exit_status, so a change to
// one needs the same change in the other.
constexpr const char* kFooter =
    R"(With no flags Finbite opens in a window; where no display is available it
plays the headless demo instead.

Keys in the window:
  arrow keys or W A S D   steer (or drag the joystick at the bottom left with
                          the mouse or a finger, or a controller's left stick)
  Esc                     pause (a controller's Start button too)
  F11                     full screen on and off

Data folder (the store, the log and settings.json):
  the window and --screenshot: --data-dir, else $FINBITE_DATA_DIR, else
  $XDG_DATA_HOME/finbite, else ~/.local/share/finbite. Headless runs (the demo,
  --script, --soak) take only --data-dir; without it they play in a new private
  temporary folder that is removed when they end, so they never touch the
  player's progress. One game at a time plays on a folder.

Exit status:
  0  done: every expectation held
  1  something failed: an expectation, the screenshot, the soak run, the folder
  2  a bad command line or script line
  3  another Finbite is already running with this data folder
A headless run stopped by Ctrl-C or SIGTERM removes its temporary folder first
and then ends by that signal.)";

// Bad values are quoted in messages at most this long: they come from outside.
constexpr std::size_t kQuotedValueBytes = 40;

// A type of its own, so that the handler around the conversions catches refused values and nothing
// else.
class BadValue : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// Being [[noreturn]], it lets callers read their optional straight after the check that calls it:
// execution gets past that check only with a good value.
[[noreturn]] void bad(const std::string& flag, const std::string& text, const std::string& wants) {
    throw BadValue(flag + " takes " + wants + ", not " + log_quote(text, kQuotedValueBytes));
}

// A whole number in plain decimal digits, nothing else (no sign, no spaces, no exponent).
std::optional<std::uint64_t> whole_number(std::string_view text) {
    // The digit test comes first because from_chars would stop quietly at the first other
    // character, reading "12abc" as 12.
    if (text.empty() || text.find_first_not_of("0123456789") != std::string_view::npos)
        return std::nullopt;
    std::uint64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Overflow is reported through `error`: 18446744073709551615 is accepted, and one more gives
    // no value.
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// A finite decimal number such as 0.5, 2, -1 or 1e-3; not nan, inf or hexadecimal.
std::optional<double> decimal_number(const std::string& text) {
    // strtod on its own would take leading spaces, "nan", "inf" and "0x10"; this character filter
    // keeps them all out.
    if (text.empty() || text.find_first_not_of("0123456789.eE+-") != std::string::npos)
        return std::nullopt;
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    // The filter lets malformed mixtures through, and they are caught here. For "1e" strtod stops
    // before the e, so `end` falls short of the text; "1e999" overflows to infinity and fails
    // isfinite.
    if (end != text.c_str() + text.size() || !std::isfinite(value)) return std::nullopt;
    return value;
}

std::uint64_t whole_in(const std::string& flag, const std::string& text, std::uint64_t low,
                       std::uint64_t high, const std::string& wants) {
    std::optional<std::uint64_t> value = whole_number(text);
    // Both bounds are allowed values. The empty case is tested first, so the comparisons never
    // read a missing number.
    if (!value || *value < low || *value > high) bad(flag, text, wants);
    return *value;
}

// Within [low, high]; `above_low` leaves low itself out.
double decimal_in(const std::string& flag, const std::string& text, double low, double high,
                  bool above_low, const std::string& wants) {
    std::optional<double> value = decimal_number(text);
    // With `above_low` and a low of 0, "0" is refused while "0.001" passes; without it, low itself
    // is accepted.
    if (!value || *value > high || *value < low || (above_low && *value == low))
        bad(flag, text, wants);
    return *value;
}

// The help text of --window-size spells this limit out as 16384, so the two have to change
// together.
constexpr int kMaxSide = 16384;

glm::ivec2 window_size(const std::string& text) {
    const std::string wants = "a size WIDTHxHEIGHT in pixels, each from 1 to " +
                              std::to_string(kMaxSide) + ", such as 1920x1080";
    const std::size_t x = text.find_first_of("xX");
    if (x == std::string::npos) bad("--window-size", text, wants);
    // For "1920x1080" the separator is at index 4, giving "1920" and "1080". A missing side, as in
    // "x1080", leaves an empty part, and in "1x2x3" the second part is "2x3"; whole_number()
    // refuses both.
    const std::optional<std::uint64_t> w = whole_number(std::string_view(text).substr(0, x));
    const std::optional<std::uint64_t> h = whole_number(std::string_view(text).substr(x + 1));
    if (!w || !h || *w < 1 || *h < 1 || *w > kMaxSide || *h > kMaxSide)
        bad("--window-size", text, wants);
    // The limits checked above are far below the range of int, so these casts lose nothing.
    return {static_cast<int>(*w), static_cast<int>(*h)};
}

std::string rejection(const std::string& message) {
    return "finbite: " + message + "\nRun finbite --help to see every flag.\n";
}

}  // namespace

CommandLine parse_command_line(int argc, const char* const* argv, const std::string& version) {
    CLI::App cli{kAbout, "finbite"};
    cli.footer(kFooter);
    auto formatter = std::make_shared<CLI::Formatter>();
    formatter->column_width(25);
    formatter->label("OPTIONS", "FLAGS");
    cli.formatter(formatter);

    // The options below are bound by reference to this object and to the optionals after it, so
    // these must stay alive until cli.parse() has run. A flag that is not given leaves its
    // variable untouched, which is how the defaults in Flags survive.
    Flags f;
    // Numbers are taken as text and read below, strictly (see command_line.h).
    std::optional<std::string> frames, seed, frame_time, size, ratio, soak, fps;
    // Options given the same group name are listed together under it in the help.
    const char* headless = "Headless runs (no window)";
    const char* shot = "Screenshot";
    const char* window = "The window";
    const char* every = "Every run";
    cli.add_flag("--headless", f.headless,
                 "Run without a window: the autoplay bot plays one level,\n"
                 "then a short summary and the state dump")
        ->group(headless);
    cli.add_option("--script", f.script,
                   "With --headless: run this scenario script instead\n"
                   "(- reads it from standard input)")
        ->type_name("FILE")
        ->group(headless);
    cli.add_option("--soak", soak,
                   "With --headless: the bot plays level after level for this\n"
                   "many minutes (more than 0, at most 100000), then prints\n"
                   "the memory figures")
        ->type_name("MINUTES")
        ->group(headless);
    cli.add_flag("--no-shop", f.no_shop, "With --soak: never buy in the shop")->group(headless);
    cli.add_option("--seed", seed,
                   "Seed of the random generator, a whole number from 0 to\n"
                   "18446744073709551615 (default 1)")
        ->type_name("N")
        ->group(headless);
    cli.add_option("--frame-time", frame_time,
                   "Real time each headless frame stands for, from 0.0001 to\n"
                   "1 second (default 1/60)")
        ->type_name("SECONDS")
        ->group(headless);
    cli.add_option("--screenshot", f.screenshot,
                   "Draw the game off screen and save the last frame as this\n"
                   "PNG file")
        ->type_name("FILE")
        ->group(shot);
    cli.add_option("--frames", frames,
                   "With --screenshot: frames to draw first, from 1 to\n"
                   "1000000 (default 60)")
        ->type_name("N")
        ->group(shot);
    cli.add_flag("--software", f.software, "Draw the window with the software renderer")
        ->group(window);
    cli.add_flag("--autoplay", f.autoplay, "Open the window and let the autoplay bot play")
        ->group(window);
    cli.add_option("--fps-report", fps,
                   "Time this many seconds of play in the window (more than 0,\n"
                   "at most 86400), print the frame rates and exit")
        ->type_name("SECONDS")
        ->group(window);
    cli.add_option("--window-size", size,
                   "Size in pixels, each side from 1 to 16384, e.g. 1920x1080,\n"
                   "for the window, headless and screenshot runs (off screen\n"
                   "the default is 1280x720)")
        ->type_name("WxH")
        ->group(window);
    cli.add_option("--pixel-ratio", ratio,
                   "Drawing pixels per point, from 0.25 to 8, as a phone's\n"
                   "display has (default: the display's; 1 off screen)")
        ->type_name("RATIO")
        ->group(window);
    cli.add_option("--data-dir", f.data_dir,
                   "Folder for the store, the log and the settings (see Data\n"
                   "folder below)")
        ->type_name("FOLDER")
        ->group(every);
    cli.add_flag("--verbose", f.verbose,
                 "Show the game's diagnostic lines on the console too (they\n"
                 "are always in the log file)")
        ->group(every);
    // Made again here so that they come last, with the other flags of every run.
    cli.set_help_flag("-h,--help", "Print this help and exit")->group(every);
    cli.set_version_flag("--version", version, "Print the version and exit")->group(every);

    CommandLine result;
    std::ostringstream out, err;
    try {
        cli.parse(argc, argv);
        // These two rules are checked inside the try block so that they end in the ParseError
        // handler below, with the same status and form of message as the parser's own errors.
        if (f.script && !f.headless) throw CLI::ValidationError("--script", "needs --headless");
        if (soak && !f.headless) throw CLI::ValidationError("--soak", "needs --headless");
    } catch (const CLI::CallForHelp& e) {
        result.status = cli.exit(e, out, err);
        result.out = out.str();
        return result;
    } catch (const CLI::CallForVersion& e) {
        result.status = cli.exit(e, out, err);
        result.out = out.str();
        return result;
    } catch (const CLI::ParseError& e) {
        // Called only for the text it writes to `err`. Its return value is the library's own error
        // code, which is dropped in favour of the status that --help documents.
        cli.exit(e, out, err);
        result.status = exit_status::kBadCommandLine;
        result.err = "finbite: " + err.str();
        return result;
    }
    try {
        // Each range appears as numbers, as words for the message and again in the option's help
        // text; all three must agree. The upper limit here also keeps the cast to int exact.
        if (frames)
            f.frames = static_cast<int>(
                whole_in("--frames", *frames, 1, 1'000'000, "a whole number from 1 to 1000000"));
        if (seed)
            f.seed = whole_in("--seed", *seed, 0, std::numeric_limits<std::uint64_t>::max(),
                              "a whole number from 0 to 18446744073709551615");
        if (frame_time)
            f.frame_time = decimal_in("--frame-time", *frame_time, 0.0001, 1.0, false,
                                      "a number of seconds from 0.0001 to 1");
        if (size) f.window_size = window_size(*size);
        // The lower limit of 0.25 means a given ratio can never be 0, the value that stands for
        // the display's own ratio in Flags.
        if (ratio)
            f.pixel_ratio = static_cast<float>(
                decimal_in("--pixel-ratio", *ratio, 0.25, 8.0, false, "a number from 0.25 to 8"));
        if (soak)
            f.soak_minutes = decimal_in("--soak", *soak, 0.0, 100000.0, true,
                                        "a number of minutes more than 0 and at most 100000");
        if (fps)
            f.fps_report = decimal_in("--fps-report", *fps, 0.0, 86400.0, true,
                                      "a number of seconds more than 0 and at most 86400");
    } catch (const BadValue& e) {
        result.status = exit_status::kBadCommandLine;
        result.err = rejection(e.what());
        return result;
    }
    // Callers must test `flags`, not `status`, to know whether to run: --help also ends with
    // status 0, but leaves `flags` empty.
    result.flags = f;
    return result;
}

}  // namespace fb
