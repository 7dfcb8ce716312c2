/*
 * Checks the widgets' own values without layout or touches: how setters clamp, what they do with
 * NaN, and how the same fields behave when a scene file or reflection sets them. Some widgets are
 * created in code and others loaded from JSON, and the two ways must end in the same clamped
 * state. A load returns its errors as text, empty on success.
 */
#include <cmath>
#include <limits>

#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScreenText.h"
#include "engine/ui/ScreenTexture.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Text3D.h"
#include "ui/UiFixture.h"

using namespace fh;
using namespace fh::test;

namespace {

using WidgetTest = UiFixture;

// NaN compares false with everything, so a plain comparison against the range would not catch it.
// The setters have to deal with it on their own.
constexpr float nan_value = std::numeric_limits<float>::quiet_NaN();

// One row: the range, whether values are rounded, the value set and the value expected back.
struct SliderCase {
    float min, max;
    bool whole;
    float set, expect;
};

}  // namespace

TEST_F(WidgetTest, SliderHoldsItsValueToTheRange) {
    // Rounding and clamping work together: with whole numbers 3.6 becomes 4, and 12.4 in 0 to 10
    // ends at 10. For the range 5 to 1 the limits are taken in either order, so 0 gives 1 and 9
    // gives 5.
    const SliderCase cases[] = {
        {0, 1, false, 0.5f, 0.5f},   {0, 1, false, 2, 1},       {0, 1, false, -3, 0},
        {-10, 10, false, -4, -4},    {0, 10, true, 3.6f, 4},    {0, 10, true, 12.4f, 10},
        {5, 1, false, 0, 1},         {5, 1, false, 9, 5},  // a reversed range clamps to the span
    };
    Slider& s = world.create_object("S").add_component<Slider>();
    for (const auto& c : cases) {
        // The same slider serves every row, so the mode and the range are set before the value.
        // Otherwise the value would be held to the range of the row before.
        s.set_whole_numbers(c.whole);
        s.set_range(c.min, c.max);
        s.set_value(c.set);
        EXPECT_FLOAT_EQ(s.value(), c.expect) << c.min << ".." << c.max << " set " << c.set;
    }

    s.set_whole_numbers(false);
    s.set_range(0, 10);
    s.set_value(8);
    // Clamping is lasting: 8 becomes 5 in the range 0 to 5, and widening the range again does not
    // bring 8 back. The share of the range is then 5 / 10 = 0.5.
    s.set_range(0, 5);  // narrowing the range pulls the value in, and it stays there
    s.set_range(0, 10);
    EXPECT_FLOAT_EQ(s.value(), 5);
    EXPECT_FLOAT_EQ(s.normalized_value(), 0.5f);

    LogCapture log;
    // NaN is refused: the old value stays, and the log names the object and the field.
    s.set_value(nan_value);
    EXPECT_FLOAT_EQ(s.value(), 5);
    EXPECT_TRUE(log.contains("/S: Slider: value"));
}

// Wide gives its value before its max. Had the 5 been clamped for good as it was read, the default
// max of 1 would have cut it down. The result must depend on the finished set of fields and not on
// their order in the file.
TEST_F(WidgetTest, SliderAuthoredAndConsoleValuesAreClampedWhateverTheFieldOrder) {
    ASSERT_EQ(load(R"({"objects": [
      {"name": "Wide", "components": [{"type": "Slider", "value": 5, "max": 10}]},
      {"name": "Narrow", "components": [{"type": "Slider", "max": 2, "value": 5}]},
      {"name": "Default", "components": [{"type": "Slider", "value": 5}]},
      {"name": "Whole", "components": [{"type": "Slider", "value": 2.6, "max": 10, "whole_numbers": true}]}]})"),
              "");
    EXPECT_FLOAT_EQ(at<Slider>("/Wide").value(), 5);
    EXPECT_FLOAT_EQ(at<Slider>("/Narrow").value(), 2);
    // With no range given, the default upper limit of 1 applies.
    EXPECT_FLOAT_EQ(at<Slider>("/Default").value(), 1);
    EXPECT_FLOAT_EQ(at<Slider>("/Whole").value(), 3);

    // Reflection reads (the console's get) see the clamped value too.
    Slider& wide = at<Slider>("/Wide");
    const FieldInfo* value = wide.type_info().find_field("value");
    ASSERT_NE(value, nullptr);
    // The reflected setter returns an error text, empty when it worked. Being out of range is not
    // an error: 40 is accepted and reads back as 10, both through reflection and through the
    // slider.
    EXPECT_EQ(value->set(wide, Value(40.0f), {}), "");
    EXPECT_FLOAT_EQ(value->get(wide).as_float(), 10);
    EXPECT_FLOAT_EQ(wide.value(), 10);
}

