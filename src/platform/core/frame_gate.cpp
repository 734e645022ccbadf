/*
 * Turns the held reasons into text and passes pause requests to the installed handler.
 */
#include "platform/core/frame_gate.h"

#include <utility>

#include "platform/core/guard.h"

namespace fb {

std::string FrameGate::reasons() const {
    static constexpr std::pair<HoldReason, const char*> kNames[] = {
        {HoldReason::AdCard, "ad_card"},
        {HoldReason::Paused, "paused"},
        {HoldReason::Minimised, "minimised"},
        {HoldReason::Hidden, "hidden"},
    };
    // Names follow the table, not the order of holding: Hidden, then AdCard, still gives
    // "ad_card+hidden".
    std::string out;
    for (const auto& [reason, name] : kNames) {
        if (!held_by(reason)) continue;
        if (!out.empty()) out += '+';
        out += name;
    }
    return out;
}

void FrameGate::request_pause(PauseRequest request) {
    if (!m_pause_handler) return;
    // The handler may replace itself; call a copy.
    PauseHandler handler = m_pause_handler;
    // No component is involved, so only this label tells the two requests apart in a failure
    // report.
    guarded(nullptr, request == PauseRequest::Toggle ? "pause toggle" : "pause",
            [&] { handler(request); });
}

}  // namespace fb
