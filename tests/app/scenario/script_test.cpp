// Scenario scripts: parsing, bad lines, and the expectations on a dump.

#include <gtest/gtest.h>

#include "app/scenario/script.h"

namespace fb::scenario {
namespace {

// Parses one script that uses each command form once or more, then reads single steps back through
// std::get, which throws if a step holds another command type.
TEST(Script, ParsesEveryCommandWithCommentsAndQuotes) {
    const char* text = R"(# a first launch
frames 10
seconds 1.5
tap "Next Level"   # a quoted caption with a space
call GameManager.Button_Image_Changer 2
call AdsManager.AcceptConsent
joystick 0.5 -1
release
pointer drag 100 200.5
autoplay 120
key LevelNumber 3
ads rewarded on
ads duration 0.5
dump
expect player.active == true
until panels contains 2 30
screenshot "shots/menu.png"
)";
    auto steps = parse_script(text);
    // The script has 17 lines, but the opening comment makes no step.
    ASSERT_EQ(steps.size(), 16u);
    EXPECT_EQ(steps[0].line, 2);
    EXPECT_EQ(std::get<Tap>(steps[2].command).caption, "Next Level");
    auto call = std::get<Call>(steps[3].command);
    EXPECT_EQ(call.class_name, "GameManager");
    EXPECT_EQ(call.operation, "Button_Image_Changer");
    EXPECT_EQ(call.argument, 2);
    // A call without a number leaves the argument empty instead of setting it to 0.
    EXPECT_FALSE(std::get<Call>(steps[4].command).argument.has_value());
    EXPECT_FLOAT_EQ(std::get<Joystick>(steps[5].command).dy, -1.0f);
    EXPECT_EQ(std::get<Pointer>(steps[7].command).kind, Pointer::Kind::Drag);
    EXPECT_EQ(std::get<Key>(steps[9].command).value, 3);
    EXPECT_TRUE(std::get<AdsFormat>(steps[10].command).loaded);
    // The bare word true is read as a boolean, not as text.
    EXPECT_EQ(std::get<Expect>(steps[13].command).expectation.value, true);
    // The last number is the time limit, and the 2 before it belongs to the comparison.
    auto until = std::get<Until>(steps[14].command);
    EXPECT_EQ(until.expectation.op, CompareOp::Contains);
    EXPECT_EQ(until.seconds, 30.0);
    EXPECT_EQ(std::get<Screenshot>(steps[15].command).file, "shots/menu.png");
}

// Gives the parser one faulty script at a time and compares the start of the error it throws.
TEST(Script, BadLinesNameTheirLineAndWhatIsWrong) {
    struct Case {
        const char* text;
        const char* message;
    };
    // The first case puts its fault on the second line to prove the count. The huge numbers sit
    // past integer limits: 1e19 exceeds a signed 64-bit integer and the twenty-digit index an
    // unsigned one, so they must be refused before any conversion.
    const Case cases[] = {
        {"frames 1\nfly away", "line 2: unknown command \"fly\""},
        {"frames ten", "line 1: the frame count must be a whole number, got \"ten\""},
        {"frames -1", "line 1: the frame count must be from 0 to 10000000, got -1"},
        {"autoplay 1e17", "line 1: the seconds must be at most 1000000, got 1e17"},
        {"seconds 1e19", "line 1: the seconds must be at most 1000000, got 1e19"},
        {"until coins == 1 1e300", "line 1: the seconds must be at most 1000000, got 1e300"},
        {"expect panels.99999999999999999999 == 1",
         "line 1: the list index 99999999999999999999 in \"panels.99999999999999999999\" is too "
         "large"},
        {"expect panels..1 == 1", "line 1: the field \"panels..1\" has an empty part"},
        {"joystick 2 0", "line 1: DX and DY must each be from -1 to 1"},
        {"tap \"Play", "line 1: a quoted word is not closed"},
        {"call GameManager", "line 1: expected Class.Operation, got \"GameManager\""},
        {"expect coins >= \"many\"", "line 1: \">=\" compares numbers: the value must be a number"},
        {"expect coins ~ 3", "line 1: unknown comparison \"~\""},
        {"ads popup on",
         "line 1: ads takes interstitial, rewarded, banner, autoclose or duration, got "
         "\"popup\""},
        {"until coins == 250", "line 1: expected: until FIELD OP VALUE S"},
        {"key Coins 99999999999",
         "line 1: the value must be from -2147483648 to 2147483647, got 99999999999"},
    };
    for (const Case& c : cases) {
        try {
            parse_script(c.text);
            // Reached only when parsing did not throw. ADD_FAILURE records the failure and lets
            // the remaining cases run.
            ADD_FAILURE() << "no error for: " << c.text;
        } catch (const ScriptError& e) {
            // rfind from position 0 can match only at the start, so this is a prefix test and the
            // message may go on after the expected words.
            EXPECT_EQ(std::string(e.what()).rfind(c.message, 0), 0u) << e.what();
        }
    }
}

// Runs each line through parse_script, lookup and holds in turn, against one fixed dump.
TEST(Script, ExpectationsCompareFieldsOfTheDump) {
    auto dump = nlohmann::json::parse(R"({
        "coins": 250, "objective": {"fill": 0.125, "label": "1 / 8"},
        "panels": [0, 2, 4], "tutorial_cards": [false, true, false],
        "boss": null, "shop": {"fish": [{"locked": false}, {"locked": true}]}
    })");
    struct Case {
        const char* line;
        bool holds;
    };
    // Dotted paths step into objects, and a number picks a list element counted from 0, so
    // tutorial_cards.1 is the second one, true. A path that leads nowhere reads as null, whether
    // the index is past the end, the parent is null or the name is absent.
    const Case cases[] = {
        {"expect coins == 250", true},
        {"expect coins != 250", false},
        {"expect coins >= 250", true},
        {"expect coins > 250", false},
        {"expect objective.fill == 0.125", true},
        {"expect objective.label == \"1 / 8\"", true},
        {"expect panels contains 2", true},
        {"expect panels excludes 7", true},
        {"expect panels contains 7", false},
        {"expect tutorial_cards.1 == true", true},
        {"expect shop.fish.1.locked == true", true},
        {"expect shop.fish.9.locked == null", true},
        {"expect boss.x == null", true},
        {"expect missing == null", true},
        {"expect objective.label < 3", false},  // not a number: fails, never throws
        {"expect coins contains 1", false},
    };
    for (const Case& c : cases) {
        auto steps = parse_script(c.line);
        // Refers into steps, which has to stay alive until the check below is done.
        const Expectation& e = std::get<Expect>(steps[0].command).expectation;
        std::string why;
        // holds receives why by reference, and a failing case prints it beside the line.
        EXPECT_EQ(holds(e, lookup(dump, e.field), why), c.holds) << c.line << " found " << why;
    }
}

}  // namespace
}  // namespace fb::scenario
