// The local ad service: events, real time, the card's close button, the analytics file.

#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/ads/ad_service.h"
#include "platform/analytics/analytics.h"
#include "platform/input/input.h"
#include "platform/render/draw_list.h"
#include "platform/render/screen.h"
#include "platform/render/text_estimate.h"
#include "support/engine_fixture.h"
#include "support/temp_dir.h"

namespace fb::test {
namespace {

// Runs the ad service as an engine system and turns each callback into a short string in seen, so
// a test can compare a whole sequence of events at once. Tests show an ad, step the engine with
// frames(), then read seen; nothing lands there before a pass has run. The duration of one second
// matches 60 passes of 1/60 s, which is what the frame counts below are built on.
class Ads : public EngineTest {
  protected:
    Ads() {
        // Input is reached through static functions, so its state would otherwise carry over from
        // one test to the next.
        Input::reset();
        engine().add_system(&ads);
        ads.set_init_handler([this](bool ok, const std::string&) {
            seen.push_back(ok ? "init ok" : "init failed");
        });
        ads.set_interstitial_handler([this](int code, const std::string&) { note('i', code); });
        ads.set_rewarded_handler([this](int code, const std::string&) { note('r', code); });
        ads.settings().duration_s = 1.0;
    }
    // The members go before the base class does, so the engine must let go of ads here or it would
    // keep a pointer to a destroyed system.
    ~Ads() override { engine().remove_system(&ads); }

    // Joins format and code: 'r' with 2001 gives "r2001", and an error gives "r-1".
    void note(char format, int code) {
        std::string entry(1, format);
        entry += std::to_string(code);
        seen.push_back(entry);
    }

