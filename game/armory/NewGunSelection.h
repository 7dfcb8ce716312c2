#pragma once
// The menu's twelve gun models and which one is on display. A model's position in
// AllWeapons is its gun index (sniper models, then assault, then shotgun).

#include <vector>

#include "engine/core/Script.h"

namespace fh {

class NewGunSelection : public Script {
    FH_COMPONENT(NewGunSelection)
public:
    static Ref<NewGunSelection> instance;  // set at creation

    std::vector<ObjectRef> Sniper;  // gun models of each category, four each, in gun-index order
    std::vector<ObjectRef> Assualts;
    std::vector<ObjectRef> SG;
    std::vector<ObjectRef> AllWeapons;  // rebuilt at start from the three
    int CurrentActiveGun = 0;           // gun index of the model on display
    int a = 0;                          // remembered by the category queries
    int b = 0;
    int c = 0;
    int CurrentWeapon = 0;  // in-category index last chosen through a selector

    void on_create() override;
    void on_start() override;
    void on_frame() override;

    // Category selectors: show model a of the category and hide the others, when that
    // category is the open one ("Sniper1" 1, "AssualtGuns" 2, "ShotGuns" 3).
    void SniperSelect(int a);
    void AssualtsGunSelect(int a);
    void ShotGunSelect(int a);
    void CurrentactiveGun();
    int CurrentSniperActive();
    int CurrentAssultActive();
    int CurrentSGActive();

private:
    void select(std::vector<ObjectRef>& models, const char* open_key, int open_value, int a);
    static int last_active(const std::vector<ObjectRef>& models, int& remembered);
};

}  // namespace fh
