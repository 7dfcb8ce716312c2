/*
 * Turns a panel name into a complete on/off state of the menu: PanelSelect finds the name in a
 * table of screens, sets each object on the managed list and then runs the screen's follow-up. The
 * start hook chooses the first screen and arranges the cameras, and the frame hook polls the back
 * key and redraws the stat bars and thumbnail highlight from NewGunSelection's current gun. The
 * equipped gun and the open category pass through the preference store. Scripts this one depends
 * on are reached through their static instances, and an absent one is logged and its step skipped.
 */
#include "game/frontend/MenuManager.h"

#include <algorithm>
#include <cstring>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/media/AudioSource.h"
#include "engine/media/Camera.h"
#include "engine/services/AddressOpener.h"
#include "engine/store/PrefStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "game/ads/AdsManager.h"
#include "game/armory/HandelTextFile.h"
#include "game/armory/NewGunSelection.h"
#include "game/hunt/GameManager.h"
#include "game/hunt/Environments.h"
#include "game/hunt/LevelOrganizer.h"

namespace fh {

Ref<MenuManager> MenuManager::Instance;

// Publishes the fields and the operations that can be called by name. The ArmoryMenu overrides and
// the private helpers are left out, as they are reached from C++ only.
const TypeInfo& MenuManager::static_type() {
    return define_type<MenuManager>("MenuManager", [](auto& t) {
        t.template base<Script>();
        t.static_field("Instance", &MenuManager::Instance);
        t.field("Menupanel", &MenuManager::Menupanel);
        t.field("GunUpgradPanel", &MenuManager::GunUpgradPanel);
        t.field("GunSlectionPanel", &MenuManager::GunSlectionPanel);
        t.field("LevelSelectionPanel", &MenuManager::LevelSelectionPanel);
        t.field("ExitPanel", &MenuManager::ExitPanel);
        t.field("Settingpanel", &MenuManager::Settingpanel);
        t.field("LoadingPanel", &MenuManager::LoadingPanel);
        t.field("WeapenStorePanel", &MenuManager::WeapenStorePanel);
        t.field("SniperPanel", &MenuManager::SniperPanel);
        t.field("ShotGunPanel", &MenuManager::ShotGunPanel);
        t.field("AssaultsPanel", &MenuManager::AssaultsPanel);
        t.field("AllGunPanel", &MenuManager::AllGunPanel);
        t.field("GunRequiredPanel", &MenuManager::GunRequiredPanel);
        t.field("GunRequiredUpgrade", &MenuManager::GunRequiredUpgrade);
        t.field("MovingCam", &MenuManager::MovingCam);
        t.field("SniperModels", &MenuManager::SniperModels);
        t.field("AssaultsModels", &MenuManager::AssaultsModels);
        t.field("ShotGunModels", &MenuManager::ShotGunModels);
        t.field("InappPanel", &MenuManager::InappPanel);
        t.field("DailyRewardPanel", &MenuManager::DailyRewardPanel);
        t.field("SuccessfullyPanel", &MenuManager::SuccessfullyPanel);
        t.field("UnSuccessfullyPanel", &MenuManager::UnSuccessfullyPanel);
        t.field("Audio", &MenuManager::Audio);
        t.field("ButtonPress", &MenuManager::ButtonPress);
        t.field("BackPress", &MenuManager::BackPress);
        t.field("SlideSound", &MenuManager::SlideSound);
        t.field("AllGunButtonImage", &MenuManager::AllGunButtonImage);
        t.field("Newcamera", &MenuManager::Newcamera);
        t.field("MainCanvas", &MenuManager::MainCanvas);
        t.field("StorePageAddress", &MenuManager::StorePageAddress);
        t.op("PanelSelect", &MenuManager::PanelSelect);
        t.op("SliderValues", &MenuManager::SliderValues);
        t.op("AllGunButtonSimple", &MenuManager::AllGunButtonSimple);
        t.op("ShowAllGuns", &MenuManager::ShowAllGuns);
        t.op("SniperSelect", &MenuManager::SniperSelect);
        t.op("AssultSelect", &MenuManager::AssultSelect);
        t.op("ShotGunSelect", &MenuManager::ShotGunSelect);
        t.op("SetSubGunIndex", &MenuManager::SetSubGunIndex);
        t.op("Permission", &MenuManager::Permission);
        t.op("escap", &MenuManager::escap);
        t.op("no", &MenuManager::no);
        t.op("Exit", &MenuManager::Exit);
        t.op("rateus", &MenuManager::rateus);
        t.op("ButtonNextSound", &MenuManager::ButtonNextSound);
        t.op("ButtonBackSound", &MenuManager::ButtonBackSound);
        t.op("SlideButtonSound", &MenuManager::SlideButtonSound);
        t.op("inappcanle", &MenuManager::inappcanle);
        t.op("RewardPanel", &MenuManager::RewardPanel);
        t.op("InappSuccessfully", &MenuManager::InappSuccessfully);
        t.op("InAppSuccessfullCancle", &MenuManager::InAppSuccessfullCancle);
        t.op("InappUnSuccessfully", &MenuManager::InappUnSuccessfully);
        t.op("InAppUnSuccessfullCancle", &MenuManager::InAppUnSuccessfullCancle);
        t.op("Admob", &MenuManager::Admob);
        t.op("AdmobVideoNetwork", &MenuManager::AdmobVideoNetwork);
    });
}

namespace {

// The objects a full screen switch sets, in the order it sets them (the armory's
// "not enough coins" popup comes first and is always hidden).
using Member = ObjectRef MenuManager::*;
// A panel that a screen switch should hide has to be listed here; naming it only in a screen's
// shown list has no effect, because PanelSelect walks this list. The offer, daily reward and
// purchase result panels are absent, so they stay as they are when the screen changes.
constexpr Member managed[] = {
    &MenuManager::Menupanel,        &MenuManager::GunSlectionPanel,   &MenuManager::LevelSelectionPanel,
    &MenuManager::ExitPanel,        &MenuManager::Settingpanel,       &MenuManager::LoadingPanel,
    &MenuManager::WeapenStorePanel, &MenuManager::SniperPanel,        &MenuManager::AssaultsPanel,
    &MenuManager::ShotGunPanel,     &MenuManager::AllGunPanel,        &MenuManager::GunRequiredPanel,
    &MenuManager::GunUpgradPanel,   &MenuManager::GunRequiredUpgrade, &MenuManager::MovingCam,
    &MenuManager::SniperModels,     &MenuManager::AssaultsModels,     &MenuManager::ShotGunModels};

// Extra work for a screen once its objects are set; the switch at the end of PanelSelect gives
// each value its meaning.
enum class FollowUp { none, show_all_guns, stop_audio, sniper, shotgun, assault };

// One row of the screen table. A managed object in neither list is hidden, and one in both is left
// alone, since unchanged is tested first.
struct MenuScreen {
    const char* name;
    std::vector<Member> shown;
    std::vector<Member> unchanged;
    FollowUp follow_up = FollowUp::none;
    Member only = nullptr;  // set: this object is shown and nothing else changes
};

// Built once, on first use, and shared by every menu.
const std::vector<MenuScreen>& screens() {
    using M = MenuManager;
    // The names are lookup keys and need not match the members: "ShotGunsPanel" opens ShotGunPanel
    // and "AssaultsGunsPanel" opens AssaultsPanel. Exit, settings and loading leave the thumbnail
    // strip as it was, so it stays visible if they are opened from a gun screen. The gun selection
    // row lists no model stand because its follow-up shows the right one.
    static const std::vector<MenuScreen> table = {
        {"MenuPanel", {&M::Menupanel}, {}},
        {"GunSlectionPanel", {&M::GunSlectionPanel, &M::MovingCam, &M::GunUpgradPanel}, {}, FollowUp::show_all_guns},
        {"LevelSelectionPanel", {&M::LevelSelectionPanel}, {}},
        {"ExitPanel", {&M::ExitPanel}, {&M::AllGunPanel}},
        {"Settingpanel", {&M::Settingpanel}, {&M::AllGunPanel}},
        {"LoadingPanel", {&M::LoadingPanel}, {&M::AllGunPanel}, FollowUp::stop_audio},
        {"WeapenStorePanel", {&M::WeapenStorePanel}, {}},
        {"SniperPanel",
         {&M::SniperPanel, &M::AllGunPanel, &M::SniperModels, &M::MovingCam, &M::GunUpgradPanel},
         {},
         FollowUp::sniper},
        {"ShotGunsPanel",
         {&M::ShotGunPanel, &M::AllGunPanel, &M::ShotGunModels, &M::MovingCam, &M::GunUpgradPanel},
         {},
         FollowUp::shotgun},
        {"AssaultsGunsPanel",
         {&M::AssaultsPanel, &M::AllGunPanel, &M::AssaultsModels, &M::MovingCam, &M::GunUpgradPanel},
         {},
         FollowUp::assault},
        {"InappPanel", {}, {}, FollowUp::none, &M::InappPanel},
        {"DailyRewardPanel", {}, {}, FollowUp::none, &M::DailyRewardPanel},
    };
    return table;
}

bool contains(const std::vector<Member>& list, Member m) {
    return std::find(list.begin(), list.end(), m) != list.end();
}

void show(const ObjectRef& o, bool on) {
    if (o) o->set_active(on);
}

// Both looks come from the Button on the image's own object: its pressed sprite marks the gun on
// display and its disabled sprite is the ordinary look. An image without a Button keeps its
// sprite.
void give_sprite(const Ref<Image>& image, bool pressed) {
    if (!image) return;
    if (const Button* button = image.object()->get_component<Button>())
        image->sprite = pressed ? button->pressed_sprite : button->disabled_sprite;
}

}  // namespace

// ---------------------------------------------------------------------------------------
// Hooks

void MenuManager::on_start() {
    Instance = this;

    // The mission of the environment last chosen, so a briefing is ready without a press.
    if (const Environment* env = environment_at(prefs().get_int(keys::CurrentEnvIndex))) {
        // The environment's own entry names the preference that holds its progress, so the mission
        // number is found in two reads: first the environment index, then the value under that
        // environment's key.
        if (LevelOrganizer* organizer = LevelOrganizer::instance.get())
            organizer->SetCurrentMissionState(prefs().get_int(env->progress_key));
        else
            warn("no LevelOrganizer: the environment's mission is not set");
    }

    // After the hunt's next-stage action the menu opens on stage selection, drawn by the
    // scene's main camera over the interface camera.
    Camera* main = Camera::main(world());
    // This one flag decides the canvas camera, both depths and the first screen, which must agree
    // with each other.
    bool to_stage_selection = GameManager::LvlSellectionCheck;
    if (MainCanvas)
        MainCanvas->world_camera = to_stage_selection ? (main ? &main->object() : nullptr) : Newcamera.object();
    // The two depths are mirror images: on stage selection the interface camera gets 0 and the
    // main camera 2, otherwise 2 and 0.
    if (Newcamera) Newcamera->depth = to_stage_selection ? 0 : 2;
    // If the interface camera is itself the main camera, this line would overwrite the depth just
    // set above, turning 2 into 0 on a normal start, so that case is left out.
    if (main && main != Newcamera.get()) main->depth = to_stage_selection ? 2 : 0;
    PanelSelect(to_stage_selection ? "LevelSelectionPanel" : "MenuPanel");

    world().clock().set_scale(1);  // the hunt may have left it at 0 on a panel
}

void MenuManager::on_frame() {
    const InputSystem* input = world().find_system<InputSystem>();
    // This is true on every frame the key is down, not just the first. Repeating the call is
    // harmless to the result, as selecting the exit screen again sets the same states.
    if (input && input->key_held(Key::escape))
        PanelSelect("ExitPanel");
    else if (!input && first_warning("no input"))
        warn("no input system: the back key is not read");

    SliderValues();

    // All thumbnails are reset before one is pressed; the other order would wipe the highlight.
    // Since the current gun is read afresh each frame, the highlight follows it without being told
    // of a change.
    AllGunButtonSimple();
    if (const NewGunSelection* guns = NewGunSelection::instance.get()) {
        int v = guns->CurrentActiveGun;
        // The gun index is also the position in the thumbnail list, so with twelve thumbnails 0 to
        // 11 are accepted and 12 is logged once.
        if (v >= 0 && v < static_cast<int>(AllGunButtonImage.size()))
            give_sprite(AllGunButtonImage[v], true);
        else if (first_warning("thumbnail range"))
            warn("no thumbnail for the gun on display, " + std::to_string(v));
    }
}

// ---------------------------------------------------------------------------------------
// Operations

void MenuManager::PanelSelect(std::string Panel) {
    const auto& table = screens();
    // The match is exact, including case: "MenuPanel" is a screen, while the member's spelling
    // "Menupanel" finds nothing and the call changes nothing.
    auto it = std::find_if(table.begin(), table.end(), [&](const MenuScreen& s) { return Panel == s.name; });
    if (it == table.end()) return;  // not a screen of the menu
    const MenuScreen& screen = *it;

    // Such a panel opens on top of the current screen, which stays as it is; inappcanle and
    // RewardPanel are the operations that close these two.
    if (screen.only) {
        show(this->*screen.only, true);
        return;
    }
    if (HandelTextFile* armory = HandelTextFile::instance.get()) show(armory->NosufficentCoin, false);
    // Each object is either set or skipped, so the result does not depend on the previous screen
    // except for the unchanged ones. For "ExitPanel", the exit panel goes on, the thumbnail strip
    // is skipped and the rest, camera and stands included, go off.
    for (Member m : managed)
        if (!contains(screen.unchanged, m)) show(this->*m, contains(screen.shown, m));

    // Must come after the loop: ShowAllGuns turns on a model stand that the loop has just hidden,
    // and would be undone if it ran earlier.
    switch (screen.follow_up) {
        case FollowUp::none: break;
        case FollowUp::show_all_guns: ShowAllGuns(); break;
        case FollowUp::stop_audio:
            if (Audio) Audio->stop();
            break;
        case FollowUp::sniper:
            AllGunButtonSimple();
            SniperSelect();
            break;
        case FollowUp::shotgun: ShotGunSelect(); break;
        case FollowUp::assault: AssultSelect(); break;
    }
}

// Runs each frame, so the bars follow the gun on display. It needs both the armory, which draws
// them, and the gun selection, which knows the index.
void MenuManager::SliderValues() {
    HandelTextFile* armory = HandelTextFile::instance.get();
    const NewGunSelection* guns = NewGunSelection::instance.get();
    if (armory && guns)
        armory->GunDataUpgradeshow(guns->CurrentActiveGun);
    else if (first_warning("no armory"))
        warn("no HandelTextFile or NewGunSelection: the stat bars are not shown");
}

void MenuManager::AllGunButtonSimple() {
    for (const Ref<Image>& image : AllGunButtonImage) give_sprite(image, false);
}

// Does not reset the other thumbnails, so a caller that wants a single highlight calls
// unpress_thumbnails first. The next on_frame resets the strip and presses the current gun's
// thumbnail, so a highlight on another gun does not last.
void MenuManager::press_thumbnail(int gun) {
    if (gun >= 0 && gun < static_cast<int>(AllGunButtonImage.size()))
        give_sprite(AllGunButtonImage[gun], true);
    else if (first_warning("pressed thumbnail range"))
        warn("the menu has no thumbnail for gun " + std::to_string(gun));
}

// Shows the equipped gun, which is read from the preferences and may differ from the gun on
// display that on_frame highlights.
void MenuManager::ShowAllGuns() {
    int e = prefs().get_int(keys::EquipIndex);
    if (e < 0 || e > 11) return;  // no gun: every model stays as it was
    NewGunSelection* guns = NewGunSelection::instance.get();
    if (!guns) {
        warn("no NewGunSelection: the equipped gun's model is not shown");
        return;
    }
    // The twelve guns are numbered in three blocks of four: snipers 0-3, assault guns 4-7,
    // shotguns 8-11. Gun 6 gives category 1 and model 2, the third assault model; gun 11 gives
    // category 2 and model 3.
    int category = e / 4, model = e % 4;
    // Taken by reference, so the list is not copied. The model list belongs to NewGunSelection
    // while the stand is this menu's own, and both must be chosen by the same category.
    std::vector<ObjectRef>& models = category == 0 ? guns->Sniper : category == 1 ? guns->Assualts : guns->SG;
    const ObjectRef& stand = category == 0 ? SniperModels : category == 1 ? AssaultsModels : ShotGunModels;
    // The work still goes on after this warning: no position matches in the loop below, so all
    // models of the category are hidden and the stand is shown without one.
    if (model >= static_cast<int>(models.size()))
        warn("the category of gun " + std::to_string(e) + " has no model " + std::to_string(model) + " to show");
    for (size_t i = 0; i < models.size(); ++i) show(models[i], static_cast<int>(i) == model);
    // Only the chosen stand is touched. The other two are off because PanelSelect hid them first;
    // a direct call to this operation leaves them as they were.
    show(stand, true);
}

// These three only record which category is open; the panels and stands are set by the screen
// table.
void MenuManager::SniperSelect() { open_category(1, 0, 0); }
void MenuManager::AssultSelect() { open_category(0, 2, 0); }
void MenuManager::ShotGunSelect() { open_category(0, 0, 3); }

// Stores the number and changes nothing on screen.
void MenuManager::SetSubGunIndex(int Gunindex) { prefs().set_int("GunIndex", Gunindex); }

// These buttons go through PanelSelect, so they also close the other managed panels; escap leads
// to the same screen as the back key.
void MenuManager::Permission() { PanelSelect("LevelSelectionPanel"); }
void MenuManager::escap() { PanelSelect("ExitPanel"); }
void MenuManager::no() { PanelSelect("MenuPanel"); }
void MenuManager::Exit() { world().quit(); }

void MenuManager::rateus() {
    AddressOpener* opener = world().find_system<AddressOpener>();
    // The opener is an optional system of the world, so without one the button only logs.
    if (!opener) {
        warn("no address opener: the store page is not opened");
        return;
    }
    opener->open(StorePageAddress);
}

// The three sounds share the one menu source and are silent when none is assigned.
void MenuManager::ButtonNextSound() { play(ButtonPress); }
void MenuManager::ButtonBackSound() { play(BackPress); }
void MenuManager::SlideButtonSound() { play(SlideSound); }

// From here to the last result panel, each operation sets one object directly and bypasses
// PanelSelect, so the screen behind stays up. RewardPanel closes the calendar; selecting
// "DailyRewardPanel" is what opens it.
void MenuManager::inappcanle() { show(InappPanel, false); }
void MenuManager::RewardPanel() { show(DailyRewardPanel, false); }
void MenuManager::InappSuccessfully() { show(SuccessfullyPanel, true); }
void MenuManager::InAppSuccessfullCancle() { show(SuccessfullyPanel, false); }
void MenuManager::InappUnSuccessfully() { show(UnSuccessfullyPanel, true); }
void MenuManager::InAppUnSuccessfullCancle() { show(UnSuccessfullyPanel, false); }

// This and AdmobVideoNetwork differ only in the kind of interstitial they request; showing it is
// left to AdsManager.
void MenuManager::Admob() {
    if (AdsManager::Instance)
        AdsManager::Instance->ShowInterstitialAd(InterstitialAdnetwork::AdmobInterstitial);
    else
        warn("no AdsManager: no interstitial");
}

void MenuManager::AdmobVideoNetwork() {
    if (AdsManager::Instance)
        AdsManager::Instance->ShowInterstitialAd(InterstitialAdnetwork::VideoNetworkVideoOrAdmobInterstitial);
    else
        warn("no AdsManager: no interstitial");
}

// ---------------------------------------------------------------------------------------
// Helpers

void MenuManager::play(const AudioClip& clip) {
    if (Audio) Audio->play_once(clip);
}

// Writes all three keys every time so that the category opened before is cleared. The open one
// holds its own number, 1 for snipers, 2 for assault guns and 3 for shotguns, and the others hold
// 0.
void MenuManager::open_category(int sniper, int assault, int shotgun) {
    PrefStore& p = prefs();
    p.set_int("Sniper1", sniper);
    p.set_int("AssualtGuns", assault);
    p.set_int("ShotGuns", shotgun);
}

// Returns true the first time a key is seen on this instance and records it, so callers must test
// it last, after the problem itself is established. Keys are compared by text, but only the
// pointer is stored, so pass string literals or other text that outlives the menu.
bool MenuManager::first_warning(const char* key) {
    auto same = [key](const char* k) { return std::strcmp(k, key) == 0; };
    if (std::any_of(warned_.begin(), warned_.end(), same)) return false;
    warned_.push_back(key);
    return true;
}

void MenuManager::warn(const std::string& line) const { log(object().path() + ": MenuManager: " + line); }

}  // namespace fh
