/*
 * Turns script text into typed steps and later judges expectations against a JSON dump. Each line
 * is split into words, the first word selects the command, and the rest are checked for count,
 * form and range; the first problem throws, so no partial list is returned. At run time lookup()
 * walks the dump along a dotted path and holds() compares what it finds, with a small tolerance
 * for numbers. The run-time half relies on the parser's checks, such as ordering operators having
 * a numeric value.
 */
#include "app/scenario/script.h"

#include <cmath>
#include <limits>
#include <sstream>

namespace fb::scenario {
namespace {

// Being noreturn lets functions that return a value end with a call to this one.
[[noreturn]] void fail(int line, const std::string& message) {
    throw ScriptError("line " + std::to_string(line) + ": " + message);
}

double parse_number(const Word& w, int line, const char* what) {
    if (w.quoted) fail(line, std::string(what) + " must be a number, not a quoted text");
    try {
        std::size_t used = 0;
        double v = std::stod(w.text, &used);
        // stod stops at the first character it cannot use, so "1.5x" consumes 3 of 4 characters
        // and is rejected here. It also accepts "inf" and "nan", which would break the range
        // checks and frame counts made from the result. The throw lands in the handler below,
        // together with stod's own errors.
        if (used != w.text.size() || !std::isfinite(v)) throw std::invalid_argument("junk");
        return v;
    } catch (const std::exception&) {
        fail(line, std::string(what) + " must be a number, got \"" + w.text + "\"");
    }
}

// Both bounds are inclusive. A fraction is rejected rather than cut off: for "1.5" stoll consumes
// only the "1".
std::int64_t parse_integer(const Word& w, int line, const char* what, std::int64_t lo,
                           std::int64_t hi) {
    if (w.quoted) fail(line, std::string(what) + " must be a whole number, not a quoted text");
    try {
        std::size_t used = 0;
        long long v = std::stoll(w.text, &used);
        if (used != w.text.size()) throw std::invalid_argument("junk");
        if (v < lo || v > hi) {
            fail(line, std::string(what) + " must be from " + std::to_string(lo) + " to " +
                           std::to_string(hi) + ", got " + w.text);
        }
        return v;
    } catch (const ScriptError&) {
        // ScriptError is itself a std::exception, so it must be caught first; otherwise the range
        // message above would be replaced by the whole-number one. A number too big for long long
        // does get the latter.
        throw;
    } catch (const std::exception&) {
        fail(line, std::string(what) + " must be a whole number, got \"" + w.text + "\"");
    }
}

// Longer than any scenario needs (about 11.5 days), and small enough that any count of
// frames made from it, at any allowed frame time, fits a 64-bit integer.
constexpr double kMaxSeconds = 1'000'000.0;

// Used for every duration in a script; 0 and the maximum itself are both accepted.
double parse_non_negative(const Word& w, int line, const char* what) {
    double v = parse_number(w, line, what);
    if (v < 0) fail(line, std::string(what) + " must not be negative, got " + w.text);
    if (v > kMaxSeconds) fail(line, std::string(what) + " must be at most 1000000, got " + w.text);
    return v;
}

// A list index in a dotted path: digits only, at most nine of them.
constexpr std::size_t kMaxIndexDigits = 9;

bool is_index(const std::string& part) {
    return !part.empty() && part.find_first_not_of("0123456789") == std::string::npos;
}

// Rejects paths such as "a..b", ".a" and "a." before the run, so that they do not quietly read as
// null in lookup().
void check_path(const std::string& path, int line) {
    std::size_t start = 0;
    for (;;) {
        const std::size_t dot = path.find('.', start);
        const std::string part = path.substr(start, dot == std::string::npos ? dot : dot - start);
        if (part.empty()) fail(line, "the field \"" + path + "\" has an empty part");
        // Nine digits keep the index at or below 999999999, which fits unsigned long even at 32
        // bits, so std::stoul in lookup() cannot overflow. The kind of node is unknown here, so
        // the limit also applies to an all-digit object key.
        if (is_index(part) && part.size() > kMaxIndexDigits) {
            std::string why = "the list index ";
            why.append(part).append(" in \"").append(path).append("\" is too large");
            fail(line, why);
        }
        if (dot == std::string::npos) return;
        // After a trailing dot start equals the path's length, substr gives an empty part, and the
        // next round reports it.
        start = dot + 1;
    }
}

// The count includes the command word itself: `frames N` needs 2.
void need(const std::vector<Word>& words, std::size_t count, int line, const char* usage) {
    if (words.size() != count) fail(line, std::string("expected: ") + usage);
}

CompareOp parse_op(const Word& w, int line) {
    static const std::pair<const char*, CompareOp> ops[] = {{"==", CompareOp::Eq},
                                                            {"!=", CompareOp::Ne},
                                                            {"<", CompareOp::Lt},
                                                            {"<=", CompareOp::Le},
                                                            {">", CompareOp::Gt},
                                                            {">=", CompareOp::Ge},
                                                            {"contains", CompareOp::Contains},
                                                            {"excludes", CompareOp::Excludes}};
    // Whole words are compared, so "<" cannot match "<=" and the table's order does not matter. A
    // quoted operator falls through to the error.
    if (!w.quoted)
        for (const auto& [text, op] : ops)
            if (w.text == text) return op;
    fail(line,
         "unknown comparison \"" + w.text + "\" (use ==, !=, <, <=, >, >=, contains or excludes)");
}

// Quotes decide the type: true is a boolean but "true" is text, and 5 is a number but "5" is text.
// An unquoted word that is neither a keyword nor a number is an error.
nlohmann::json parse_value(const Word& w, int line) {
    if (w.quoted) return w.text;
    if (w.text == "true") return true;
    if (w.text == "false") return false;
    if (w.text == "null") return nullptr;
    return parse_number(w, line,
                        "the expected value (a number, true, false, null or a quoted text)");
}

// Reads words 1 to 3, so the caller must have checked the word count first. The extra fifth word
// of `until` is left to the caller.
Expectation parse_expectation(const std::vector<Word>& words, int line) {
    Expectation e;
    if (words[1].quoted || words[1].text.empty()) fail(line, "the field must be a dotted path");
    check_path(words[1].text, line);
    e.field = words[1].text;
    e.op = parse_op(words[2], line);
    e.value = parse_value(words[3], line);
    // holds() reads the expected value as a double for these operators without testing its type,
    // so this check must stay.
    if ((e.op == CompareOp::Lt || e.op == CompareOp::Le || e.op == CompareOp::Gt ||
         e.op == CompareOp::Ge) &&
        !e.value.is_number()) {
        fail(line, "\"" + words[2].text + "\" compares numbers: the value must be a number");
    }
    // The quotes are put back so that a message can tell the text "5" from the number 5.
    e.source = words[1].text + " " + words[2].text + " " +
               (words[3].quoted ? "\"" + words[3].text + "\"" : words[3].text);
    return e;
}

Command parse_command(const std::vector<Word>& w, int line) {
    const std::string& name = w[0].text;
    if (w[0].quoted) fail(line, "a command cannot be quoted");
    if (name == "frames") {
        need(w, 2, line, "frames N");
        // The upper limit of ten million fits an int, so the cast loses nothing.
        return Frames{
            static_cast<int>(parse_integer(w[1], line, "the frame count", 0, 10'000'000))};
    }
    if (name == "seconds") {
        need(w, 2, line, "seconds S");
        return Seconds{parse_non_negative(w[1], line, "the seconds")};
    }
    if (name == "tap") {
        need(w, 2, line, "tap \"Caption\"");
        return Tap{w[1].text};
    }
    if (name == "call") {
        if (w.size() != 2 && w.size() != 3) fail(line, "expected: call Class.Operation [integer]");
        auto dot = w[1].text.find('.');
        // Exactly one dot with text on both sides: "Door.Open" splits into "Door" and "Open",
        // while "Door.", ".Open" and "A.B.C" are rejected.
        if (dot == std::string::npos || dot == 0 || dot + 1 == w[1].text.size() ||
            w[1].text.find('.', dot + 1) != std::string::npos) {
            fail(line, "expected Class.Operation, got \"" + w[1].text + "\"");
        }
        Call c{w[1].text.substr(0, dot), w[1].text.substr(dot + 1), std::nullopt};
        if (w.size() == 3) {
            c.argument = static_cast<std::int32_t>(
                parse_integer(w[2], line, "the argument", std::numeric_limits<std::int32_t>::min(),
                              std::numeric_limits<std::int32_t>::max()));
        }
        return c;
    }
    if (name == "joystick") {
        need(w, 3, line, "joystick DX DY");
        double dx = parse_number(w[1], line, "DX"), dy = parse_number(w[2], line, "DY");
        // Checked as doubles, before the narrowing to float; the limits themselves are allowed.
        if (dx < -1 || dx > 1 || dy < -1 || dy > 1)
            fail(line, "DX and DY must each be from -1 to 1");
        return Joystick{static_cast<float>(dx), static_cast<float>(dy)};
    }
    if (name == "release") {
        need(w, 1, line, "release");
        return Release{};
    }
    if (name == "pointer") {
        need(w, 4, line, "pointer down|drag|up X Y");
        Pointer p{};
        if (w[1].text == "down")
            p.kind = Pointer::Kind::Down;
        else if (w[1].text == "drag")
            p.kind = Pointer::Kind::Drag;
        else if (w[1].text == "up")
            p.kind = Pointer::Kind::Up;
        else
            fail(line, "pointer takes down, drag or up, got \"" + w[1].text + "\"");
        p.x = static_cast<float>(parse_number(w[2], line, "X"));
        p.y = static_cast<float>(parse_number(w[3], line, "Y"));
        return p;
    }
    if (name == "autoplay") {
        need(w, 2, line, "autoplay S");
        return Autoplay{parse_non_negative(w[1], line, "the seconds")};
    }
    if (name == "key") {
        need(w, 3, line, "key NAME VALUE");
        return Key{w[1].text, static_cast<std::int32_t>(parse_integer(
                                  w[2], line, "the value", std::numeric_limits<std::int32_t>::min(),
                                  std::numeric_limits<std::int32_t>::max()))};
    }
    if (name == "ads") {
        need(w, 3, line, "ads interstitial|rewarded|banner|autoclose on|off, or ads duration S");
        // Handled before the on/off check below, because its third word is a number.
        if (w[1].text == "duration")
            return AdsDuration{parse_non_negative(w[2], line, "the duration")};
        if (w[1].text != "interstitial" && w[1].text != "rewarded" && w[1].text != "banner" &&
            w[1].text != "autoclose")
            fail(line, "ads takes interstitial, rewarded, banner, autoclose or duration, got \"" +
                           w[1].text + "\"");
        if (w[2].text != "on" && w[2].text != "off")
            fail(line, "ads " + w[1].text + " takes on or off");
        return AdsFormat{w[1].text, w[2].text == "on"};
    }
    if (name == "dump") {
        need(w, 1, line, "dump");
        return Dump{};
    }
    if (name == "expect") {
        need(w, 4, line, "expect FIELD OP VALUE");
        return Expect{parse_expectation(w, line)};
    }
    if (name == "until") {
        need(w, 5, line, "until FIELD OP VALUE S");
        // Braced initialisers are evaluated left to right, so a fault in the expectation is
        // reported before one in the seconds.
        return Until{parse_expectation(w, line), parse_non_negative(w[4], line, "the seconds")};
    }
    if (name == "screenshot") {
        need(w, 2, line, "screenshot FILE");
        return Screenshot{w[1].text};
    }
    fail(line, "unknown command \"" + name + "\"");
}

// The tolerance is absolute up to magnitude 1 and relative beyond it: 0.000001 near zero, about
// 0.0001 near 100. A float 0.1 widened to double differs from 0.1 by about 1.5e-9 and so counts as
// equal.
bool numbers_equal(double a, double b) {
    return std::abs(a - b) <= 1e-6 * std::max({1.0, std::abs(a), std::abs(b)});
}

// The tolerance covers only two plain numbers; numbers nested inside lists or objects are compared
// exactly.
bool json_equal(const nlohmann::json& a, const nlohmann::json& b) {
    if (a.is_number() && b.is_number()) return numbers_equal(a.get<double>(), b.get<double>());
    return a == b;
}

}  // namespace

std::vector<Word> split_words(const std::string& line, int line_number) {
    std::vector<Word> words;
    std::size_t i = 0;
    while (i < line.size()) {
        char c = line[i];
        // The carriage return counts as a space, so scripts with Windows line ends parse the same
        // way.
        if (c == ' ' || c == '\t' || c == '\r') {
            ++i;
            continue;
        }
        // Inside quotes `#` is ordinary text. Elsewhere it ends the line even in the middle of a
        // word: `frames 5#x` gives "frames" and "5".
        if (c == '#') break;
        Word w;
        if (c == '"') {
            w.quoted = true;
            ++i;
            bool closed = false;
            while (i < line.size()) {
                char d = line[i++];
                if (d == '\\' && i < line.size() && (line[i] == '"' || line[i] == '\\')) {
                    w.text += line[i++];
                } else if (d == '"') {
                    closed = true;
                    break;
                } else {
                    w.text += d;
                }
            }
            if (!closed) fail(line_number, "a quoted word is not closed");
        } else {
            // A quote inside an unquoted word is an ordinary character, since quoting is
            // recognised only at a word's start.
            while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r' &&
                   line[i] != '#')
                w.text += line[i++];
        }
        // An empty pair of quotes still yields a word, so an empty text can be passed as an
        // argument.
        words.push_back(std::move(w));
    }
    return words;
}

