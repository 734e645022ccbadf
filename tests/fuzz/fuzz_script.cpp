// Fuzz target: a scenario script text. Every text either parses or is refused with a
// ScriptError naming its line; a parsed script's expectations are then checked against a
// fixed dump, which must never throw.

#include <cstddef>
#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

#include "app/scenario/script.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const nlohmann::json dump = nlohmann::json::parse(R"({
        "scene": "Gameplay", "coins": 250, "panels": [0, 1, 4],
        "objective": {"fill": 0.125, "label": "1 / 8"}, "boss": null,
        "shop": {"fish": [{"locked": false}, {"locked": true}]}, "store": {"Coins": 250}})");
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::vector<fb::scenario::Step> steps;
    try {
        steps = fb::scenario::parse_script(text);
    } catch (const fb::scenario::ScriptError& e) {
        if (std::string(e.what()).rfind("line ", 0) != 0) __builtin_trap();
        return 0;
    }
    for (const fb::scenario::Step& s : steps) {
        const fb::scenario::Expectation* e = nullptr;
        if (auto* x = std::get_if<fb::scenario::Expect>(&s.command)) e = &x->expectation;
        if (auto* u = std::get_if<fb::scenario::Until>(&s.command)) e = &u->expectation;
        if (!e) continue;
        std::string why;
        fb::scenario::holds(*e, fb::scenario::lookup(dump, e->field), why);
    }
    return 0;
}
