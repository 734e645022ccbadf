#pragma once
// The program's command line: its flags, their values checked, and the help text.
//
// Every value is read strictly, whole, in plain decimal: a number outside a flag's range, a
// number that does not fit, "nan", "inf" or trailing text is a bad command line, never
// quietly clamped or read in part. The message names the flag and says its range in words.

#include <cstdint>
#include <optional>
#include <string>

#include <glm/glm.hpp>

namespace fb {

// The exit statuses of the program, as --help lists them.
namespace exit_status {
inline constexpr int kDone = 0;
inline constexpr int kFailed = 1;          // an expectation, a screenshot, the soak run, ...
inline constexpr int kBadCommandLine = 2;  // a bad flag, value or script line
inline constexpr int kFolderInUse = 3;     // another game holds the data folder
}  // namespace exit_status

struct Flags {
    bool headless = false;
    std::optional<std::string> script;
    std::optional<std::string> screenshot;
    int frames = 60;
    std::uint64_t seed = 1;
    double frame_time = 1.0 / 60.0;
    std::optional<std::string> data_dir;
    bool software = false;
    std::optional<glm::ivec2> window_size;  // for the window, headless and screenshot runs
    bool autoplay = false;                  // the window, with the bot steering
    std::optional<double> fps_report;       // seconds of play to time, then exit
    float pixel_ratio = 0.0f;               // drawing pixels per point; 0: the display's
    bool verbose = false;                   // diagnostic lines on the console too
    std::optional<double> soak_minutes;     // the soak run (headless)
    bool no_shop = false;                   // the soak run leaves the shop alone
};

// What the command line asks for: a run with these flags, or an exit with this status after
// the text is printed (the help or the version on standard output, a bad command line's
// message on standard error).
struct CommandLine {
    std::optional<Flags> flags;
    int status = exit_status::kDone;
    std::string out;
    std::string err;
};

// `version` is what --version prints.
CommandLine parse_command_line(int argc, const char* const* argv, const std::string& version);

}  // namespace fb