TEST_F(WidgetTest, FillAmountScrollbarAndAlphaStayWithinZeroToOne) {
    struct Case {
        float set, expect;
    };
    const Case cases[] = {{0.25f, 0.25f}, {1.5f, 1}, {-0.5f, 0}, {0, 0}, {1, 1}};
    // The three components sit on one object, and each row sets them all, which shows that they
    // share the same limits.
    auto& o = world.create_object("Bar");
    Image& image = o.add_component<Image>();
    Scrollbar& bar = o.add_component<Scrollbar>();
    CanvasGroup& group = o.add_component<CanvasGroup>();
    for (const auto& c : cases) {
        image.set_fill_amount(c.set);
        bar.set_value(c.set);
        group.set_alpha(c.set);
        EXPECT_FLOAT_EQ(image.fill_amount(), c.expect) << c.set;
        EXPECT_FLOAT_EQ(bar.value(), c.expect) << c.set;
        EXPECT_FLOAT_EQ(group.alpha(), c.expect) << c.set;
    }
    // A health ratio of 0 / 0 shows an empty bar; the others keep what they had.
    bar.set_value(0.75f);
    group.set_alpha(0.75f);
    // The last row left the fill at 1, so reading 0 afterwards shows that NaN really emptied the
    // bar. Scrollbar and CanvasGroup are given 0.75 first, a value that neither clamping nor a
    // reset to an end of the range could produce.
    image.set_fill_amount(nan_value);
    bar.set_value(nan_value);
    group.set_alpha(nan_value);
    EXPECT_FLOAT_EQ(image.fill_amount(), 0);
    EXPECT_FLOAT_EQ(bar.value(), 0.75f);
    EXPECT_FLOAT_EQ(group.alpha(), 0.75f);
    image.set_fill_amount(-std::numeric_limits<float>::infinity());
    EXPECT_FLOAT_EQ(image.fill_amount(), 0);

    // Authored values go through the same setters.
    ASSERT_EQ(load(R"({"objects": [{"name": "Authored", "components": [
      {"type": "Image", "fill_amount": 1.7}, {"type": "Scrollbar", "value": -2}, {"type": "CanvasGroup", "alpha": 3}]}]})"),
              "");
    // Values out of range in a scene are clamped without a load error: 1.7 gives 1, -2 gives 0 and
    // 3 gives 1.
    EXPECT_FLOAT_EQ(at<Image>("/Authored").fill_amount(), 1);
    EXPECT_FLOAT_EQ(at<Scrollbar>("/Authored").value(), 0);
    EXPECT_FLOAT_EQ(at<CanvasGroup>("/Authored").alpha(), 1);
}