std::vector<Step> parse_script(const std::string& text) {
    std::vector<Step> steps;
    std::istringstream in(text);
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        // Counted before blank and comment lines are skipped, so the number matches the line in
        // the script.
        ++number;
        std::vector<Word> words = split_words(line, number);
        if (words.empty()) continue;
        steps.push_back(Step{number, parse_command(words, number)});
    }
    return steps;
}

std::string json_text(const nlohmann::json& value) {
    // An indent of -1 writes everything on one line, so each dump stays a single line of output.
    return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// Walks by pointer and copies only the final node. For "tutorial_cards.2" the first part is found
// as an object key and the second picks element 2 of that list.
nlohmann::json lookup(const nlohmann::json& dump, const std::string& path) {
    const nlohmann::json* node = &dump;
    std::size_t start = 0;
    while (start <= path.size()) {
        std::size_t dot = path.find('.', start);
        std::string part =
            path.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
        if (node->is_object()) {
            auto it = node->find(part);
            if (it == node->end()) return nullptr;
            node = &*it;
        } else if (node->is_array()) {
            // A name applied to a list is treated as absent, as is an index past its end.
            if (!is_index(part) || part.size() > kMaxIndexDigits) return nullptr;
            const std::size_t index = std::stoul(part);
            if (index >= node->size()) return nullptr;
            node = &(*node)[index];
        } else {
            // Path parts remain but the node is a plain value or null, so there is nothing to
            // descend into.
            return nullptr;
        }
        if (dot == std::string::npos) break;
        start = dot + 1;
    }
    return *node;
}

bool holds(const Expectation& e, const nlohmann::json& actual, std::string& why) {
    // Set on success too; `until` calls this repeatedly and reports the text from its last try.
    why = json_text(actual);
    switch (e.op) {
        case CompareOp::Eq:
            return json_equal(actual, e.value);
        case CompareOp::Ne:
            return !json_equal(actual, e.value);
        case CompareOp::Lt:
        case CompareOp::Le:
        case CompareOp::Gt:
        case CompareOp::Ge: {
            // An absent field arrives as null and fails all four ordering operators instead of
            // comparing as zero.
            if (!actual.is_number()) {
                why += " (not a number)";
                return false;
            }
            double a = actual.get<double>(), b = e.value.get<double>();
            // Strict comparisons need a gap beyond the tolerance, so a pair that passes == never
            // passes < or >. With 0.9999999 and 1, < is false and <= is true.
            if (e.op == CompareOp::Lt) return a < b && !numbers_equal(a, b);
            if (e.op == CompareOp::Le) return a <= b || numbers_equal(a, b);
            if (e.op == CompareOp::Gt) return a > b && !numbers_equal(a, b);
            return a >= b || numbers_equal(a, b);
        }
        case CompareOp::Contains:
        case CompareOp::Excludes: {
            // Applies to `excludes` as well, so a missing list does not pass for one that lacks
            // the value.
            if (!actual.is_array()) {
                why += " (not a list)";
                return false;
            }
            bool found = false;
            for (const auto& item : actual)
                if (json_equal(item, e.value)) found = true;
            // An empty list fails `contains` and satisfies `excludes`.
            return e.op == CompareOp::Contains ? found : !found;
        }
    }
    return false;
}

}  // namespace fb::scenario