    AdService ads;
    std::vector<std::string> seen;
};

TEST_F(Ads, EventsArriveInTheFrameNotInsideTheCall) {
    ads.initialize();
    ads.show_interstitial();
    EXPECT_TRUE(seen.empty());
    frames(1);
    EXPECT_EQ(seen, (std::vector<std::string>{"init ok", "i1001"}));
    EXPECT_FALSE(ads.is_interstitial_loaded());  // one at a time
}

TEST_F(Ads, AnInterstitialClosesOnlyAfterItHasPlayedCountingRealTime) {
    engine().clock().set_time_scale(0.0f);  // the game pauses itself behind the card
    ads.show_interstitial();
    frames(30);  // half a second of real time
    // Only half of the one second has played, so this call is ignored and no i1002 follows.
    ads.close();
    frames(1);
    EXPECT_EQ(seen, (std::vector<std::string>{"i1001"}));
    frames(30);
    // By now 61 passes have run, just over a second, so the same call closes the card.
    ads.close();
    frames(1);
    EXPECT_EQ(seen, (std::vector<std::string>{"i1001", "i1002"}));
    EXPECT_FALSE(ads.card().has_value());
}

TEST_F(Ads, ARewardedVideoPaysOnlyWhenWatchedToTheEnd) {
    ads.show_rewarded("Levels");
    frames(20);
    ads.close();  // skipped: no reward
    frames(1);
    EXPECT_EQ(seen, (std::vector<std::string>{"r1001", "r1002"}));

    seen.clear();
    ads.settings().close_when_done = true;
    ads.show_rewarded();
    // Nobody calls close() here: 62 passes go just past the end, and close_when_done shuts the
    // card after the reward.
    frames(62);
    EXPECT_EQ(seen, (std::vector<std::string>{"r1001", "r2001", "r1002"}));
}

TEST_F(Ads, FormatsThatAreNotLoadedAndFailuresReportErrors) {
    ads.settings().interstitial_loaded = false;
    EXPECT_FALSE(ads.is_interstitial_loaded());
    ads.show_interstitial();
    // Set after the interstitial was tried, so i-1 comes from the missing ad alone and r-1 from
    // the error rate.
    ads.settings().error_rate = 1.0;
    ads.show_rewarded();
    frames(1);
    EXPECT_EQ(seen, (std::vector<std::string>{"i-1", "r-1"}));
    EXPECT_FALSE(ads.card().has_value());
}

TEST_F(Ads, TheCardTakesPointerEventsAndItsCloseButtonCloses) {
    // The press below is a fixed point, so it only hits the button at this window size.
    Screen::set_window_size({1920.0f, 1080.0f});
    ads.show_rewarded();
    frames(1);
    // The close button sits in the top right corner.
    Input::push_pointer({PointerEvent::Kind::Down, {1800, 90}});
    Input::push_pointer({PointerEvent::Kind::Up, {1800, 90}});
    frames(1);
    PointerEvent left;
    EXPECT_FALSE(Input::pop_pointer(left));  // nothing reached the game
    frames(1);
    EXPECT_EQ(seen.back(), "r1002");
}

TEST_F(Ads, TheCardKeepsEveryWordWholeInsideItsBoxAtPhoneAndDesktopSizes) {
    DrawList list;
    ads.set_draw_list(&list);
    const glm::vec2 sizes[] = {{1170, 2532}, {720, 1280}, {2532, 1170}, {1920, 1080}, {390, 844}};
    for (const bool rewarded : {true, false}) {
        for (const glm::vec2 size : sizes) {
            SCOPED_TRACE(std::to_string(size.x) + "x" + std::to_string(size.y));
            Screen::set_window_size(size);
            rewarded ? ads.show_rewarded() : ads.show_interstitial();
            // Cleared before the pass, so that the texts checked are those of the current size and
            // format only.
            list.clear();
            frames(1);
            int texts = 0;
            for (const DrawCommand& c : list.commands()) {
                if (c.kind != DrawCommand::Kind::Text) continue;
                ++texts;
                const DrawText& t = c.text;
                const float w = t.max.x - t.min.x, h = t.max.y - t.min.y;
                // Wrapping breaks between words only: none of them may be wider than the box.
                EXPECT_LE(text_estimate::widest_word(t.text, t.size_px, t.bold), w) << t.text;
                const int lines = text_estimate::lines(t.text, t.size_px, t.bold, w);
                // The first line takes size_px and each further one 1.17 times that: three lines
                // at 20 px need 66.8 px.
                EXPECT_LE((static_cast<float>(lines) - 1.0f) * 1.17f * t.size_px + t.size_px,
                          h + 0.5f)
                    << t.text;
            }
            // Without a minimum, a card that drew no text would pass the loop above.
            EXPECT_GE(texts, 4);
            // Played to the end, then closed.
            frames(90);
            Input::push_pointer({PointerEvent::Kind::Down, {size.x * 0.95f, size.y * 0.08f}});
            frames(2);
        }
    }
    // The list is local to the test while ads lives on in the fixture, so it is detached before it
    // goes.
    ads.set_draw_list(nullptr);
}

TEST_F(Ads, ACardHoldsTheGameWhileItStaysLiveItself) {
    Screen::set_window_size({1920.0f, 1080.0f});
    ads.set_frame_gate(&engine().frame_gate());
    ads.show_rewarded();
    EXPECT_TRUE(engine().frame_gate().held_by(HoldReason::AdCard));
    const auto frame = engine().clock().frame_count();
    frames(62);  // the video plays to the end in passes that run no frame
    EXPECT_EQ(engine().clock().frame_count(), frame);
    EXPECT_EQ(seen, (std::vector<std::string>{"r1001", "r2001"}));
    auto button = ads.close_button();
    ASSERT_TRUE(button.has_value());
    EXPECT_EQ(button->caption, "Close");
    // The rect holds two corners, x and y against z and w, so their average is the centre.
    const glm::vec2 centre{(button->rect.x + button->rect.z) / 2,
                           (button->rect.y + button->rect.w) / 2};
    Input::push_pointer({PointerEvent::Kind::Down, centre});
    Input::push_pointer({PointerEvent::Kind::Up, centre});
    frames(1);
    EXPECT_EQ(seen.back(), "r1002");
    EXPECT_FALSE(engine().frame_gate().held());
    frames(1);
    // Two passes have run since the press but only one frame: the pass that closes the card is
    // still held.
    EXPECT_EQ(engine().clock().frame_count(), frame + 1);
}

TEST(Analytics, AppendsOneJsonLinePerEvent) {
    TempDir dir;
    AnalyticsLogger logger(dir / "analytics.jsonl");
    logger.log_event("level \"one\" done");
    logger.log_event("second");
    // The logger is still open, so its lines have to be flushed before the file is read.
    logger.flush();
    std::ifstream in(dir / "analytics.jsonl");
    std::string a, b, c;
    std::getline(in, a);
    std::getline(in, b);
    EXPECT_FALSE(std::getline(in, c));
    EXPECT_EQ(nlohmann::json::parse(a)["event"], "level \"one\" done");
    EXPECT_EQ(nlohmann::json::parse(b)["event"], "second");
}

}  // namespace
}  // namespace fb::test
