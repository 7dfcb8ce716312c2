#pragma once
// What a run of the game stands on: the store, the scene set and the content.

#include <memory>
#include <string>

#include "engine/content/ContentLibrary.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/input/ScriptedInput.h"
#include "engine/media/MediaSystems.h"
#include "engine/media/SoundBank.h"
#include "engine/nav/NavSystem.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/services/AdServices.h"
#include "engine/services/ClipboardShare.h"
#include "engine/services/FakeTimeService.h"
#include "engine/services/HeadlessDisplayNetwork.h"
#include "engine/services/HeadlessVideoNetwork.h"
#include "engine/services/HouseAdScreen.h"
#include "engine/services/LoggingAddressOpener.h"
#include "engine/services/ReachabilitySetting.h"
#include "engine/services/SntpClient.h"
#include "engine/store/PrefStore.h"
#include "engine/ui/ScreenLayout.h"
#include "engine/ui/TouchRouter.h"
#include "game/armory/TextFiles.h"
#include "shooter/ShooterHooks.h"

namespace fh {

struct SessionOptions {
    std::string content_dir;  // "" = looked up (app/ContentFolder.h)
    std::string prefs_path;   // "" = PrefStore::default_path()
    bool memory_prefs = false;
    std::uint64_t seed = 1;
    bool reachable = true;  // whether the game sees an internet connection
    // "HOST[:PORT]" of the internet time server; "" = no internet time (offline). The
    // first fetch is made, and waited for (at most its timeout), before the first scene.
    std::string time_server;
};

// Flushes the store whenever a new scene stands.
class StoreFlusher : public System {
public:
    explicit StoreFlusher(PrefStore& store) : store_(store) {}
    void scene_switched() override { store_.save(); }
    void end_of_frame() override { store_.flush_if_due(); }

private:
    PrefStore& store_;
};

class Session {
public:
    // Throws ContentFolderMissing when there is no content folder to play.
    explicit Session(const SessionOptions& options);
    ~Session();

    PrefStore& prefs() { return *prefs_; }
    World& world() { return *world_; }
    ContentLibrary& content() { return *content_; }
    InputSystem& input() { return *input_; }
    // The run's input source when it is scripted (headless runs and tests).
    ScriptedInput& scripted_input() { return *scripted_input_; }
    // Platform services: reachability is a setting; the ad networks serve house ads
    // that close by themselves, on a screen model nobody draws.
    ReachabilitySetting& reachability() { return *reachability_; }
    HouseAdScreen& ad_screen() { return *ad_screen_; }
    HeadlessDisplayNetwork& display_ads() { return *display_ads_; }
    HeadlessVideoNetwork& video_ads() { return *video_ads_; }
    AdServices& ad_services() { return *ad_services_; }
    // Internet time: the SNTP client of the options' server, or the fake (offline unless
    // set). Switching ends the other's fetch under way.
    TimeService& time() { return sntp_ ? static_cast<TimeService&>(*sntp_) : *fake_time_; }
    SntpClient* time_client() { return sntp_.get(); }
    FakeTimeService& use_fake_time();
    SntpClient& use_time_server(const TimeServer& server);
    // Sharing: the log and the clipboard (the window's, once it gives one).
    ClipboardShare& share() { return *share_; }
    MediaSystems& media() { return *media_; }
    // Widget rects and touches by position; the screen is 1280×720 until set.
    ScreenLayout& layout() { return *layout_; }
    TouchRouter& touches() { return *touch_router_; }
    // The screen's size for the cameras, the widgets and the ad screen at once.
    void set_screen_size(int width, int height);
    // The sounds of content/sounds/bank.json, checked when the session starts.
    SoundBank& sounds() { return *sounds_; }
    PhysicsSystem& physics() { return *physics_; }
    NavSystem& nav() { return *nav_; }

private:
    std::unique_ptr<PrefStore> prefs_;
    std::unique_ptr<World> world_;
    std::unique_ptr<SoundBank> sounds_;  // before content_: its loader checks clips against it
    std::unique_ptr<ContentLibrary> content_;
    std::unique_ptr<StoreFlusher> flusher_;
    std::unique_ptr<ShooterHooks> hooks_;  // the game's steps in the shooter framework
    std::unique_ptr<ScriptedInput> scripted_input_;
    std::unique_ptr<InputSystem> input_;
    std::unique_ptr<ScreenLayout> layout_;
    std::unique_ptr<TouchRouter> touch_router_;
    std::unique_ptr<MediaSystems> media_;
    std::unique_ptr<PhysicsSystem> physics_;  // casts taps for input_
    std::unique_ptr<NavSystem> nav_;
    std::unique_ptr<ReachabilitySetting> reachability_;
    std::unique_ptr<HouseAdScreen> ad_screen_;
    std::unique_ptr<HeadlessDisplayNetwork> display_ads_;
    std::unique_ptr<HeadlessVideoNetwork> video_ads_;
    std::unique_ptr<AdServices> ad_services_;
    std::unique_ptr<TextFiles> text_files_;  // content texts such as the gun catalogue
    std::unique_ptr<LoggingAddressOpener> address_opener_;
    std::unique_ptr<SntpClient> sntp_;  // null while the fake stands in
    std::unique_ptr<FakeTimeService> fake_time_;
    std::unique_ptr<ClipboardShare> share_;
};

// The content folder a run without --content uses; throws ContentFolderMissing when there
// is none.
std::string default_content_dir();

}  // namespace fh
