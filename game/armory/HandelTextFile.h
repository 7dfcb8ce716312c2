#pragma once
// The menu's armory controller: the gun catalogue and upgrades, purchase and equip of
// the gun on display, the environment choice and the launch of a hunt. It hands the
// equipped gun's values to the hunt through three statics.
//
// It sits on one object with the main menu, after it, so the menu's start runs first.
// The front end builds on the armory, so the armory reaches the menu through ArmoryMenu.

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Script.h"
#include "game/armory/GunCatalogue.h"
#include "game/armory/TextFileRef.h"
#include "game/hunt/RequireGun.h"

namespace fh {

class Button;
class Image;
class Slider;
class Text;

class HandelTextFile : public Script {
    FH_COMPONENT(HandelTextFile)
public:
    // Catalogue and upgrades.
    TextFileRef GunUpgradeData;            // the catalogue text, a file of the content folder
    std::vector<std::string> linesInFile;  // the catalogue's lines, split at creation
    Ref<Slider> GunDamgeValue;             // stat bars; their ranges are authored
    Ref<Slider> GunForceValue;
    Ref<Slider> GunRangeValue;
    int Damage = 0;  // stats last read for the bars
    int Force = 0;
    int Range = 0;
    ObjectRef NosufficentCoin;       // popup: the coins do not suffice
    Ref<Text> GunsUpgradePriceTect;  // the equipped gun's upgrade price
    ObjectRef upgradebutton;         // the upgrade control
    ObjectRef MaxUpgradeButton;      // shown in its place at force level 4
    Ref<Text> CoinsText;             // "Cash"
    std::vector<int> GunPrice{0, 1300, 1800, 2000, 0, 1000, 1800, 2500, 0, 1200, 1800, 2000};  // by gun index
    bool isDeleteAll = false;  // designer switch: erase the store at creation

    static Ref<HandelTextFile> instance;  // the loaded menu's controller
    static int FGunDamage;                // the equipped gun's values, carried into the hunt
    static int FGunForce;
    static float FGunRange;

    // Purchase, equip and loadout.
    ObjectRef Buy;                // buy control
    ObjectRef Equip;              // equip control
    ObjectRef owned;              // marker: the displayed gun is the equipped one
    ObjectRef GOtoMissionButton;  // go-to-mission control
    Ref<Text> GunPriceText;       // purchase price of the displayed gun
    ObjectRef SniperImage;        // category icons
    ObjectRef AssaultImage;
    ObjectRef ShotGunImage;
    RequireGun requireGun = RequireGun::Sniper;  // the equipped gun's category, by EquipedGunEnum
    int a = 0;                                   // first view of the sniper, assault and shotgun categories done
    int b = 0;
    int c = 0;

    // Environment and stage launch.
    std::string MountainSelect;  // sprites: each environment button's selected and unselected look
    std::string MountainUnSelect;
    std::string ForestSellect;
    std::string ForestUnSelect;
    std::string IslandSelect;
    std::string IslandUnSelect;
    Ref<Button> BtnMountain;  // buttons whose images get those sprites
    Ref<Button> BtnForest;
    Ref<Button> BtnDeset;
    Ref<Button> BtnM;  // buttons whose scale is reset
    Ref<Button> BtnF;
    Ref<Button> BtnI;
    Ref<Button> Mb;  // buttons that restore the highlight at start
    Ref<Button> Fb;
    Ref<Button> Ib;
    ObjectRef MountainCircle;  // ring around the chosen environment
    ObjectRef ForestCircle;
    ObjectRef IslandCircle;
    Ref<Text> MEnvTextShow;  // environment captions; only the chosen one is enabled
    Ref<Text> FEnvTextShow;
    Ref<Text> IEnvTextShow;
    Ref<Text> ShowLevel;  // stage briefing
    Ref<Text> LevelDescription;
    Ref<Text> ShowWinCash;
    Ref<Text> ShowGunName;
    Ref<Text> ShowGunNeed;

    void on_create() override;
    void on_start() override;
    void on_frame() override;

    // Catalogue and upgrades.
    void GunDataUpgrade();
    void GunDataUpgradeshow(int Gunindex);
    void UpgradeValuesUpgrade();
    void DamgeUpgrade();
    void RangeUpgrade();
    void ForceUpgrade();
    void UpgradeButtonoff();
    void nosufficientcoinexit();
    void showscore();

    // Purchase, equip and loadout.
    void GunPurchase();
    void EquipedGun();
    void GunUnlocker();
    void GunImage();
    RequireGun EquipedGunEnum();
    void SniperShowBydefalt();
    void AssaultShowBydefalt();
    void ShotGunByDefalt();
    void AllGunNew(std::string Gun);
    void Gunindexforupgrade(int Gunindex);
    void CurrentGunEquid();

    // Environment and stage launch.
    void FncChangeSprite(SceneObject* Btn);
    void EnviornmentSelection(int EnvIndex);
    void LevelTextShow();
    void AcceptChallaning();
    void startLevel();

    // Timed sequences.
    Sequence LevelLoad(std::string sceneName);

    // The catalogue as read at creation (refused: every stat reads 0).
    const GunCatalogue& catalogue() const { return catalogue_; }

private:
    void read_catalogue();
    // The three stats of a gun at its own levels; false (logged) when a level lies outside.
    bool read_stats(int gun, int& damage, int& force, int& range);
    void show_bars();
    // The buy and equip controls for the displayed gun, every frame.
    void shop_control_state();
    void first_view(int base, int flag, const char* category);
    // e: the equipped gun and its upgrade price; false (logged) when e is no gun.
    bool upgrade_price(int& e, int& price);
    // v: the displayed gun; false (logged once) without a gun display.
    bool displayed_gun(int& v);
    bool gun_price(int gun, int& price);
    int equipped() const;
    // Scene name of "CurrentEnvIndex", or null.
    const char* hunt_scene() const;
    void button_press_sound();
    // Problems that would repeat every frame are logged once, by key.
    bool first_warning(std::string_view key);
    void warn(const std::string& line) const;

    GunCatalogue catalogue_;
    std::vector<std::string> warned_;  // problems already logged
};

}  // namespace fh
