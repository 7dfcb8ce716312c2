/*
 * Builds everything a run stands on and takes it down again in a fixed order. The constructor
 * finds the content folder, opens the store, creates the World and then makes each service and
 * adds it as a system, with the parts a service is built from made first. The World gets plain
 * pointers while the Session owns the objects, so a system has to leave the World before it is
 * destroyed. One time service is registered at a time, the SNTP client or the fake, and the two
 * switching methods keep it so.
 */
#include "app/Session.h"

#include "app/AllTypes.h"
#include "app/ContentFolder.h"

#include <filesystem>

#include "engine/content/ContentFile.h"
#include "engine/core/Log.h"

namespace fh {

namespace {

// An empty argument asks for the usual places. A failed lookup throws with the lookup's own
// message, so callers never get an empty path back.
std::string content_folder(const std::string& given) {
    const ContentLookup found = find_content_folder(content_places(given));
    if (found.folder.empty()) throw ContentFolderMissing(found.error);
    return found.folder.string();
}

}  // namespace

std::string default_content_dir() { return content_folder(""); }

namespace {

// A bank that does not load leaves every clip that would need it a load error.
std::unique_ptr<SoundBank> load_sounds(const std::string& content_dir) {
    auto bank = std::make_unique<SoundBank>();
    std::vector<std::string> errors;
    // Read like every content file: a link out of the folder is refused.
    std::string text;
    const std::string why = read_content_file(content_dir, "sounds/bank.json", text);
    if (why.empty()) bank->load_text(text, (std::filesystem::path(content_dir) / "sounds" / "bank.json").string(), errors);
    else errors.push_back(why);
    // Problems are logged and not thrown: the caller gets a bank in every case, even if nothing
    // was loaded into it.
    for (const std::string& e : errors) log_line(e);
    return bank;
}

}  // namespace

Session::Session(const SessionOptions& o) {
    const std::string content_dir = content_folder(o.content_dir);  // first: no store is opened for nothing
    register_all_types();
    // memory_prefs wins over prefs_path: it passes an empty path, so neither the given file nor
    // the default one is named to the store. Without it, an empty prefs_path picks the default
    // path.
    prefs_ = std::make_unique<PrefStore>(o.memory_prefs ? std::string()
                                         : o.prefs_path.empty() ? PrefStore::default_path()
                                                                : o.prefs_path);
    // A run starts from the statics of a fresh process, whatever ran before it.
    TypeRegistry::global().reset_statics();
    world_ = std::make_unique<World>();
    world_->set_prefs(prefs_.get());
    // Seeded before any scene can load, so that the same seed gives the same draws from the start.
    world_->random().seed(o.seed);
    sounds_ = load_sounds(content_dir);
    content_ = std::make_unique<ContentLibrary>(content_dir);
    // The check keeps a bare pointer to the bank, so sounds_ must outlive content_.
    content_->set_name_check("sound clip", [bank = sounds_.get()](std::string_view clip) { return bank->check_clip(clip); });
    content_->attach(*world_);
    flusher_ = std::make_unique<StoreFlusher>(*prefs_);
    world_->add_system(flusher_.get());
    hooks_ = std::make_unique<ShooterHooks>();
    install_game_hooks(*hooks_);
    world_->add_system(hooks_.get());
    // Input is sampled first in every frame, so it is added first.
    scripted_input_ = std::make_unique<ScriptedInput>();
    input_ = std::make_unique<InputSystem>(scripted_input_.get());
    world_->add_system(input_.get());
    layout_ = std::make_unique<ScreenLayout>(*world_);
    world_->add_system(layout_.get());
    touch_router_ = std::make_unique<TouchRouter>(*input_, *layout_);
    world_->add_system(touch_router_.get());
    media_ = std::make_unique<MediaSystems>(*world_);
    physics_ = std::make_unique<PhysicsSystem>(*world_);
    nav_ = std::make_unique<NavSystem>(*world_);
    reachability_ = std::make_unique<ReachabilitySetting>(o.reachable);
    world_->add_system(reachability_.get());
    // The networks' loads, then the screen's panels, in unscaled time.
    ad_screen_ = std::make_unique<HouseAdScreen>();
    // Both networks and the session's ad commands work on this one screen, which therefore has to
    // exist first.
    display_ads_ = std::make_unique<HeadlessDisplayNetwork>(*ad_screen_);
    video_ads_ = std::make_unique<HeadlessVideoNetwork>(*ad_screen_);
    ad_services_ = std::make_unique<AdServices>(display_ads_.get(), video_ads_.get());
    world_->add_system(display_ads_.get());
    world_->add_system(video_ads_.get());
    world_->add_system(ad_screen_.get());
    world_->add_system(ad_services_.get());
    text_files_ = std::make_unique<TextFiles>(content_dir);
    world_->add_system(text_files_.get());
    address_opener_ = std::make_unique<LoggingAddressOpener>();
    world_->add_system(address_opener_.get());
    share_ = std::make_unique<ClipboardShare>();
    world_->add_system(share_.get());
    // The fake is registered first in every session. A time server given in the options takes its
    // place below, but the object stays alive so that use_fake_time can bring it back.
    fake_time_ = std::make_unique<FakeTimeService>();
    world_->add_system(fake_time_.get());
    if (!o.time_server.empty()) {
        std::string error;
        if (auto server = TimeServer::parse(o.time_server, error)) {
            // Blocks until the first fetch is over. An address that does not parse is only logged,
            // and the fake stays registered.
            use_time_server(*server).wait();
        } else {
            log_line("time server \"" + o.time_server + "\": " + error + "; no internet time");
        }
    }
}

// A null sntp_ means that the fake is already the registered service, so calling this twice
// changes nothing the second time.
FakeTimeService& Session::use_fake_time() {
    if (sntp_) {
        world_->remove_system(sntp_.get());
        sntp_.reset();
        world_->add_system(fake_time_.get());
    }
    return *fake_time_;
}

SntpClient& Session::use_time_server(const TimeServer& server) {
    // The service in use leaves the World before the assignment below destroys an earlier client.
    // Going from server A to server B, A is removed, then freed, and only then is B added.
    world_->remove_system(sntp_ ? static_cast<System*>(sntp_.get()) : fake_time_.get());
    sntp_ = std::make_unique<SntpClient>(server);
    world_->add_system(sntp_.get());
    sntp_->fetch();
    return *sntp_;
}

// Change the size through here and not on one of the three parts, or cameras, widgets and ads
// would work with different screens.
void Session::set_screen_size(int width, int height) {
    media_->cameras.set_screen_size(width, height);
    layout_->set_screen_size(width, height);
    ad_screen_->set_size(width, height);
}

// Takes things down roughly in the reverse of the order they were made. time() names whichever
// time service is registered, so it is the right one to remove. Media, physics and navigation were
// built on the World and are freed while it still exists. The store is saved last, after the World
// that points to it has gone, so that anything written to it during the teardown is kept.
Session::~Session() {
    world_->remove_system(&time());
    world_->remove_system(share_.get());
    world_->remove_system(address_opener_.get());
    world_->remove_system(text_files_.get());
    world_->remove_system(ad_services_.get());
    world_->remove_system(ad_screen_.get());
    world_->remove_system(video_ads_.get());
    world_->remove_system(display_ads_.get());
    world_->remove_system(reachability_.get());
    nav_.reset();
    physics_.reset();
    media_.reset();
    world_->remove_system(touch_router_.get());
    world_->remove_system(layout_.get());
    world_->remove_system(input_.get());
    world_->remove_system(hooks_.get());
    world_->remove_system(flusher_.get());
    content_.reset();
    world_.reset();
    prefs_->save();
}

}  // namespace fh
