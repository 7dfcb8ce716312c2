/*
 * Drives the gun shop, its upgrades and the launch of a hunt, with lasting state kept in the
 * preference store and read again at each use. Three gun indices are in play: upgrades and the
 * static FGun values concern the equipped gun, buying and equipping concern the gun
 * NewGunSelection has on display, and "CurrentGunIndex" holds the last pick. on_create loads the
 * catalogue, which on_start needs for its first read-outs. After that, on_frame redraws the cash
 * and the shop and upgrade controls from the store, so an operation that changes the store is
 * followed on screen by the next frame.
 */
#include "game/armory/HandelTextFile.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/store/PrefStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/armory/ArmoryMenu.h"
#include "game/armory/GunKeys.h"
#include "game/armory/NewGunSelection.h"
#include "game/armory/TextFiles.h"
#include "game/hunt/Environments.h"
#include "game/hunt/LevelOrganizer.h"

namespace fh {

Ref<HandelTextFile> HandelTextFile::instance;
// GunDataUpgrade fills these from the equipped gun. GunDataUpgradeshow changes the bars but leaves
// these alone, so looking at another gun does not alter what the hunt reads.
int HandelTextFile::FGunDamage = 0;
int HandelTextFile::FGunForce = 0;
float HandelTextFile::FGunRange = 0;

const TypeInfo& HandelTextFile::static_type() {
    return define_type<HandelTextFile>("HandelTextFile", [](auto& t) {
        t.template base<Script>();
        // Catalogue and upgrades.
        t.field("GunUpgradeData", &HandelTextFile::GunUpgradeData);
        t.field("linesInFile", &HandelTextFile::linesInFile);
        t.field("GunDamgeValue", &HandelTextFile::GunDamgeValue);
        t.field("GunForceValue", &HandelTextFile::GunForceValue);
        t.field("GunRangeValue", &HandelTextFile::GunRangeValue);
        t.field("Damage", &HandelTextFile::Damage);
        t.field("Force", &HandelTextFile::Force);
        t.field("Range", &HandelTextFile::Range);
        t.field("NosufficentCoin", &HandelTextFile::NosufficentCoin);
        t.field("GunsUpgradePriceTect", &HandelTextFile::GunsUpgradePriceTect);
        t.field("upgradebutton", &HandelTextFile::upgradebutton);
        t.field("MaxUpgradeButton", &HandelTextFile::MaxUpgradeButton);
        t.field("CoinsText", &HandelTextFile::CoinsText);
        t.field("GunPrice", &HandelTextFile::GunPrice);
        t.field("isDeleteAll", &HandelTextFile::isDeleteAll);
        t.static_field("instance", &HandelTextFile::instance);
        t.static_field("FGunDamage", &HandelTextFile::FGunDamage);
        t.static_field("FGunForce", &HandelTextFile::FGunForce);
        t.static_field("FGunRange", &HandelTextFile::FGunRange);
        // Purchase, equip and loadout.
        t.field("Buy", &HandelTextFile::Buy);
        t.field("Equip", &HandelTextFile::Equip);
        t.field("owned", &HandelTextFile::owned);
        t.field("GOtoMissionButton", &HandelTextFile::GOtoMissionButton);
        t.field("GunPriceText", &HandelTextFile::GunPriceText);
        t.field("SniperImage", &HandelTextFile::SniperImage);
        t.field("AssaultImage", &HandelTextFile::AssaultImage);
        t.field("ShotGunImage", &HandelTextFile::ShotGunImage);
        t.enum_field("requireGun", &HandelTextFile::requireGun, require_gun_names());
        t.field("a", &HandelTextFile::a);
        t.field("b", &HandelTextFile::b);
        t.field("c", &HandelTextFile::c);
        // Environment and stage launch.
        t.field("MountainSelect", &HandelTextFile::MountainSelect);
        t.field("MountainUnSelect", &HandelTextFile::MountainUnSelect);
        t.field("ForestSellect", &HandelTextFile::ForestSellect);
        t.field("ForestUnSelect", &HandelTextFile::ForestUnSelect);
        t.field("IslandSelect", &HandelTextFile::IslandSelect);
        t.field("IslandUnSelect", &HandelTextFile::IslandUnSelect);
        t.field("BtnMountain", &HandelTextFile::BtnMountain);
        t.field("BtnForest", &HandelTextFile::BtnForest);
        t.field("BtnDeset", &HandelTextFile::BtnDeset);
        t.field("BtnM", &HandelTextFile::BtnM);
        t.field("BtnF", &HandelTextFile::BtnF);
        t.field("BtnI", &HandelTextFile::BtnI);
        t.field("Mb", &HandelTextFile::Mb);
        t.field("Fb", &HandelTextFile::Fb);
        t.field("Ib", &HandelTextFile::Ib);
        t.field("MountainCircle", &HandelTextFile::MountainCircle);
        t.field("ForestCircle", &HandelTextFile::ForestCircle);
        t.field("IslandCircle", &HandelTextFile::IslandCircle);
        t.field("MEnvTextShow", &HandelTextFile::MEnvTextShow);
        t.field("FEnvTextShow", &HandelTextFile::FEnvTextShow);
        t.field("IEnvTextShow", &HandelTextFile::IEnvTextShow);
        t.field("ShowLevel", &HandelTextFile::ShowLevel);
        t.field("LevelDescription", &HandelTextFile::LevelDescription);
        t.field("ShowWinCash", &HandelTextFile::ShowWinCash);
        t.field("ShowGunName", &HandelTextFile::ShowGunName);
        t.field("ShowGunNeed", &HandelTextFile::ShowGunNeed);
        // Operations, in the same grouping.
        t.op("GunDataUpgrade", &HandelTextFile::GunDataUpgrade);
        t.op("GunDataUpgradeshow", &HandelTextFile::GunDataUpgradeshow);
        t.op("UpgradeValuesUpgrade", &HandelTextFile::UpgradeValuesUpgrade);
        t.op("DamgeUpgrade", &HandelTextFile::DamgeUpgrade);
        t.op("RangeUpgrade", &HandelTextFile::RangeUpgrade);
        t.op("ForceUpgrade", &HandelTextFile::ForceUpgrade);
        t.op("UpgradeButtonoff", &HandelTextFile::UpgradeButtonoff);
        t.op("nosufficientcoinexit", &HandelTextFile::nosufficientcoinexit);
        t.op("showscore", &HandelTextFile::showscore);
        t.op("GunPurchase", &HandelTextFile::GunPurchase);
        t.op("EquipedGun", &HandelTextFile::EquipedGun);
        t.op("GunUnlocker", &HandelTextFile::GunUnlocker);
        t.op("GunImage", &HandelTextFile::GunImage);
        t.op("EquipedGunEnum", &HandelTextFile::EquipedGunEnum);
        t.op("SniperShowBydefalt", &HandelTextFile::SniperShowBydefalt);
        t.op("AssaultShowBydefalt", &HandelTextFile::AssaultShowBydefalt);
        t.op("ShotGunByDefalt", &HandelTextFile::ShotGunByDefalt);
        t.op("AllGunNew", &HandelTextFile::AllGunNew);
        t.op("Gunindexforupgrade", &HandelTextFile::Gunindexforupgrade);
        t.op("CurrentGunEquid", &HandelTextFile::CurrentGunEquid);
        t.op("FncChangeSprite", &HandelTextFile::FncChangeSprite);
        t.op("EnviornmentSelection", &HandelTextFile::EnviornmentSelection);
        t.op("LevelTextShow", &HandelTextFile::LevelTextShow);
        t.op("AcceptChallaning", &HandelTextFile::AcceptChallaning);
        t.op("startLevel", &HandelTextFile::startLevel);
        t.op("LevelLoad", &HandelTextFile::LevelLoad);
    });
}

namespace {

using Family = GunKeys::Family;
constexpr int gun_count = GunCatalogue::gun_count;
// Level 4 is the fifth field of a catalogue line, the last one that an accepted catalogue is sure
// to have.
constexpr int force_cap = 4;     // the last force level; the upgrade control gives way there
// From the default of 200 the four steps to the cap cost 200, 550, 900 and 1250, together 2900.
constexpr int price_step = 350;  // each paid upgrade step raises the next one's price
constexpr int first_run_cash = 500;

void show(const ObjectRef& o, bool on) {
    if (o) o->set_active(on);
}
void show_text(const Ref<Text>& t, const std::string& s) {
    if (t) t->text = s;
}
void enable_text(const Ref<Text>& t, bool on) {
    if (t) t->set_enabled(on);
}
void set_scale(const Ref<Button>& b, float s) {
    if (b) b.object()->transform().set_local_scale({s, s, s});
}
// Null both for an unset button and for one without an image, so give_sprite skips either case.
Image* image_of(const Ref<Button>& b) { return b ? b.object()->get_component<Image>() : nullptr; }
void give_sprite(const Ref<Button>& b, const std::string& sprite) {
    if (Image* i = image_of(b)) i->sprite = sprite;
}

}  // namespace

// ---------------------------------------------------------------------------------------
// Hooks

void HandelTextFile::on_create() {
    // The wipe has to come before any other use of the store. It also removes "once", so on_start
    // then grants the first-run cash and guns again.
    if (isDeleteAll) prefs().delete_all();
    instance = this;
    read_catalogue();
    // Every environment starts at its stage 1.
    for (const Environment& e : environments)
        if (prefs().get_int(e.progress_key) == 0) prefs().set_int(e.progress_key, 1);
}

void HandelTextFile::on_start() {
    PrefStore& p = prefs();

    // 1. Captions and the environment highlight of the last pick.
    Damage = 0;
    enable_text(FEnvTextShow, false);
    enable_text(IEnvTextShow, false);
    enable_text(MEnvTextShow, true);
    // A missing key reads 0, so a first run highlights Mountain. Each circle is shown here as well
    // because FncChangeSprite returns before its own circle step when the button already has the
    // selected sprite.
    switch (p.get_int(keys::LastEnviernment)) {
        case 0:
            FncChangeSprite(Mb.object());
            show(MountainCircle, true);
            break;
        case 1:
            FncChangeSprite(Ib.object());
            show(IslandCircle, true);
            break;
        case 2:
            FncChangeSprite(Fb.object());
            show(ForestCircle, true);
            break;
        default: break;
    }

    // 2. The shop's frame step overwrites this every frame.
    show_text(GunPriceText, "0");

    // 3. First run: starting cash, gun 0 equipped, the three starter guns owned.
    if (p.get_int("once") == 0) {
        // Added to what is there rather than set, so cash already in the store is kept.
        p.set_int(keys::Cash, p.get_int(keys::Cash) + first_run_cash);
        p.set_int(keys::EquipIndex, 0);
        std::string key;
        // "LockedGun" holds 1 for an owned gun and 0 for one still to be bought. Guns 0, 4 and 8
        // are the first of the sniper, assault and shotgun categories, so each category starts
        // with one usable gun.
        for (int gun : {0, 4, 8}) p.set_int(GunKeys::key(Family::LockedGun, gun, key), 1);
        p.set_int("once", 1);
    }

    // 4. Per-gun defaults, only where a key is missing: the first-run grants survive.
    // They come before the read-outs below, so a first run shows the upgrade price it
    // will charge (200), not the 0 an absent key reads.
    static constexpr std::pair<Family, int> defaults[] = {
        {Family::LockedGun, 0},         {Family::GunUpgradePrice, 200}, {Family::UpgradeDamageValue, 0},
        {Family::UpgradeRangeValue, 0}, {Family::UpgradeForceValue, 0}, {Family::UpgradeFirerateValue, 0}};
    std::string scratch;
    for (int gun = 0; gun < gun_count; ++gun)
        for (auto [family, value] : defaults) {
            std::string_view key = GunKeys::key(family, gun, scratch);
            // On a first run "LockedGun4" is already 1 and stays so, "LockedGun5" is missing and
            // becomes 0, and both guns get an upgrade price of 200.
            if (!p.has_key(key)) p.set_int(key, value);
        }

    // 5. The open category shows the equipped gun's model (given as a gun index).
    int e = equipped();
    if (NewGunSelection* guns = NewGunSelection::instance.get()) {
        guns->SniperSelect(e);
        guns->AssualtsGunSelect(e);
        guns->ShotGunSelect(e);
    } else if (first_warning("no gun display")) {
        warn("no NewGunSelection in the scene: gun models are not shown");
    }

    // 6. The read-outs.
    GunDataUpgrade();
    UpgradeValuesUpgrade();
    LevelTextShow();
    showscore();
    GunUnlocker();
    GunImage();
}

void HandelTextFile::on_frame() {
    showscore();
    shop_control_state();
    UpgradeButtonoff();
}

// ---------------------------------------------------------------------------------------
// Catalogue and upgrades

void HandelTextFile::GunDataUpgrade() {
    int e = equipped();
    if (e < 0 || e >= gun_count) {
        warn("\"EquipIndex\" " + std::to_string(e) + " is no gun (0-11): the equipped gun's values are not read");
        return;
    }
    // Read into locals because read_stats can fail after it has written some of its outputs. The
    // fields, the statics and the bars then keep their former values as a set.
    int damage = 0, force = 0, range = 0;
    if (!read_stats(e, damage, force, range)) return;
    Damage = damage;
    Force = force;
    Range = range;
    FGunDamage = damage;
    FGunForce = force;
    FGunRange = static_cast<float>(range);  // range fields are integer text
    show_bars();
}

void HandelTextFile::GunDataUpgradeshow(int Gunindex) {
    if (Gunindex < 0 || Gunindex >= gun_count) {
        if (first_warning("GunDataUpgradeshow range"))
            warn("GunDataUpgradeshow: gun " + std::to_string(Gunindex) + " is no gun (0-11): bars left as they are");
        return;
    }
    int damage = 0, force = 0, range = 0;
    // The levels come from the previewed gun's own keys, so the bars show it with the upgrades it
    // has now.
    if (!read_stats(Gunindex, damage, force, range)) return;
    Damage = damage;
    Force = force;
    Range = range;
    show_bars();
}

void HandelTextFile::UpgradeValuesUpgrade() {
    // Needed only when the equipped index lies outside 0 to 11. GunKeys then builds the key in
    // this string, which must outlive the lookup.
    std::string scratch;
    show_text(GunsUpgradePriceTect,
              std::to_string(prefs().get_int(GunKeys::key(Family::GunUpgradePrice, equipped(), scratch))));
}

// The three parts of one upgrade step run together on one press, in this order; they
// all concern the equipped gun. Only the force part charges and raises the price.
void HandelTextFile::DamgeUpgrade() {
    // Damage and range must run before force, since they test the cash but do not take it. With
    // 200 in cash and a price of 200 all three parts pass; had force run first, cash would be 0
    // and the price 550, and the other two would be turned down.
    PrefStore& p = prefs();
    int e = 0, price = 0;
    if (!upgrade_price(e, price)) return;
    std::string scratch;
    if (p.get_int(keys::Cash) < price) {
        show(NosufficentCoin, true);
    } else {
        // The view may point into scratch, so scratch must stay unchanged until both the read and
        // the write are done.
        std::string_view key = GunKeys::key(Family::UpgradeDamageValue, e, scratch);
        p.set_int(key, p.get_int(key) + 1);
    }
    // Only this part of the step makes the sound, so one press is heard once, whether or not the
    // cash was enough.
    button_press_sound();
}

void HandelTextFile::RangeUpgrade() {
    PrefStore& p = prefs();
    int e = 0, price = 0;
    if (!upgrade_price(e, price)) return;
    std::string scratch;
    // The same test as in the damage part, against the same unchanged cash and price. If the two
    // differed, one press could raise one level without the other.
    if (p.get_int(keys::Cash) < price) {
        show(NosufficentCoin, true);
        return;
    }
    std::string_view key = GunKeys::key(Family::UpgradeRangeValue, e, scratch);
    p.set_int(key, p.get_int(key) + 1);
}

void HandelTextFile::ForceUpgrade() {
    PrefStore& p = prefs();
    int e = 0, price = 0;
    if (!upgrade_price(e, price)) return;
    // Cash and price are both read before anything is written, so the charge and the raise rest on
    // the same figures. With 600 in cash and a price of 200, cash becomes 400, the price 550 and
    // the force level goes up by 1.
    int cash = p.get_int(keys::Cash);
    if (cash < price) {
        show(NosufficentCoin, true);
        return;
    }
    std::string scratch;
    p.set_int(keys::Cash, cash - price);
    p.set_int(GunKeys::key(Family::GunUpgradePrice, e, scratch), price + price_step);
    // scratch is used again only after the price key has served its purpose; a view into it taken
    // earlier would no longer hold.
    std::string_view level_key = GunKeys::key(Family::UpgradeForceValue, e, scratch);
    p.set_int(level_key, p.get_int(level_key) + 1);
    UpgradeValuesUpgrade();  // the text shows the next step's price, not the one just paid
}

void HandelTextFile::UpgradeButtonoff() {
    std::string scratch;
    // The force level stands for the whole step, since force is the part that is paid for. After
    // four paid steps it is 4, and hiding upgradebutton is what ends the upgrades at that level.
    bool capped = prefs().get_int(GunKeys::key(Family::UpgradeForceValue, equipped(), scratch)) == force_cap;
    show(upgradebutton, !capped);
    show(MaxUpgradeButton, capped);
}

void HandelTextFile::nosufficientcoinexit() { show(NosufficentCoin, false); }

void HandelTextFile::showscore() {
    if (!CoinsText) return;
    // This runs each frame, so the text is emptied and appended to, which lets the string keep its
    // buffer.
    CoinsText->text.clear();
    CoinsText->text += std::to_string(prefs().get_int(keys::Cash));
}

// ---------------------------------------------------------------------------------------
// Purchase, equip and loadout

void HandelTextFile::GunPurchase() {
    int v = 0, price = 0;
    // The displayed gun and its price must both be known before anything is stored; otherwise the
    // press has no effect and makes no sound.
    if (!displayed_gun(v) || !gun_price(v, price)) return;
    PrefStore& p = prefs();
    int cash = p.get_int(keys::Cash);
    if (cash < price) {
        show(NosufficentCoin, true);
    } else {
        std::string scratch;
        p.set_int(GunKeys::key(Family::LockedGun, v, scratch), 1);
        p.set_int(keys::Cash, cash - price);
        // Hides Buy at once. GunUnlocker does not turn Equip on; the next shop_control_state does,
        // because buying a gun does not equip it.
        GunUnlocker();
    }
    button_press_sound();
}

void HandelTextFile::EquipedGun() {
    int v = 0;
    if (!displayed_gun(v)) return;
    // The static FGun values still belong to the gun equipped before. startLevel runs
    // GunDataUpgrade to bring them up to date before the hunt loads.
    prefs().set_int(keys::EquipIndex, v);
    show(Equip, false);
    show(owned, true);
    show(GOtoMissionButton, true);
    button_press_sound();
    // The upgrade price and the top bar's category icon are the equipped gun's.
    UpgradeValuesUpgrade();
    GunImage();
}

void HandelTextFile::GunUnlocker() {
    int v = 0;
    if (!displayed_gun(v)) return;
    std::string scratch;
    // Gun 0 takes the owned branch whatever its key holds.
    if (prefs().get_int(GunKeys::key(Family::LockedGun, v, scratch)) <= 0 && v != 0) {
        show(Buy, true);
        show(Equip, false);
    } else {
        show(Buy, false);
        // Equip is only taken away here, for the gun already equipped. For another owned gun it
        // stays as it was until the frame step decides.
        if (v == equipped()) show(Equip, false);
    }
}

void HandelTextFile::GunImage() {
    int e = equipped();
    if (e < 0 || e >= gun_count) return;
    // Four guns make a category: 0-3 sniper, 4-7 assault, 8-11 shotgun. Gun 6 gives 6 / 4 = 1, so
    // the assault image is shown and the other two are hidden.
    int category = e / 4;
    show(SniperImage, category == 0);
    show(AssaultImage, category == 1);
    show(ShotGunImage, category == 2);
}

RequireGun HandelTextFile::EquipedGunEnum() {
    int e = equipped();
    // The same division gives the enum's value directly, so the enum must keep the order sniper,
    // assault, shotgun. With an equipped index outside 0-11, requireGun keeps its last value.
    if (e >= 0 && e < gun_count) requireGun = static_cast<RequireGun>(e / 4);
    return requireGun;
}

// The number is the first gun index of the category. The flag, once AllGunNew has set it to 1,
// stops first_view from bringing up a model, though the price text is still refreshed.
void HandelTextFile::SniperShowBydefalt() { first_view(0, a, "sniper"); }
void HandelTextFile::AssaultShowBydefalt() { first_view(4, b, "assault"); }
void HandelTextFile::ShotGunByDefalt() { first_view(8, c, "shotgun"); }

void HandelTextFile::AllGunNew(std::string Gun) {
    if (Gun == "a")
        a = 1;
    else if (Gun == "b")
        b = 1;
    else if (Gun == "c")
        c = 1;
}

void HandelTextFile::Gunindexforupgrade(int Gunindex) {
    int price = 0;
    if (Gunindex < 0 || Gunindex >= gun_count) {
        log(object().path() + ": HandelTextFile: Gunindexforupgrade: gun " + std::to_string(Gunindex) +
            " is no gun (0-11): ignored");
        return;
    }
    // The price is fetched first, so a gun without one changes neither the thumbnails nor the
    // stored pick.
    if (!gun_price(Gunindex, price)) return;
    if (ArmoryMenu* menu = ArmoryMenu::of(world())) {
        // Clearing comes first; in the other order the thumbnail just pressed would be released
        // again.
        menu->unpress_thumbnails();
        menu->press_thumbnail(Gunindex);
    }
    show_text(GunPriceText, std::to_string(price));
    prefs().set_int(keys::CurrentGunIndex, Gunindex);
    // This reads the equipped gun, not Gunindex, so the bars show the equipped gun's figures
    // afterwards. GunDataUpgradeshow is the call that shows the figures of another gun.
    GunDataUpgrade();
    CurrentGunEquid();
}

void HandelTextFile::CurrentGunEquid() {
    int v = 0;
    if (!displayed_gun(v)) return;
    // The comparison uses the gun on display, not the stored pick, so NewGunSelection has to have
    // switched guns for the buttons to match it. Ownership is not looked at here;
    // shop_control_state brings it in on the frame step.
    bool equipped_shown = v == equipped();
    show(owned, equipped_shown);
    show(Equip, !equipped_shown);
    show(GOtoMissionButton, equipped_shown);
}

// ---------------------------------------------------------------------------------------
// Environment and stage launch

void HandelTextFile::FncChangeSprite(SceneObject* Btn) {
    // All three go back to normal size before any return, so a null or unknown button leaves none
    // of them enlarged.
    set_scale(BtnI, 1);
    set_scale(BtnM, 1);
    set_scale(BtnF, 1);
    button_press_sound();
    if (!Btn) return;

    struct Choice {
        const char* name;
        int last;  // "LastEnviernment": 0 Mountain, 1 Island, 2 Forest
        const std::string* selected;
    };
    // These names are compared with the pressed object's name exactly as spelled. Renaming the
    // object in the scene without changing its entry here would make the press do nothing but
    // reset the sizes and play the sound.
    const Choice choices[] = {{"ForestEnvernment", 2, &ForestSellect},
                              {"MountainEnvernment", 0, &MountainSelect},
                              {"IslandEnvernment", 1, &IslandSelect}};
    const Choice* choice = nullptr;
    for (const Choice& ch : choices)
        if (Btn->name() == ch.name) choice = &ch;
    if (!choice) return;

    // Stored ahead of the image checks, so the pick is remembered even when the button is already
    // highlighted or has no image.
    prefs().set_int(keys::LastEnviernment, choice->last);
    Image* image = Btn->get_component<Image>();
    Btn->transform().set_local_scale({1.15f, 1.15f, 1.15f});
    if (image && image->sprite == *choice->selected) return;  // already highlighted: only the scale
    // Only the button's own sprite is skipped in this case; captions, circles and the other two
    // buttons still change.
    if (!image) log(Btn->path() + ": HandelTextFile: FncChangeSprite: the button has no image to highlight");

    bool forest = choice->last == 2, mountain = choice->last == 0, island = choice->last == 1;
    enable_text(FEnvTextShow, forest);
    enable_text(IEnvTextShow, island);
    enable_text(MEnvTextShow, mountain);
    show(MountainCircle, mountain);
    show(ForestCircle, forest);
    show(IslandCircle, island);
    if (image) image->sprite = *choice->selected;
    // BtnDeset carries the island's sprite. Picking the island gives the forest and mountain
    // buttons their unselected sprites and leaves BtnDeset alone.
    if (!forest) give_sprite(BtnForest, ForestUnSelect);
    if (!island) give_sprite(BtnDeset, IslandUnSelect);
    if (!mountain) give_sprite(BtnMountain, MountainUnSelect);
}

void HandelTextFile::EnviornmentSelection(int EnvIndex) {
    PrefStore& p = prefs();
    // hunt_scene reads this key later, so the value stored here also decides which scene a launch
    // loads.
    p.set_int(keys::CurrentEnvIndex, EnvIndex);
    const Environment* env = environment_at(p.get_int(keys::CurrentEnvIndex));
    if (!env) return;  // stored, but no environment: no mission
    LevelOrganizer* organizer = LevelOrganizer::instance.get();
    if (!organizer) {
        if (first_warning("no organizer")) warn("no LevelOrganizer: the environment's mission is not set");
        return;
    }
    // The environment's stored progress picks the mission; on_create has already turned a 0 into
    // 1. The briefing texts do not follow by themselves, so LevelTextShow has to run after this.
    organizer->SetCurrentMissionState(p.get_int(env->progress_key));
}

void HandelTextFile::LevelTextShow() {
    LevelOrganizer* organizer = LevelOrganizer::instance.get();
    if (!organizer) {
        if (first_warning("no organizer briefing")) warn("no LevelOrganizer: the stage briefing is not shown");
        return;
    }
    // The texts are copied from the organizer's active mission as it stands now and are not
    // updated when it changes later.
    show_text(ShowLevel, std::to_string(organizer->Active_LevelNum));
    show_text(LevelDescription, organizer->Active_LevelObjective);
    show_text(ShowWinCash, std::to_string(organizer->Active_LevelWinCash));
    show_text(ShowGunName, organizer->Active_GunNeed);
    show_text(ShowGunNeed, organizer->Active_GunNeed);
}

void HandelTextFile::AcceptChallaning() {
    // Goes straight to loading, without the stat refresh and the mission check that startLevel
    // makes. An environment index that matches no environment gives no scene, and nothing happens.
    if (const char* scene = hunt_scene()) start_sequence("LevelLoad", LevelLoad(scene));
}

void HandelTextFile::startLevel() {
    GunDataUpgrade();  // the hunt's weapon set reads these values
    const char* scene = hunt_scene();
    if (scene) {
        LevelOrganizer* organizer = LevelOrganizer::instance.get();
        // The -1 only gives needed a value when there is no organizer; that case is tested first
        // and has its own message. A mission category of 3, for example, is logged and loads
        // nothing.
        int needed = organizer ? static_cast<int>(organizer->Active_CurrenctRequriedGun) : -1;
        if (!organizer)
            log(object().path() + ": HandelTextFile: startLevel: no LevelOrganizer, so no mission: no hunt loads");
        else if (needed < 0 || needed > 2)
            log(object().path() + ": HandelTextFile: startLevel: the mission asks for gun category " +
                std::to_string(needed) + " (0-2 known): no hunt loads");
        else
            start_sequence("LevelLoad", LevelLoad(scene));
    }
    // Played on every path, including those where no hunt loads.
    button_press_sound();
}

// ---------------------------------------------------------------------------------------
// Timed sequences

Sequence HandelTextFile::LevelLoad(std::string sceneName) {
    // sceneName is taken by value, so the sequence still has its own copy when it resumes after
    // the wait. The panel goes up before the load is started, so the player sees it during the
    // whole wait.
    if (ArmoryMenu* menu = ArmoryMenu::of(world())) menu->select_panel("LoadingPanel");
    auto load = world().load_scene_async(sceneName);
    WaitUntil loaded = until(load);  // named: no temporary lives across the suspension
    co_await loaded;
    // A scene that cannot be built leaves the menu in place, behind the loading panel.
    if (load->failed()) log("HandelTextFile: LevelLoad: the scene \"" + sceneName + "\" could not be loaded");
}

// ---------------------------------------------------------------------------------------
// Helpers

void HandelTextFile::read_catalogue() {
    // Both are emptied before the first check, so every early return leaves a catalogue that reads
    // 0 for guns 0-11 instead of one from an earlier read.
    linesInFile.clear();
    catalogue_.clear();
    std::string where = object().path() + ": HandelTextFile: ";
    if (GunUpgradeData.empty()) {
        log(where + "no gun catalogue (GunUpgradeData) set: every gun's stats read 0");
        return;
    }
    const TextFiles* files = world().find_system<TextFiles>();
    if (!files) {
        log(where + "no text files service: gun catalogue \"" + GunUpgradeData.path +
            "\" not read; every gun's stats read 0");
        return;
    }
    std::string text;
    // An empty result means success; anything else is the reason and goes into the log line.
    if (std::string err = files->read(GunUpgradeData.path, text); !err.empty()) {
        log(where + "gun catalogue \"" + GunUpgradeData.path + "\": " + err + "; every gun's stats read 0");
        return;
    }
    linesInFile = GunCatalogue::split_lines(text);
    // A refused text leaves the catalogue empty, while linesInFile still holds the lines as they
    // were split.
    if (std::string err = catalogue_.parse(linesInFile); !err.empty())
        log(where + "gun catalogue \"" + GunUpgradeData.path + "\" refused: " + err + "; every gun's stats read 0");
}

bool HandelTextFile::read_stats(int gun, int& damage, int& force, int& range) {
    struct Stat {
        GunCatalogue::Table table;
        Family family;
        int* out;
    };
    const Stat stats[] = {{GunCatalogue::Table::damage, Family::UpgradeDamageValue, &damage},
                          {GunCatalogue::Table::force, Family::UpgradeForceValue, &force},
                          {GunCatalogue::Table::range, Family::UpgradeRangeValue, &range}};
    std::string scratch;
    for (const Stat& s : stats) {
        std::string_view key = GunKeys::key(s.family, gun, scratch);
        int level = prefs().get_int(key);
        // A level outside the line fails here and ends the read; outputs of earlier stats have
        // been written by then. While the catalogue is refused, guns 0-11 read 0 and no level is
        // reported.
        if (!catalogue_.value(gun, s.table, level, *s.out)) {
            // The store key doubles as the name of the warning, so each stat of each gun is
            // reported once.
            if (first_warning(key))
                warn("\"" + std::string(key) + "\" is " + std::to_string(level) + ", but the catalogue's " +
                     GunCatalogue::table_name(s.table) + " line of gun " + std::to_string(gun) + " has levels 0-" +
                     std::to_string(catalogue_.levels(gun, s.table) - 1) + ": the gun's stats are not read");
            return false;
        }
    }
    return true;
}

void HandelTextFile::show_bars() {
    // Draws the instance fields rather than the statics, so it serves both the equipped gun and a
    // previewed one. An unset slider is skipped.
    if (GunDamgeValue) GunDamgeValue->set_value(static_cast<float>(Damage));
    if (GunForceValue) GunForceValue->set_value(static_cast<float>(Force));
    if (GunRangeValue) GunRangeValue->set_value(static_cast<float>(Range));
}

void HandelTextFile::shop_control_state() {
    int v = 0, price = 0;
    // Without a gun on display or a price for it, the controls and the price text stay as they
    // are.
    if (!displayed_gun(v) || !gun_price(v, price)) return;
    int e = equipped();
    std::string scratch;
    bool is_owned = prefs().get_int(GunKeys::key(Family::LockedGun, v, scratch)) == 1;
    if (GunPriceText) {
        GunPriceText->text.clear();
        GunPriceText->text += std::to_string(price);
    }
    // With gun 0 equipped, showing gun 0 turns on owned, showing an owned gun 4 turns on Equip,
    // and showing gun 5 before it is bought turns on Buy.
    show(owned, v == e);
    show(Buy, !is_owned);
    show(Equip, is_owned && v != e);
    // This asks for the state that the owned object has after the call above, so it has to come
    // after it. The mission button is then offered only while that object is really visible.
    show(GOtoMissionButton, owned && owned->active_in_hierarchy());
}

void HandelTextFile::first_view(int base, int flag, const char* category) {
    int current = prefs().get_int(keys::CurrentGunIndex), price = 0;
    // The price is that of the stored pick, not of the category's default gun, and it is shown
    // even when the flag ends the method on the next line.
    if (gun_price(current, price)) show_text(GunPriceText, std::to_string(price));
    if (flag) return;
    NewGunSelection* guns = NewGunSelection::instance.get();
    if (!guns) {
        if (first_warning("no gun display")) warn("no NewGunSelection in the scene: gun models are not shown");
        return;
    }
    const std::vector<ObjectRef>& models = base == 0 ? guns->Sniper : base == 4 ? guns->Assualts : guns->SG;
    int e = equipped();
    // With base 4 and gun 6 equipped, model 2 of the assault list is shown. With gun 1 equipped
    // the category has no equipped gun, so its model 0 is shown and thumbnail 4 is pressed for it.
    bool outside = e < base || e > base + 3;
    int model = outside ? 0 : e - base;
    // The list comes from the scene and may be shorter than the four guns of a category.
    if (model >= static_cast<int>(models.size())) {
        log(object().path() + ": HandelTextFile: the " + category + " category has no model " + std::to_string(model) +
            " to show");
        return;
    }
    show(models[model], true);
    if (ArmoryMenu* menu = ArmoryMenu::of(world()); menu && outside) menu->press_thumbnail(base);
}

bool HandelTextFile::upgrade_price(int& e, int& price) {
    e = equipped();
    if (e < 0 || e >= gun_count) {
        // Logged on each call, so one press that runs all three upgrade parts with a bad index
        // gives three lines.
        warn("\"EquipIndex\" " + std::to_string(e) + " is no gun (0-11): no upgrade");
        return false;
    }
    std::string scratch;
    // Only looks the price up; each caller compares it with the cash itself.
    price = prefs().get_int(GunKeys::key(Family::GunUpgradePrice, e, scratch));
    return true;
}

bool HandelTextFile::displayed_gun(int& v) {
    NewGunSelection* guns = NewGunSelection::instance.get();
    if (!guns) {
        // on_start and first_view use the same warning name, so a scene without the gun display is
        // reported once in all.
        if (first_warning("no gun display")) warn("no NewGunSelection in the scene: gun models are not shown");
        return false;
    }
    // v is written even when the result is false, so a caller may use it only after a true result.
    v = guns->CurrentActiveGun;
    if (v < 0 || v >= gun_count) {
        if (first_warning("displayed range"))
            warn("the gun on display, " + std::to_string(v) +
                 ", is no gun (0-11): the shop controls are left as they are");
        return false;
    }
    return true;
}

bool HandelTextFile::gun_price(int gun, int& price) {
    // The limit is the length of the price list, not gun_count, so a list that is too short fails
    // here. price is left untouched in that case.
    if (gun < 0 || gun >= static_cast<int>(GunPrice.size())) {
        // One name serves all guns, so only the first gun found without a price is logged.
        if (first_warning("price range"))
            warn("GunPrice has no price for gun " + std::to_string(gun) + " (" + std::to_string(GunPrice.size()) +
                 " prices)");
        return false;
    }
    price = GunPrice[gun];
    return true;
}

// Read from the store on each call and not limited to 0-11; GunDataUpgrade, GunImage and
// upgrade_price test the range before they use it.
int HandelTextFile::equipped() const { return prefs().get_int(keys::EquipIndex); }

const char* HandelTextFile::hunt_scene() const {
    const Environment* env = environment_at(prefs().get_int(keys::CurrentEnvIndex));
    // Null tells both launch operations that there is nothing to load.
    return env ? env->scene : nullptr;
}

void HandelTextFile::button_press_sound() {
    if (ArmoryMenu* menu = ArmoryMenu::of(world())) menu->play_button_sound();
}

bool HandelTextFile::first_warning(std::string_view key) {
    // Several checks run every frame, so a lasting fault would fill the log without this list.
    // Nothing here takes a name off it again, and a second fault under the same name stays silent.
    if (std::find(warned_.begin(), warned_.end(), key) != warned_.end()) return false;
    warned_.emplace_back(key);
    return true;
}

void HandelTextFile::warn(const std::string& line) const { log(object().path() + ": HandelTextFile: " + line); }

}  // namespace fh
