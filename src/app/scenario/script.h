#pragma once
// Scenario scripts for `finbite --headless --script FILE`: plain text, one command a line,
// `#` starts a comment, words may be quoted with double quotes. The whole script is parsed
// and checked before anything runs, so a bad line stops the run with its line number.

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

namespace fb::scenario {

// A script that cannot run: the message starts with "line N: ".
class ScriptError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

struct Word {
    std::string text;
    bool quoted = false;
};

// Splits one line into words; a quoted word keeps its spaces and may hold \" and \\.
// Throws ScriptError for an unterminated quote.
std::vector<Word> split_words(const std::string& line, int line_number);

enum class CompareOp { Eq, Ne, Lt, Le, Gt, Ge, Contains, Excludes };

// (clang-tidy reads the implicit special members as able to throw through nlohmann::json.)
struct Expectation {    // NOLINT(bugprone-exception-escape)
    std::string field;  // dotted path into the dump, numbers pick array elements
    CompareOp op = CompareOp::Eq;
    nlohmann::json value;  // number, bool, null or text
    std::string source;    // "field op value" as written, for messages
};

struct Frames {
    int count;
};
struct Seconds {
    double seconds;
};
struct Tap {
    std::string caption;
};
struct Call {
    std::string class_name;
    std::string operation;
    std::optional<std::int32_t> argument;
};
struct Joystick {
    float dx;
    float dy;
};
struct Release {};
struct Pointer {
    enum class Kind { Down, Drag, Up } kind;
    float x;
    float y;
};
struct Autoplay {
    double seconds;
};
struct Key {
    std::string name;
    std::int32_t value;
};
struct AdsFormat {
    std::string format;
    bool loaded;
};  // interstitial, rewarded, banner (loaded or not); autoclose (a played card closes itself)
struct AdsDuration {
    double seconds;
};
struct Dump {};
struct Expect {
    Expectation expectation;
};
struct Until {
    Expectation expectation;
    double seconds;
};
struct Screenshot {
    std::string file;
};

using Command = std::variant<Frames, Seconds, Tap, Call, Joystick, Release, Pointer, Autoplay, Key,
                             AdsFormat, AdsDuration, Dump, Expect, Until, Screenshot>;

struct Step {
    int line = 0;
    Command command;
};

// Parses a whole script. Throws ScriptError naming the first bad line.
std::vector<Step> parse_script(const std::string& text);

// JSON text of a value. Store keys are any bytes, not always UTF-8: a byte that is not valid
// UTF-8 is written as U+FFFD instead of failing the whole dump.
std::string json_text(const nlohmann::json& value);

// The value at a dotted path ("player.active", "tutorial_cards.2"); null when absent.
nlohmann::json lookup(const nlohmann::json& dump, const std::string& path);

// Whether actual satisfies the expectation; on failure `why` says what was found.
bool holds(const Expectation& e, const nlohmann::json& actual, std::string& why);

}  // namespace fb::scenario
