#pragma once
// The menu scene's screen switcher. Every screen is a panel object; PanelSelect takes a
// panel name and sets the whole set of panels, the showcase camera and the gun model
// stands for that screen. Around it: which screen and camera the menu opens with, the
// back key, the stat bars and thumbnail highlight of the gun on display, the equipped
// gun on its stand, the open-category keys, the button sounds and small button
// operations. It sits on one object with the armory controller, before it.

#include <string>
#include <vector>

#include "engine/core/Script.h"
#include "engine/media/AudioClip.h"
#include "game/armory/ArmoryMenu.h"

namespace fh {

class AudioSource;
class Camera;
class Canvas;
class Image;

class MenuManager : public Script, public ArmoryMenu {
    FH_COMPONENT(MenuManager)
public:
    static Ref<MenuManager> Instance;  // set at start

    // Panels.
    ObjectRef Menupanel;            // main menu
    ObjectRef GunUpgradPanel;       // gun upgrade controls
    ObjectRef GunSlectionPanel;     // gun selection
    ObjectRef LevelSelectionPanel;  // environment and stage selection
    ObjectRef ExitPanel;            // exit confirmation
    ObjectRef Settingpanel;
    ObjectRef LoadingPanel;
    ObjectRef WeapenStorePanel;
    ObjectRef SniperPanel;  // the three category panels
    ObjectRef ShotGunPanel;
    ObjectRef AssaultsPanel;
    ObjectRef AllGunPanel;       // the gun thumbnail strip
    ObjectRef GunRequiredPanel;  // notices that a gun or an upgrade is needed
    ObjectRef GunRequiredUpgrade;
    ObjectRef MovingCam;     // showcase camera, active while guns are on show
    ObjectRef SniperModels;  // model stands of the three categories
    ObjectRef AssaultsModels;
    ObjectRef ShotGunModels;
    ObjectRef InappPanel;         // offer panel
    ObjectRef DailyRewardPanel;   // daily reward calendar
    ObjectRef SuccessfullyPanel;  // result message panels
    ObjectRef UnSuccessfullyPanel;

    // Sound.
    Ref<AudioSource> Audio;  // the menu's audio source
    AudioClip ButtonPress;
    AudioClip BackPress;
    AudioClip SlideSound;

    // Thumbnails and the interface camera.
    std::vector<Ref<Image>> AllGunButtonImage;  // twelve, in gun-index order; each on a button
    Ref<Camera> Newcamera;                      // the menu's interface camera
    Ref<Canvas> MainCanvas;

    // Settings.
    std::string StorePageAddress = "market://details?id=com.fernhollow.game";  // rateus opens it

    void on_start() override;
    void on_frame() override;

    void PanelSelect(std::string Panel);
    void SliderValues();
    void AllGunButtonSimple();
    void ShowAllGuns();
    void SniperSelect();
    void AssultSelect();
    void ShotGunSelect();
    void SetSubGunIndex(int Gunindex);
    void Permission();
    void escap();
    void no();
    void Exit();
    void rateus();
    void ButtonNextSound();
    void ButtonBackSound();
    void SlideButtonSound();
    void inappcanle();
    void RewardPanel();
    void InappSuccessfully();
    void InAppSuccessfullCancle();
    void InappUnSuccessfully();
    void InAppUnSuccessfullCancle();
    void Admob();
    void AdmobVideoNetwork();

    // ArmoryMenu, for the armory controller.
    void unpress_thumbnails() override { AllGunButtonSimple(); }
    void press_thumbnail(int gun) override;
    void play_button_sound() override { ButtonNextSound(); }
    void select_panel(const std::string& panel) override { PanelSelect(panel); }

private:
    void play(const AudioClip& clip);
    void open_category(int sniper, int assault, int shotgun);
    bool first_warning(const char* key);
    void warn(const std::string& line) const;

    std::vector<const char*> warned_;  // problems already logged (per-frame paths log once)
};

}  // namespace fh
