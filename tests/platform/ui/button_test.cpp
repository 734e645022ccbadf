// Buttons: handlers bound by operation name run first, run-time handlers after, each under
// the guard; clicks from the pointer; looks; the caption that tools read.

#include <gtest/gtest.h>

#include "platform/ui/button.h"
#include "platform/ui/text.h"
#include "ui_fixture.h"

namespace fb::test {
namespace {

// Target for bindings: declare_operations ties each name to a method, and a binding finds the
// method by that name. Select and Buy record their call in calls(), so a test can compare the
// order, while Break throws to show what a failing handler does to those after it.
class Shop : public ComponentOf<Shop> {
  public:
    static constexpr std::string_view kTypeName = "Shop";
    static void declare_operations(OperationTable& ops) {
        ops.add("Select", &Shop::Select);
        ops.add("Buy", &Shop::Buy);
        ops.add("Break", &Shop::Break);
    }
    void Select(int index) { calls().push_back("Select " + std::to_string(index)); }
    void Buy() { calls().push_back("Buy"); }
    void Break() { throw std::runtime_error("shop broke"); }
};

class Buttons : public UiTest {
  protected:
    Buttons() {
        // Boxes are placed relative to the canvas centre, which the pointer sees as (960, 540).
        // This button therefore spans x 810 to 1110 and y 490 to 590.
        button_object = box("buy button", {0, 0}, {300, 100});
        button = button_object->add_component<Button>();
        shop = make("shop")->add_component<Shop>();
    }
    Handle<SceneObject> button_object;
    Handle<Button> button;
    Handle<Shop> shop;
};

TEST_F(Buttons, BindingsRunInOrderThenRunTimeHandlersAndAFailureStopsNoOne) {
    button->add_binding(shop, "Select", 3);
    button->add_binding(shop, "Break");
    button->add_binding(shop, "NoSuchOperation");
    // This binding must call nothing: the single "Buy" expected below comes from the next one.
    button->add_binding(Handle<Component>(), "Buy");  // target never set
    button->add_binding(shop, "Buy");
    button->add_click_handler([] { calls().push_back("first added"); });
    button->add_click_handler([] { throw std::runtime_error("handler broke"); });
    button->add_click_handler([] { calls().push_back("second added"); });
    tap({960, 540});
    EXPECT_EQ(calls(),
              (std::vector<std::string>{"Select 3", "Buy", "first added", "second added"}));
    EXPECT_TRUE(log.contains("error: Shop on 'shop', click handler Break: shop broke"));
    EXPECT_TRUE(log.contains(
        "error: Shop on 'shop', click handler NoSuchOperation: Shop has no operation named "
        "\"NoSuchOperation\""));
    EXPECT_TRUE(log.contains("error: Button on 'buy button', click handler: handler broke"));
    EXPECT_EQ(log.count("error: Button on 'buy button', click handler: handler broke"), 1u);

    calls().clear();
    // Removes only the handlers added at run time; the bindings stay, and click() runs them
    // without any pointer event.
    button->clear_click_handlers();
    button->click();
    EXPECT_EQ(calls(), (std::vector<std::string>{"Select 3", "Buy"}));
}

TEST_F(Buttons, ClicksOnReleaseOverItselfAfterAPressOnItself) {
    // The icon covers x 935 to 985, so a press at (960, 540) lands on the child and still has to
    // count as a press on the button.
    box("icon", {0, 0}, {50, 50}, button_object);  // a pointer-hit child of the button
    box("other", {600, 0}, {100, 100});
    button->add_click_handler([] { calls().push_back("click"); });
    // The app's click feedback (the game's click sound) comes first, on real clicks only.
    Button::set_click_feedback([] { calls().push_back("feedback"); });
    struct Case {
        const char* name;
        glm::vec2 down, up;
        bool interactable;
        int clicks;
    };
    // (1000, 560) is on the button but outside the icon, (1560, 540) is the centre of "other", and
    // (10, 10) is over none of the boxes.
    const Case cases[] = {
        {"press and release on it", {960, 540}, {1000, 560}, true, 1},
        {"released over its child", {960, 540}, {960, 540}, true, 1},
        {"dragged off before the release", {960, 540}, {10, 10}, true, 0},
        {"released over another element", {960, 540}, {1560, 540}, true, 0},
        {"pressed elsewhere, released on it", {10, 10}, {960, 540}, true, 0},
        {"not interactable", {960, 540}, {960, 540}, false, 0},
    };
    for (const Case& c : cases) {
        button->set_interactable(c.interactable);
        calls().clear();
        pointer(PointerEvent::Kind::Down, c.down);
        frames(1);
        // Only a press that starts on an interactable button marks it as pressed; the case that
        // starts at (10, 10) must not.
        EXPECT_EQ(button->pressed(), c.interactable && c.down == glm::vec2(960, 540)) << c.name;
        pointer(PointerEvent::Kind::Up, c.up);
        frames(1);
        const std::vector<std::string> expected =
            c.clicks ? std::vector<std::string>{"feedback", "click"} : std::vector<std::string>{};
        EXPECT_EQ(calls(), expected) << c.name;
        // The release ends the pressed state wherever it happens, even when it gives no click.
        EXPECT_FALSE(button->pressed()) << c.name;
    }
    // The feedback is static and shared by all buttons, so it is cleared to keep it out of later
    // tests.
    Button::set_click_feedback({});
}

TEST_F(Buttons, LooksTintTheImageByState) {
    button_object->get_component<Image>()->set_color({255, 0, 0, 255});
    button->set_tints({255, 255, 255, 255}, {128, 128, 128, 255}, {255, 255, 255, 64});
    // Runs a frame first so that the draw list reflects the current state, then reads the colour
    // of the first command, the button's image.
    auto drawn = [&] {
        frames(1);
        return ui.draw_list().commands().at(0).rect.color;
    };
    EXPECT_EQ(drawn(), (Rgba{255, 0, 0, 255}));
    pointer(PointerEvent::Kind::Down, {960, 540});
    // The tint multiplies each channel: red 255 * 128 / 255 = 128, while green and blue stay 0.
    EXPECT_EQ(drawn(), (Rgba{128, 0, 0, 255}));
    pointer(PointerEvent::Kind::Up, {960, 540});
    button->set_interactable(false);
    // Red is back at 255 and only alpha drops to 64, so tints apply to the image's own colour and
    // do not build up from one state to the next.
    EXPECT_EQ(drawn(), (Rgba{255, 0, 0, 64}));
}

TEST_F(Buttons, CaptionIsTheLabelOrTheAccessibleName) {
    EXPECT_EQ(button->caption(), "");
    auto label = box("label", {0, 0}, {300, 100}, button_object);
    label->add_component<Text>("Buy 250");
    label->set_active(false);  // tools read it even while hidden
    EXPECT_EQ(button->caption(), "Buy 250");
    // An accessible name takes precedence over the label, which is still there.
    button->set_accessible_name("Settings");
    EXPECT_EQ(button->caption(), "Settings");
}

TEST_F(Buttons, ATemplateCopyBindsToTheCopysOwnComponents) {
    auto prefab = engine().create_template("prefab");
    auto target = prefab->create_child("target")->add_component<Shop>();
    auto b = prefab->add_component<Button>();
    // The target lies inside the template, so instantiating must redirect the binding to the
    // matching component in the copy. Otherwise a click on the copy would call the template's
    // Shop.
    b->add_binding(target, "Buy");
    auto copy = engine().instantiate(prefab, canvas_object());
    auto copied = copy->get_component<Button>();
    ASSERT_EQ(copied->bindings().size(), 1u);
    EXPECT_EQ(copied->bindings()[0].target, copy->child(0)->get_component<Shop>());
}

}  // namespace
}  // namespace fb::test