// Sets fields away from their plain values where it can, so that a field the loader ignored would
// show up in the checks.
TEST_F(WidgetTest, EveryWidgetLoadsFromASceneFile) {
    ASSERT_EQ(load(R"({"objects": [
      {"name": "MenuCamera"},
      {"name": "Canvas", "components": [{"type": "Canvas", "world_camera": "/MenuCamera"},
                                         {"type": "CanvasGroup", "alpha": 0.5}],
       "children": [
         {"name": "Title", "components": [{"type": "Text", "text": "Fernhollow", "color": [1, 0, 0, 0.5]}]},
         {"name": "Volume", "components": [{"type": "Slider", "min": 0, "max": 2, "value": 1.5}]},
         {"name": "Health", "components": [{"type": "Image", "sprite": "bar", "fill_amount": 0.3,
                                            "color": [0, 1, 0], "enabled": false}]},
         {"name": "Play", "components": [{"type": "Button", "normal_sprite": "play", "pressed_sprite": "play_down",
                                          "disabled_sprite": "play_off", "interactable": false}]},
         {"name": "Pages", "components": [{"type": "Scrollbar", "value": 0.4}]}]},
      {"name": "Score", "position": [1, 2, 3], "components": [{"type": "Text3D", "text": "+20", "font_size": 30}]},
      {"name": "Crosshair", "position": [0.5, 0.5, 0], "components": [
         {"type": "ScreenTexture", "texture": "reticle", "color": [1, 1, 1, 0.25],
          "inset_x": -16, "inset_y": -16, "inset_width": 32, "inset_height": 32}]},
      {"name": "HealthText", "position": [0.1, 0.9, 0], "components": [
         {"type": "ScreenText", "text": "100", "material_color": [1, 0.92, 0.016, 1]}]}]})"),
              "");
    // The camera is written as a path in the scene and has to resolve to the very object found
    // there.
    EXPECT_EQ(at<Canvas>("/Canvas").world_camera.get(), world.find_path("/MenuCamera"));
    EXPECT_FLOAT_EQ(at<CanvasGroup>("/Canvas").alpha(), 0.5f);
    EXPECT_EQ(at<Text>("/Canvas/Title").text, "Fernhollow");
    EXPECT_EQ(at<Text>("/Canvas/Title").color, (Color{1, 0, 0, 0.5f}));
    EXPECT_FLOAT_EQ(at<Slider>("/Canvas/Volume").value(), 1.5f);
    EXPECT_FLOAT_EQ(at<Slider>("/Canvas/Volume").max(), 2);
    Image& health = at<Image>("/Canvas/Health");
    EXPECT_EQ(health.sprite, "bar");
    EXPECT_FLOAT_EQ(health.fill_amount(), 0.3f);
    // The scene gives three numbers for this colour. The missing alpha counts as 1, so it is
    // opaque.
    EXPECT_EQ(health.color, (Color{0, 1, 0, 1}));
    EXPECT_FALSE(health.enabled());
    Button& play = at<Button>("/Canvas/Play");
    EXPECT_FALSE(play.interactable);
    // Being not interactable decides the sprite first. Once the button is interactable, the
    // argument picks the pressed sprite for true and the normal one for false.
    EXPECT_EQ(play.sprite_for(false), "play_off");
    play.interactable = true;
    EXPECT_EQ(play.sprite_for(false), "play");
    EXPECT_EQ(play.sprite_for(true), "play_down");
    EXPECT_FLOAT_EQ(at<Scrollbar>("/Canvas/Pages").value(), 0.4f);
    EXPECT_EQ(at<Text3D>("/Score").text, "+20");
    EXPECT_EQ(at<Text3D>("/Score").font_size, 30);
    ScreenTexture& cross = at<ScreenTexture>("/Crosshair");
    EXPECT_EQ(cross.texture, "reticle");
    // An inset of -16 with a size of 32 centres the picture on its point, reaching 16 pixels to
    // each side.
    EXPECT_EQ(cross.pixel_inset(), (PixelRect{-16, -16, 32, 32}));
    // The viewport position is the x and y of the object's own position, given as fractions of the
    // screen.
    EXPECT_EQ(cross.viewport_position(), (Vec2{0.5f, 0.5f}));
    EXPECT_FLOAT_EQ(cross.color.a, 0.25f);
    EXPECT_EQ(at<ScreenText>("/HealthText").text, "100");
    EXPECT_EQ(at<ScreenText>("/HealthText").material_color, Color::yellow());
}

TEST_F(WidgetTest, BadWidgetFieldsAreLoadErrors) {
    // Four components are wrong in four ways within one load, and all four messages are expected,
    // so loading must collect errors and not stop at the first.
    std::string errors = load(R"({"objects": [{"name": "W", "components": [
      {"type": "Slider", "value": "high"},
      {"type": "Image", "fill_amount": [1]},
      {"type": "Button", "click_targets": ["/Nowhere"], "click_ops": ["Ping"]},
      {"type": "Canvas", "world_camera": "/NoCamera"}]}]})");
    EXPECT_NE(errors.find("Slider.value: expected a number"), std::string::npos) << errors;
    EXPECT_NE(errors.find("Image.fill_amount: expected a number"), std::string::npos) << errors;
    // A path that leads to no object is an error at load time, so a mistyped target shows up
    // before anyone presses the button.
    EXPECT_NE(errors.find("Button.click_targets: reference to nothing: /Nowhere"), std::string::npos) << errors;
    EXPECT_NE(errors.find("Canvas.world_camera: reference to nothing: /NoCamera"), std::string::npos) << errors;
    // A field the type does not have is an error too. The real names are inset_x, inset_y and so
    // on, and a bare inset must not be dropped in silence.
    errors = load(R"({"objects": [{"name": "W", "components": [{"type": "ScreenTexture", "inset": 3}]}]})");
    EXPECT_NE(errors.find("ScreenTexture.inset: unknown field"), std::string::npos) << errors;
}
