// The effects of play on the real gameplay scene: what each event makes, that the pools stay
// bounded and empty out, that a run under a seed looks the same twice and leaves the game's
// random sequence alone, and what "Reduce motion" and "Vibration" turn off.

#include <gtest/gtest.h>

#include <vector>

#include "game/feel/effects.h"
#include "game/feel/feel_settings.h"
#include "game/feel/haptics.h"
#include "game/flow/flow_fixture.h"
#include "game/state/feel.h"
#include "game/state/revive.h"
#include "platform/core/random.h"
#include "platform/render/sprite.h"
#include "platform/ui/ui_system.h"

namespace game::test {
namespace {

// Each test loads the gameplay scene with start(), fires events directly or through the rules,
// then reads the outcome from the effects' counters, the frame's draw list, the camera or the
// recording device.
class EffectsTest : public FlowTest {
  protected:
    // Looked up at every call, so a test that calls start() again does not keep a reference to the
    // earlier scene's effects.
    Effects& fx() { return Effects::Instance.checked(); }
    // Any fish of the sea, to be "eaten" by the effects only (the rules never see it).
    fb::SceneObject& some_fish() { return *pooler().ObjectiveFish_List[0]; }
    fb::SpriteRenderer& body() {
        for (fb::SceneObject* c : player().children())
            if (auto s = c->get_component<fb::SpriteRenderer>()) return *s;
        // Throwing ends the test here, since there is no sprite to return a reference to.
        throw std::runtime_error("no body");
    }
    // The rectangles the effects drew into the world this frame, in order.
    std::vector<fb::DrawRect> world_effects() {
        std::vector<fb::DrawRect> out;
        // Only rectangles strictly between layer 0 and the world text layer count, so pictures,
        // text and anything drawn for the canvas above stay out of the list.
        for (const fb::DrawCommand& c : draw_list.commands())
            if (c.kind == fb::DrawCommand::Kind::Rect && c.layer > 0 &&
                c.layer < fb::UiSystem::kWorldTextLayer)
                out.push_back(c.rect);
        return out;
    }
    // The offset applied only when drawing, kept apart from the view centre that the rules use.
    static glm::vec2 draw_offset() { return fb::Camera::main()->draw_offset(); }
};

TEST_F(EffectsTest, AnObjectiveBiteIsBiggerThanAnOrdinaryOneAndBothFadeAway) {
    start(0);
    frames(1);
    ASSERT_EQ(fx().total(), 0);
    fx().bite(some_fish(), false);
    // No frame runs between the two bites, so nothing can expire and the later difference is the
    // second burst alone.
    const int small = fx().live_particles();
    EXPECT_GT(small, 0);
    EXPECT_EQ(fx().live_popups(), 1);
    fx().bite(some_fish(), true);
    const int big = fx().live_particles() - small;
    EXPECT_GT(big, small);
    EXPECT_EQ(fx().live_popups(), 2);
    // The total counts particles and popups together: bursts of 8 and 14 with one popup each would
    // give 24.
    EXPECT_EQ(fx().total(), small + big + 2);
    frames(1);
    EXPECT_FALSE(world_effects().empty());
    seconds(1.5);
    EXPECT_EQ(fx().live_particles(), 0);
    EXPECT_EQ(fx().live_popups(), 0);
    EXPECT_TRUE(world_effects().empty());
    // The total is a running count of what was made, so it stays the same after the live counts
    // fall to zero.
    EXPECT_EQ(fx().total(), small + big + 2);
}

TEST_F(EffectsTest, PoolsStayBoundedUnderAStormOfEvents) {
    start(0);
    for (int i = 0; i < 200; ++i) {
        fx().bite(some_fish(), i % 2 == 0);
        fx().pickup(some_fish(), i % 3 == 0);
        // Only 20 frames pass during 200 rounds, so effects are made much faster than they can
        // fade.
        if (i % 10 == 0) frames(1);
    }
    EXPECT_LE(fx().live_particles(), static_cast<int>(Effects::kParticleCapacity));
    EXPECT_LE(fx().live_popups(), static_cast<int>(Effects::kPopupCapacity));
    // Shows that more was made than the particle pool can hold; without this the bounds above
    // could pass with the pool never filled.
    EXPECT_GT(fx().total(), static_cast<std::int64_t>(Effects::kParticleCapacity));
    frames(1);
    // The 8 leaves room for world rectangles that are not pooled particles.
    EXPECT_LE(world_effects().size(), Effects::kParticleCapacity + 8);
}

TEST_F(EffectsTest, ARunUnderASeedLooksTheSameTwiceAndLeavesTheGamesSequenceAlone) {
    auto run = [this](bool with_bite) {
        // Seeding comes before start(), so that whatever the scene draws at random while loading
        // is the same in each run.
        fb::Random::seed(42);
        start(0);
        if (with_bite) fx().bite(some_fish(), true);
        frames(5);
        std::vector<fb::DrawRect> rects = world_effects();
        // The next value shows how far the game's sequence has advanced: a single extra draw by
        // the burst would shift it and differ from the quiet run.
        return std::make_pair(rects, fb::Random::value());
    };
    const auto a = run(true);
    const auto b = run(true);
    const auto quiet = run(false);
    ASSERT_FALSE(a.first.empty());
    // Checked before the loop, which indexes both lists by the first one's size.
    ASSERT_EQ(a.first.size(), b.first.size());
    for (std::size_t i = 0; i < a.first.size(); ++i) {
        EXPECT_EQ(a.first[i].min, b.first[i].min) << i;
        EXPECT_EQ(a.first[i].color, b.first[i].color) << i;
    }
    // The game drew exactly the same numbers with and without the burst.
    EXPECT_EQ(a.second, quiet.second);
}

TEST_F(EffectsTest, BiteSquashesTheFishDeathShakesTheScreenAndBothSettle) {
    // On the menu the fish stands still and eats nothing: only these events play.
    start(0);
    fx().bite(some_fish(), true);
    // Three frames land in the middle of the squash, before it has settled.
    frames(3);
    const glm::vec2 squash = body().draw_scale();
    EXPECT_NE(squash, glm::vec2(1.0f));
    seconds(0.3);
    // Compared exactly: the scale has to be put back to one, not merely come close to it.
    EXPECT_EQ(body().draw_scale(), glm::vec2(1.0f));

    // Death comes through the rules here, not by calling the effect, so the link from one to the
    // other is tested too.
    OfferRevive(DeathCause::Stamina);
    frames(2);
    const glm::vec2 shake = draw_offset();
    EXPECT_GT(glm::length(shake), 0.0f);
    // An offset of the full amplitude on both axes has a length of about 1.41 times the amplitude,
    // which 1.5 admits.
    EXPECT_LE(glm::length(shake), Effects::kShakeAmplitude * 1.5f);
    // The rules' camera never moves for it.
    EXPECT_EQ(fb::Camera::main()->view().center,
              glm::vec2(fb::Camera::main()->object().position()));
    seconds(Effects::kShakeSeconds);
    EXPECT_EQ(draw_offset(), glm::vec2(0.0f));
}

TEST_F(EffectsTest, ReduceMotionDropsShakeSquashAndCoinsAndHalvesBursts) {
    start(0);
    fx().bite(some_fish(), true);
    const int full = fx().live_particles();
    // Lets the full burst die out, so that the next count holds only the reduced one.
    seconds(2);
    feel::set_reduce_motion(true);
    EXPECT_EQ(store->get(keys::ReduceMotion, -1), 1);
    fx().bite(some_fish(), true);
    // Half in whole numbers plus a slack of 3: a full burst of 15 allows at most 10.
    EXPECT_LE(fx().live_particles(), full / 2 + 3);
    frames(3);
    EXPECT_EQ(body().draw_scale(), glm::vec2(1.0f));
    fx().death();
    frames(2);
    EXPECT_EQ(draw_offset(), glm::vec2(0.0f));
    fx().level_complete();
    EXPECT_EQ(fx().live_coins(), 0);
    // The setting outlives the scene.
    start(0);
    EXPECT_TRUE(feel::reduce_motion());
}

TEST_F(EffectsTest, ASpeedUpLeavesATrailUntilTheSpeedIsBackAndNearBacteriaFlash) {
    start(0);
    gm().IncreaseSpeed();
    fx().pickup(some_fish(), true);
    frames(2);
    const std::int64_t early = fx().total();
    frames(10);
    EXPECT_GT(fx().total(), early);  // the trail goes on without another event
    gm().ResetSpeed();
    // One frame lets the effects see the normal speed before the count is taken.
    frames(1);
    const std::int64_t after = fx().total();
    frames(10);
    EXPECT_EQ(fx().total(), after);

    auto warnings = [this] {
        // A warning is recognised by its exact colour, so a change of that colour must be repeated
        // here.
        int n = 0;
        for (const fb::DrawRect& r : world_effects())
            n += r.color.r == 255 && r.color.g == 48 && r.color.b == 64 ? 1 : 0;
        return n;
    };
    // In play: the bacteria swim on the in-game screen.
    press(panel(Panel::MainMenu), "Play");
    ASSERT_FALSE(gm().Bacteria_List.empty());
    fb::SceneObject& bacterium = *gm().Bacteria_List[0];
    bacterium.set_position(player().position() + glm::vec3(1.0f, 0.0f, 0.0f));
    frames(1);
    EXPECT_GE(warnings(), 1);
    bacterium.set_position(player().position() + glm::vec3(9.0f, 0.0f, 0.0f));
    // Every other bacterium is moved away as well, since one left near the player would still
    // flash.
    for (const auto& b : gm().Bacteria_List)
        if (b.get() != &bacterium) b->set_position(glm::vec3(-9.0f, 9.0f, 0.0f));
    frames(1);
    EXPECT_EQ(warnings(), 0);
}

TEST_F(EffectsTest, LevelCompleteFliesCoinsWhileThePanelShows) {
    start(0);
    press(panel(Panel::MainMenu), "Play");
    frames(1);
    gm().LevelComplete();
    // Read before any frame runs: the event itself fills the whole coin pool.
    EXPECT_EQ(fx().live_coins(), static_cast<int>(Effects::kCoinCapacity));
    frames(10);
    int coins_drawn = 0;
    // The layer condition leaves out coin pictures that belong to lower parts of the interface, so
    // only those flying above count.
    for (const fb::DrawCommand& c : draw_list.commands())
        if (c.kind == fb::DrawCommand::Kind::Picture && c.picture.picture &&
            c.picture.picture->name() == art::kCoin && c.layer > fb::UiSystem::kCanvasLayer + 499)
            ++coins_drawn;
    EXPECT_GT(coins_drawn, 0);
    seconds(2);
    EXPECT_EQ(fx().live_coins(), 0);
}

TEST_F(EffectsTest, EveryEventBuzzesItsOwnPatternUntilVibrationIsTurnedOff) {
    start(0);
    struct Case {
        // A plain function pointer is enough because the lambdas capture nothing; events without a
        // fish ignore the second argument.
        void (*event)(Effects&, fb::SceneObject&);
        feel::Buzz buzz;
    };
    const Case cases[] = {
        {[](Effects& e, fb::SceneObject& f) { e.bite(f, false); }, feel::Buzz::Bite},
        {[](Effects& e, fb::SceneObject& f) { e.bite(f, true); }, feel::Buzz::ObjectiveBite},
        {[](Effects& e, fb::SceneObject& f) { e.pickup(f, false); }, feel::Buzz::Pickup},
        {[](Effects& e, fb::SceneObject&) { e.death(); }, feel::Buzz::Death},
        {[](Effects& e, fb::SceneObject&) { e.level_complete(); }, feel::Buzz::LevelComplete},
    };
    for (const Case& c : cases) {
        c.event(fx(), some_fish());
        ASSERT_FALSE(device.patterns().empty());
        // Copied into a vector below, because spans have no equality operator.
        const std::span<const int> want = feel::buzz_pattern(c.buzz);
        EXPECT_EQ(device.patterns().back(), std::vector<int>(want.begin(), want.end()));
    }
    EXPECT_FALSE(store->has(keys::Vibration));  // on by default, nothing written
    feel::set_vibration(false);
    EXPECT_EQ(store->get(keys::Vibration, -1), 0);
    // Both counts are taken after switching off, so an unchanged pair shows that neither a pattern
    // nor a plain vibration got through.
    const std::size_t before = device.patterns().size();
    const int plain = device.vibrations();
    fx().bite(some_fish(), true);
    fb::Device::vibrate();
    EXPECT_EQ(device.patterns().size(), before);
    EXPECT_EQ(device.vibrations(), plain);
}

}  // namespace
}  // namespace game::test

