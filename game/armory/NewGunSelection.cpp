/*
 * Shows one gun model of a category while hiding its siblings, and works out which model is on
 * display. The selectors go through select(), which switches models only while the store names
 * their category as the open one; on_frame then scans AllWeapons and turns the active model into a
 * gun index. That index can follow the display only after on_start has joined the three category
 * lists.
 */
#include "game/armory/NewGunSelection.h"

#include "engine/core/SceneObject.h"
#include "engine/store/PrefStore.h"
#include "game/armory/HandelTextFile.h"

namespace fh {

Ref<NewGunSelection> NewGunSelection::instance;

const TypeInfo& NewGunSelection::static_type() {
    return define_type<NewGunSelection>("NewGunSelection", [](auto& t) {
        t.template base<Script>();
        t.static_field("instance", &NewGunSelection::instance);
        t.field("Sniper", &NewGunSelection::Sniper);
        t.field("Assualts", &NewGunSelection::Assualts);
        t.field("SG", &NewGunSelection::SG);
        t.field("AllWeapons", &NewGunSelection::AllWeapons);
        t.field("CurrentActiveGun", &NewGunSelection::CurrentActiveGun);
        t.field("a", &NewGunSelection::a);
        t.field("b", &NewGunSelection::b);
        t.field("c", &NewGunSelection::c);
        t.field("CurrentWeapon", &NewGunSelection::CurrentWeapon);
        t.op("SniperSelect", &NewGunSelection::SniperSelect);
        t.op("AssualtsGunSelect", &NewGunSelection::AssualtsGunSelect);
        t.op("ShotGunSelect", &NewGunSelection::ShotGunSelect);
        t.op("CurrentactiveGun", &NewGunSelection::CurrentactiveGun);
        t.op("CurrentSniperActive", &NewGunSelection::CurrentSniperActive);
        t.op("CurrentAssultActive", &NewGunSelection::CurrentAssultActive);
        t.op("CurrentSGActive", &NewGunSelection::CurrentSGActive);
    });
}

void NewGunSelection::on_create() { instance = this; }

// Null entries are copied too, so each slot keeps its gun index: with four models per category,
// assault model 2 lands at 4 + 2 = 6.
void NewGunSelection::on_start() {
    AllWeapons.clear();
    AllWeapons.reserve(12);
    for (auto* list : {&Sniper, &Assualts, &SG}) AllWeapons.insert(AllWeapons.end(), list->begin(), list->end());
}

void NewGunSelection::on_frame() { CurrentactiveGun(); }

void NewGunSelection::SniperSelect(int a) { select(Sniper, "Sniper1", 1, a); }
void NewGunSelection::AssualtsGunSelect(int a) { select(Assualts, "AssualtGuns", 2, a); }
void NewGunSelection::ShotGunSelect(int a) { select(SG, "ShotGuns", 3, a); }

void NewGunSelection::CurrentactiveGun() {
    // The last active model wins; with none active the value stays.
    for (size_t i = 0; i < AllWeapons.size(); ++i)
        if (AllWeapons[i] && AllWeapons[i]->active_in_hierarchy()) CurrentActiveGun = static_cast<int>(i);
}

int NewGunSelection::CurrentSniperActive() { return last_active(Sniper, a); }
// The assault query remembers its answer in c, the shotgun query in b.
int NewGunSelection::CurrentAssultActive() { return last_active(Assualts, c); }
int NewGunSelection::CurrentSGActive() { return last_active(SG, b); }

void NewGunSelection::select(std::vector<ObjectRef>& models, const char* open_key, int open_value, int a) {
    // The popup closes before the category check, so even a call for a category that is not open
    // dismisses it.
    if (HandelTextFile::instance && HandelTextFile::instance->NosufficentCoin)
        HandelTextFile::instance->NosufficentCoin->set_active(false);
    if (prefs().get_int(open_key) != open_value) return;
    // An index outside the array hides every model of the category.
    for (size_t i = 0; i < models.size(); ++i) {
        bool shown = static_cast<int>(i) == a;
        // Set even when the slot holds no model; an index outside the array leaves the earlier
        // value.
        if (shown) CurrentWeapon = a;
        if (models[i]) models[i]->set_active(shown);
    }
}

// The result is an index within the category, not a gun index. With no model active the earlier
// answer comes back: if a call found model 2 and it was then hidden, the next call still returns
// 2.
int NewGunSelection::last_active(const std::vector<ObjectRef>& models, int& remembered) {
    for (size_t i = 0; i < models.size(); ++i)
        if (models[i] && models[i]->active_in_hierarchy()) remembered = static_cast<int>(i);
    return remembered;
}

}  // namespace fh
