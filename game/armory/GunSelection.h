#pragma once
// The gun screen of the animal flow: seven gun numbers over six models, the picked gun
// stored as "G" and as a name under "GUN", stat bars of five guns raised by four fixed
// upgrade steps each. No cash is involved, and it shares no keys with the armory of the
// environment flow but "GUN".

#include <string>
#include <vector>

#include "engine/core/Script.h"
#include "engine/media/AudioClip.h"

namespace fh {

class AudioSource;
class ClipPlayer;
class Image;
class Slider;

class GunSelection : public Script {
    FH_COMPONENT(GunSelection)
public:
    Ref<ClipPlayer> Anim;  // plays "GunMov" on every gun switch

    // Gun models.
    ObjectRef ShortGun;
    ObjectRef MP5;
    ObjectRef Ak47;
    ObjectRef M4;
    ObjectRef Sniper;
    ObjectRef Bow;

    // Stat bar groups, one per gun but the bow.
    ObjectRef ShorGunSlider;
    ObjectRef MP5Slider;
    ObjectRef Ak47Slider;
    ObjectRef M4Slider;
    ObjectRef SniperSlider;

    ObjectRef WeaponScrol;               // the object tagged "Bar<number>", looked up each frame
    std::vector<Ref<Slider>> GunSlider;  // 20 bars: gun n (1-5) owns 4(n - 1) to 4(n - 1) + 3
    AudioClip GunSway;
    Ref<AudioSource> Audio;  // the source on this object, fetched at start

    std::string unselected;  // thumbnail sprites
    std::string selected;

    // Thumbnails.
    Ref<Image> AK47;
    Ref<Image> M41;
    Ref<Image> Snipe1;
    Ref<Image> ShortGun1;
    Ref<Image> MP51;

    int number = 1;         // the current panel, 1-6
    ObjectRef LevelsPanel;  // while it is shown, the frame looks up WeaponScrol
    bool nextButton = false;
    bool backbutton = false;

    void on_start() override;
    void on_frame() override;

    void GunSelect(int Gun);
    void Gun1Upgrade();
    void Gun2Upgrade();
    void Gun3Upgrade();
    void Gun4Upgrade();
    void Gun5Upgrade();
    void CurrentPanel(int a);
    void WeaponScrolButton(std::string Button);
    void GunSwaySound();
    void GoForHunt();
    void levelsel();

private:
    void upgrade(int n, const int (&values)[4]);
    void show_bars(int n, int value);
};

}  // namespace fh