namespace game::test {
namespace {

using FeelSettingsRows = FlowTest;

TEST_F(FeelSettingsRows, TheRowsToggleTheirSettingAndKeepItAcrossLoads) {
    start(0);
    fb::SceneObject& settings = panel(Panel::Settings);
    // The button is found by its label, so each press also checks the state the row shows.
    press(settings, "Vibration: On");
    EXPECT_EQ(store->get(keys::Vibration, -1), 0);
    EXPECT_FALSE(fb::Device::vibration_enabled());
    EXPECT_NE(find_button(settings, "Vibration: Off"), nullptr);
    press(settings, "Reduce motion: Off");
    EXPECT_EQ(store->get(keys::ReduceMotion, -1), 1);
    // A new launch reads both back.
    game::reset_class_wide_state();
    // With the class-wide state reset, the values shown next have to come from the store.
    start(0);
    EXPECT_NE(find_button(panel(Panel::Settings), "Vibration: Off"), nullptr);
    EXPECT_NE(find_button(panel(Panel::Settings), "Reduce motion: On"), nullptr);
    EXPECT_FALSE(fb::Device::vibration_enabled());
    press(panel(Panel::Settings), "Vibration: Off");
    EXPECT_TRUE(fb::Device::vibration_enabled());
}

TEST_F(FeelSettingsRows, QuitIsOfferedOnlyWhereTheApplicationCanEndItself) {
    for (const bool can_quit : {true, false}) {
        SCOPED_TRACE(can_quit);
        // Set before start(), so that the settings panel is built with the answer already known.
        device.set_can_quit(can_quit);
        start(0);
        fb::SceneObject& settings = panel(Panel::Settings);
        EXPECT_EQ(find_button(settings, "Quit") != nullptr, can_quit);
        // Close is there in both cases, so a missing Quit cannot be due to an empty panel.
        EXPECT_NE(find_button(settings, "Close"), nullptr);
    }
}

}  // namespace
}  // namespace game::test
