/*
 * Runs the gun screen from a table of rows: GunSelect takes a gun number, stores the row's name
 * and number, and switches models, bar groups and thumbnails to match. The stored "G" ties the
 * operations together, since an upgrade step acts only when its own gun number equals it. on_start
 * restores the last pick through GunSelect and then fills the bars of guns 1 to 5 from the store.
 * Bar values and upgrade levels are kept in the store alone.
 */
#include "game/armory/GunSelection.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/media/AudioSource.h"
#include "engine/media/ClipPlayer.h"
#include "engine/store/PrefStore.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "game/hunt/Environments.h"

namespace fh {

const TypeInfo& GunSelection::static_type() {
    return define_type<GunSelection>("GunSelection", [](auto& t) {
        t.template base<Script>();
        t.field("Anim", &GunSelection::Anim);
        t.field("ShortGun", &GunSelection::ShortGun);
        t.field("MP5", &GunSelection::MP5);
        t.field("Ak47", &GunSelection::Ak47);
        t.field("M4", &GunSelection::M4);
        t.field("Sniper", &GunSelection::Sniper);
        t.field("Bow", &GunSelection::Bow);
        t.field("ShorGunSlider", &GunSelection::ShorGunSlider);
        t.field("MP5Slider", &GunSelection::MP5Slider);
        t.field("Ak47Slider", &GunSelection::Ak47Slider);
        t.field("M4Slider", &GunSelection::M4Slider);
        t.field("SniperSlider", &GunSelection::SniperSlider);
        t.field("WeaponScrol", &GunSelection::WeaponScrol);
        t.field("GunSlider", &GunSelection::GunSlider);
        t.field("GunSway", &GunSelection::GunSway);
        t.field("Audio", &GunSelection::Audio);
        t.field("unselected", &GunSelection::unselected);
        t.field("selected", &GunSelection::selected);
        t.field("AK47", &GunSelection::AK47);
        t.field("M41", &GunSelection::M41);
        t.field("Snipe1", &GunSelection::Snipe1);
        t.field("ShortGun1", &GunSelection::ShortGun1);
        t.field("MP51", &GunSelection::MP51);
        t.field("number", &GunSelection::number);
        t.field("LevelsPanel", &GunSelection::LevelsPanel);
        t.field("nextButton", &GunSelection::nextButton);
        t.field("backbutton", &GunSelection::backbutton);
        t.op("GunSelect", &GunSelection::GunSelect);
        t.op("Gun1Upgrade", &GunSelection::Gun1Upgrade);
        t.op("Gun2Upgrade", &GunSelection::Gun2Upgrade);
        t.op("Gun3Upgrade", &GunSelection::Gun3Upgrade);
        t.op("Gun4Upgrade", &GunSelection::Gun4Upgrade);
        t.op("Gun5Upgrade", &GunSelection::Gun5Upgrade);
        t.op("CurrentPanel", &GunSelection::CurrentPanel);
        t.op("WeaponScrolButton", &GunSelection::WeaponScrolButton);
        t.op("GunSwaySound", &GunSelection::GunSwaySound);
        t.op("GoForHunt", &GunSelection::GoForHunt);
        t.op("levelsel", &GunSelection::levelsel);
    });
}

namespace {

using ObjectMember = ObjectRef GunSelection::*;
using ImageMember = Ref<Image> GunSelection::*;
using G = GunSelection;

// GunSelect walks these lists in full and compares each member pointer with the row's, so a model,
// group or thumbnail missing from its list would never be switched off.
constexpr ObjectMember models[] = {&G::ShortGun, &G::MP5, &G::Ak47, &G::M4, &G::Sniper, &G::Bow};
constexpr ObjectMember bar_groups[] = {&G::ShorGunSlider, &G::MP5Slider, &G::Ak47Slider, &G::M4Slider,
                                       &G::SniperSlider};
constexpr ImageMember thumbnails[] = {&G::AK47, &G::M41, &G::Snipe1, &G::ShortGun1, &G::MP51};

// One row a gun number. A null bar group leaves the groups as they are; the bow's row
// only takes the highlight off the AK47.
struct GunRow {
    const char* name;  // stored under "GUN"
    int g;             // stored under "G"
    ObjectMember model;
    ObjectMember bars;
    ImageMember thumbnail;
};
constexpr GunRow gun_rows[] = {
    // Gun 0 is the first-start default: it shows the shotgun and stores it as gun 1, so the
    // shotgun's upgrade step answers and the next start shows the same gun.
    {"SHORTGUN", 1, &G::ShortGun, nullptr, &G::ShortGun1},
    {"SHORTGUN", 1, &G::ShortGun, &G::ShorGunSlider, &G::ShortGun1},
    {"MP5", 2, &G::MP5, &G::MP5Slider, &G::MP51},
    {"AK47", 3, &G::Ak47, &G::Ak47Slider, &G::AK47},
    {"M4", 4, &G::M4, &G::M4Slider, &G::M41},
    {"SNIPER", 5, &G::Sniper, &G::SniperSlider, &G::Snipe1},
    {"BOW", 6, &G::Bow, nullptr, nullptr},
};

// Bar values of guns 1-5 after each of their four upgrade steps.
constexpr int step_values[5][4] = {
    {25, 30, 35, 40}, {35, 40, 45, 55}, {40, 45, 50, 60}, {40, 60, 65, 75}, {60, 75, 80, 90},
};
// Indexed by gun number minus 1, like step_values: gun 3 uses "UP3", "UpgradeG3" and the third row
// of values.
constexpr const char* bar_keys[] = {"UP1", "UP2", "UP3", "UP4", "UP5"};
constexpr const char* level_keys[] = {"UpgradeG1", "UpgradeG2", "UpgradeG3", "UpgradeG4", "UpgradeG5"};
constexpr const char* panel_tags[] = {"Bar1", "Bar2", "Bar3", "Bar4", "Bar5", "Bar6"};
constexpr int unstepped_bar = 20;  // a bar before any upgrade step

// An unset reference is skipped, so a scene may leave out a model or a bar group.
void show(const ObjectRef& o, bool on) {
    if (o) o->set_active(on);
}

}  // namespace

// ---------------------------------------------------------------------------------------
// Hooks

void GunSelection::on_start() {
    Audio = object().get_component<AudioSource>();
    PrefStore& p = prefs();
    // A first start picks row 0, which leaves the bar groups as the scene has them. It stores 1
    // under "G", so the next start picks row 1 and switches the groups too.
    if (p.get_int("PlayCount") != 0) {
        GunSelect(p.get_int(keys::G));
    } else {
        GunSelect(0);
        p.set_int(keys::rateus, 0);
        p.set_int("PlayCount", 1);
    }
    // A gun that was never upgraded has no stored bar value and falls back to 20, which is shown
    // but not written.
    for (int n = 1; n <= 5; ++n) show_bars(n, p.get_int(bar_keys[n - 1], unstepped_bar));
}

void GunSelection::on_frame() {
    if (!LevelsPanel || !LevelsPanel->active_in_hierarchy()) return;
    // The tags are indexed by number minus 1. A number outside 1 to 6 keeps the object found
    // before.
    if (number >= 1 && number <= 6) WeaponScrol = world().find_by_tag(panel_tags[number - 1]);
}

// ---------------------------------------------------------------------------------------
// Operations

void GunSelection::GunSelect(int Gun) {
    // An unknown number returns before the store is touched, and the test also keeps the index
    // inside gun_rows.
    if (Gun < 0 || Gun > 6) return;
    const GunRow& row = gun_rows[Gun];
    if (Anim) Anim->play("GunMov");
    PrefStore& p = prefs();
    p.set_string(keys::GUN, row.name);
    p.set_int(keys::G, row.g);
    for (ObjectMember m : models) show(this->*m, m == row.model);
    if (row.bars)
        for (ObjectMember m : bar_groups) show(this->*m, m == row.bars);
    if (row.thumbnail) {
        for (ImageMember m : thumbnails)
            if (Image* image = (this->*m).get()) image->sprite = m == row.thumbnail ? selected : unselected;
    } else if (AK47) {
        AK47->sprite = unselected;
    }
}

// Gun n must be paired with step_values[n - 1], because upgrade takes its store keys from n but
// its bar values from the second argument.
void GunSelection::Gun1Upgrade() { upgrade(1, step_values[0]); }
void GunSelection::Gun2Upgrade() { upgrade(2, step_values[1]); }
void GunSelection::Gun3Upgrade() { upgrade(3, step_values[2]); }
void GunSelection::Gun4Upgrade() { upgrade(4, step_values[3]); }
void GunSelection::Gun5Upgrade() { upgrade(5, step_values[4]); }

void GunSelection::CurrentPanel(int a) { number = a; }

void GunSelection::WeaponScrolButton(std::string Button) {
    if (Button == "Next")
        nextButton = true;
    else if (Button == "Previous")
        backbutton = true;
}

void GunSelection::GunSwaySound() {
    if (Audio) Audio->play_once(GunSway, 1);
}

void GunSelection::GoForHunt() { world().load_scene("Jungle"); }

void GunSelection::levelsel() { prefs().set_int("levelvalue", 1); }

// ---------------------------------------------------------------------------------------
// Helpers

void GunSelection::upgrade(int n, const int (&values)[4]) {
    // For gun 1 at level 0, "UP1" becomes 25, its bars show 25 and "UpgradeG1" becomes 1; the
    // fourth step stores 40 and level 4, after which a press changes nothing.
    PrefStore& p = prefs();
    if (p.get_int(keys::G) != n) return;  // only the gun on show is upgraded
    const int level = p.get_int(level_keys[n - 1]);
    // The level indexes values, so a stored number outside 0 to 3 must stop here.
    if (level < 0 || level >= 4) return;
    p.set_int(bar_keys[n - 1], values[level]);
    show_bars(n, p.get_int(bar_keys[n - 1]));
    p.set_int(level_keys[n - 1], level + 1);
}

void GunSelection::show_bars(int n, int value) {
    // All four bars of a gun get the same value; gun 2 covers bars 4 to 7. An index past the list
    // ends the loop after one log line, while an unset bar within it is skipped.
    for (int i = 4 * (n - 1); i < 4 * n; ++i) {
        if (i >= static_cast<int>(GunSlider.size())) {
            log(object().path() + ": GunSelection: no bar " + std::to_string(i) + " for gun " + std::to_string(n) +
                " (GunSlider holds " + std::to_string(GunSlider.size()) + ")");
            return;
        }
        if (Slider* bar = GunSlider[i].get()) bar->set_value(static_cast<float>(value));
    }
}

}  // namespace fh
