// The game's own screens, headless: every button of every menu panel and of the hunt's
// HUD lies on the screen, big enough for a thumb, apart from the others of its screen,
// on a laptop's 1280×720, a phone's 2340×1080 and a tablet's 4:3.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/Session.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScreenRect.h"

using namespace fh;

namespace {

struct ScreensTest : testing::Test {
    // The options function is static because it is called while the members are still being built.
    ScreensTest() : session(options()) {}
    static SessionOptions options() {
        SessionOptions o;
        o.memory_prefs = true;
        return o;
    }
    // Every button under the object, active or not.
    static void buttons_under(SceneObject& o, std::vector<SceneObject*>& out) {
        // Adds the object itself first and then goes down into its children, so a root that is a
        // button counts too.
        if (o.get_component<Button>()) out.push_back(&o);
        for (Transform* t : o.transform().children()) buttons_under(t->object(), out);
    }
    // The ASSERTs return from this function only, so the caller's loops go on to the next screen
    // after a failure.
    void check_screen(const std::string& root, int w, int h) {
        // Adds the root and the size to every failure below, since one test runs this check for
        // many pairs of them.
        SCOPED_TRACE(root + " at " + std::to_string(w) + "x" + std::to_string(h));
        session.set_screen_size(w, h);
        SceneObject* panel = session.world().find_path(root);
        ASSERT_NE(panel, nullptr);
        std::vector<SceneObject*> buttons;
        buttons_under(*panel, buttons);
        ASSERT_FALSE(buttons.empty());
        // The smallest allowed side is 44 pixels at a short side of 720 and grows with it: 66 at
        // 1080, about 46.9 at 768.
        const float thumb = 44.0f * static_cast<float>(std::min(w, h)) / 720.0f;
        std::vector<PixelRect> rects;
        for (SceneObject* b : buttons) {
            ASSERT_NE(b->get_component<ScreenRect>(), nullptr) << b->path() << " has no place of its own";
            const PixelRect r = *session.layout().rect_of(*b);
            EXPECT_GE(r.x, 0) << b->path();
            EXPECT_GE(r.y, 0) << b->path();
            // The far edges are sums of scaled floats, so they may pass the border by a hundredth
            // of a pixel.
            EXPECT_LE(r.x + r.width, static_cast<float>(w) + 0.01f) << b->path();
            EXPECT_LE(r.y + r.height, static_cast<float>(h) + 0.01f) << b->path();
            EXPECT_GE(std::min(r.width, r.height), thumb) << b->path() << " is too small to press";
            // Comparing only with the rectangles already stored tests each pair once. One
            // rectangle is stored per button, in the same order, so index i names the same button
            // in both lists.
            for (size_t i = 0; i < rects.size(); ++i)
                EXPECT_FALSE(r.overlaps(rects[i])) << b->path() << " overlaps " << buttons[i]->path();
            rects.push_back(r);
        }
    }
    // Declared before the session, so it captures the log from the session's start to its end.
    LogCapture log;
    Session session;
};

// Width first, then height, as check_screen takes them.
const int sizes[][2] = {{1280, 720}, {2340, 1080}, {1024, 768}};

}  // namespace

TEST_F(ScreensTest, EveryMenuPanelsButtonsLieOnTheScreenApartAndBigEnough) {
    ASSERT_TRUE(session.world().load_scene_now("Menu"));
    // These paths must match the scene's own spelling letter for letter. One that finds no object
    // fails the check instead of being passed over.
    const char* panels[] = {"/Canvas/Menupanel",        "/Canvas/GunSlectionPanel", "/Canvas/SniperPanel",
                            "/Canvas/AssaultsPanel",    "/Canvas/ShotGunPanel",     "/Canvas/AllGunPanel",
                            "/Canvas/GunUpgradPanel",   "/Canvas/LevelSelectionPanel", "/Canvas/ExitPanel",
                            "/Canvas/WeapenStorePanel", "/Canvas/InappPanel",       "/Canvas/SuccessfullyPanel",
                            "/Canvas/UnSuccessfullyPanel", "/Canvas/NoCoins"};
    for (auto& s : sizes)
        for (const char* p : panels) check_screen(p, s[0], s[1]);
}

TEST_F(ScreensTest, TheHuntsControlsAndPanelsLieOnTheScreenApartAndBigEnough) {
    // The scene is loaded once and then only resized, which works because rectangles follow a new
    // screen size without a step.
    ASSERT_TRUE(session.world().load_scene_now("Mountain"));
    const char* screens[] = {"/Hunt/UI/Controls", "/Hunt/UI/ObjectivePanel", "/Hunt/UI/PausePanel",
                             "/Hunt/UI/CompletePanel", "/Hunt/UI/GameOverPanel", "/Hunt/UI/MenuPanel"};
    for (auto& s : sizes)
        for (const char* p : screens) check_screen(p, s[0], s[1]);
}
