#pragma once
// The first-person player's own rules on top of the shooter framework: the menu and
// pause keys, health, hunger and thirst and how damage is felt, the zoom state with
// the scope object, bullet time, the crosshair and hitmarker, and the use ray that
// picks items up and gives orders to friendly characters. One per hunt scene, on the
// player object next to the framework's PlayerInput, Movement and Sights.
//
// Frame work, in this order: menu key, pause key, bullet time, zoom delay, health
// regeneration, hunger then thirst, zoom state machine, crosshair, use control edges,
// use interaction, pickUpBtnState. After the frame the crosshair follows the aim point.
//
//   {"type": "FPSPlayer", "levelLoadFadeObj": "LevelFade", "painFadeObj": "PainFade",
//    "healthGuiObj": "HealthDisplay", "CrosshairGuiObj": "Crosshair", "hitmarkerGuiObj": "Hitmarker",
//    "crosshairSize": 0.05, "rayMask": 1025, "scope": "/Hud/Scope"}

#include <string>
#include <vector>

#include "engine/core/Script.h"
#include "engine/media/AudioClip.h"
#include "engine/ui/ScreenTexture.h"
#include "shooter/PlayerVitals.h"

namespace fh {

class AudioSource;
class CameraRig;
class Character;
class CharacterRegistry;
class Collider;
class InGameMenu;
class MouseLook;
class Movement;
class PlayerInput;
class ScreenText;
class Sights;
class VitalText;
class Weapon;
class WeaponPivot;
class WeaponSet;

class FPSPlayer : public Script, public PlayerVitals {
    FH_COMPONENT(FPSPlayer)
public:
    // What a ray met: the point and the collider (empty after a miss or once it is gone).
    struct RayHitRecord {
        Vec3 point;
        Ref<Collider> collider;
    };

    static Ref<FPSPlayer> instance;  // the player of the running scene

    // Set-up (designer).
    bool removeTemplateRoot = true;  // the player arrives wrapped in a root that is dissolved at start
    TemplateRef levelLoadFadeObj;    // full-screen fade at start, on death and on restart
    TemplateRef painFadeObj;         // full-screen pain overlay
    TemplateRef healthGuiObj;        // health display
    TemplateRef hungerGuiObj;        // hunger display
    TemplateRef thirstGuiObj;        // thirst display
    TemplateRef helpGuiObj;          // help display
    bool showHelpText = true;        // make the help display at start

    // Rays shared by the crosshair and the use interaction.
    int rayMask = -1;  // designer; layer bits the aim and use rays can hit
    RayHitRecord hit;  // last use ray or aim-point ray

    // Found at scene start.
    ObjectRef mainCamTransform;           // the main camera's object
    ObjectRef weaponObj;                  // the weapon root (the camera rig's)
    ObjectRef NPCMgrObj;                  // the object named "NPC Manager"
    std::vector<Ref<AudioSource>> aSources;  // every audio source on the player object
    Ref<AudioSource> otherfx;             // the first: pain, death, bullet-time sounds
    Ref<AudioSource> hitmarkfx;           // the second: the hitmarker sound

    // Menu and pause.
    bool menuDisplayed = false;  // the in-game menu is shown
    float menuTime = 0;          // time scale saved when the menu opened
    bool paused = false;         // the pause key froze time
    float pauseTime = 0;         // time scale saved at pause
    bool restarting = false;     // set by RestartMap; stops the bullet-time scale work

    // Vitals.
    float hitPoints = 200;
    float maximumHitPoints = 200;  // healing never goes above
    bool showHealth = true;
    bool showHpUnderZero = true;   // false: a hit taken while below 1 sets health to 0
    bool invulnerable = false;     // damage is felt but not subtracted
    bool regenerateHealth = false;
    float maxRegenHealth = 100;    // regeneration runs only below this
    float healthRegenDelay = 7;    // s after the last damage
    float healthRegenRate = 25;    // health a second
    float timeLastDamaged = 0;     // game time of the last damage, starvation or dehydration tick
    bool usePlayerHunger = false;
    float maxHungerPoints = 100;   // full hunger: the player starves
    float hungerInterval = 7;      // s between hunger increments
    float hungerPoints = 0;        // 0 = fed
    float lastHungerTime = 0;      // game time
    float starveInterval = 3;      // s between starvation ticks
    float starveDmgAmt = -5;       // health change of one tick
    float lastStarveTime = 0;      // game time
    bool usePlayerThirst = false;
    float maxThirstPoints = 100;
    float thirstInterval = 7;      // s
    float thirstPoints = 0;
    float lastThirstTime = 0;      // game time
    float thirstDmgInterval = 3;   // s
    float thirstDmgAmt = -5;
    float lastThirstDmgTime = 0;   // game time
    float gotHitTimer = -1;        // earliest game time for the next pain sound
    Color PainColor = {0.221f, 0, 0, 0.44f};  // tint of the pain overlay
    Color painFadeColor;           // tint last used for a damage flash
    std::string painTexture;       // designer; picture of the pain overlay
    float painScreenKickAmt = 0.016f;  // divisor factor of the camera kick
    bool blockState = false;       // the last hit was blocked
    float blockAngle = 0;          // cosine between forward and the attacker, last block test
    ObjectRef blockParticles;      // designer, optional; burst shown at a block
    float blockParticlesPos = 0;   // designer; m of that burst in front of the camera
    AudioClip painLittle, painBig, painDrown, die, dieDrown;  // designer

    // Displays (made at scene start).
    ObjectRef healthGuiObjInstance, helpGuiObjInstance, hungerGuiObjInstance, thirstGuiObjInstance;
    Ref<VitalText> HealthText;
    std::vector<Ref<VitalText>> HealthText2;
    Ref<ScreenText> healthGuiText;
    Ref<VitalText> HungerText;
    std::vector<Ref<VitalText>> HungerText2;
    Ref<ScreenText> HungerGUIText;
    Ref<VitalText> ThirstText;
    std::vector<Ref<VitalText>> ThirstText2;
    Ref<ScreenText> ThirstGUIText;

    // Zoom.
    bool zoomed = false;
    float zoomDelay = 0.4f;     // s that separate a tap from a hold; set every frame from the zoom mode
    float zoomStart = -2;       // game time of the last zoom press
    bool zoomStartState = false;  // that press is handled
    float zoomEnd = 0;          // game time of the last zoom release
    bool zoomEndState = false;  // that release is handled
    bool zoomBtnState = true;   // zoom off and zoomStopTime recorded
    float zoomStopTime = 0;     // game time the zoom last ended
    ObjectRef scope;            // designer; shown while not zoomed, hidden while zoomed

    // Bullet time.
    bool allowBulletTime = true;
    bool bulletTimeActive = false;
    float bulletTimeSpeed = 0.35f;  // time scale in bullet time
    float sloMoMoveSpeed = 2;       // speed multiplier in bullet time (at least 1)
    float initialFixedTime = 0.02f;  // s, the fixed physics step at scene start
    bool bullettimefxstate = false;  // the enter sound played and the exit sound is due
    AudioClip enterBulletTimeFx, exitBulletTimeFx;  // designer

    // Crosshair.
    TemplateRef CrosshairGuiObj, hitmarkerGuiObj;  // designer; each carries a ScreenTexture
    ObjectRef CrosshairGuiObjInstance;
    Ref<ScreenTexture> CrosshairGuiTexture;
    ObjectRef hitmarkerGuiObjInstance;
    Ref<ScreenTexture> hitmarkerGuiTexture;
    float crosshairSize = 0.05f;  // designer; width and height as a fraction of the screen width
    PixelRect crossRect;          // pixel inset shared by both elements
    float oldWidth = 0;           // screen width when crossRect was last computed, pixels
    bool crosshairEnabled = true;
    bool crosshairVisibleState = true;  // the crosshair element is enabled
    bool crosshairTextureState = false;  // the crosshair shows the pickup picture
    std::string aimingReticle, hitmarkerReticle;  // designer; picture names
    std::string pickupTex;        // pickup picture chosen by the use interaction
    Color pickupReticleColor = Color::white();
    Color reticleColor = Color::white();
    Color hitmarkerColor = Color::white();
    float hitTime = -10;          // game time of the last reported hit
    bool hitMarkerState = false;  // the hitmarker for this hit has been shown
    AudioClip hitMarker;          // designer
    bool raycastCrosshair = false;  // designer; the crosshair follows the aim point
    bool dzAiming = false;        // deadzone aiming keeps the crosshair while zoomed
    Vec3 camCrosshairPos;         // aim point, screen pixels
    Vec3 crosshairPos;            // crosshair target, viewport units

    // Use interaction.
    std::string pickupReticle, swapReticle, noPickupReticle;  // designer
    bool useSwapReticle = true;
    float reachDistance = 2.1f;   // m
    RayHitRecord hit2;            // last far order ray
    bool useState = false;        // the use control is held
    float usePressTime = 0;       // game time of the last press
    float useReleaseTime = -8;    // game time of the last release
    Ref<Collider> objToPickup;    // what hit held when the use control went down
    bool pickUpBtnState = true;   // the use control was up in the previous frame
    bool canBackstab = false;
    Ref<Character> AIComponent;   // the character last met by the use ray
    float moveCommandedTime = 0;  // game time of the last far move order

    void on_start() override;
    void on_frame() override;
    void on_after_frame() override;

    // Operations.
    void ApplyDamage(float damage, SceneObject* attacker, bool isMeleeAttack);
    void HealPlayer(float healAmt, bool isHungryThirsty);
    void UpdateHunger(float hungerAmt);
    void UpdateThirst(float thirstAmt);
    void Die();
    void RestartMap();
    void UpdateHitTime();
    void UpdateHitmarker();
    void UpdateReticle(bool reticleType);

    // The one-argument forms the scenes, the console and named calls reach.
    void ApplyDamageAmount(float damage) { ApplyDamage(damage, nullptr, false); }
    void HealAmount(float healAmt) { HealPlayer(healAmt, false); }

    // PlayerVitals, for the framework's pickups and the hunt's health bar.
    void heal_player(float amount, bool hungry_thirsty) override { HealPlayer(amount, hungry_thirsty); }
    void update_hunger(float amount) override { UpdateHunger(amount); }
    void update_thirst(float amount) override { UpdateThirst(amount); }
    float hit_points() const override { return hitPoints; }

    // Timed sequences, started on the player.
    Sequence ScopeOn();
    Sequence ScopeOff();
    Sequence ActivateBulletTime(float duration);

    // The display colours: health red at 25 and below, yellow at 40 and below; hunger
    // and thirst normal to 65, yellow to 85, red above.
    static Color health_colour(float points, Color normal);
    static Color need_colour(float points, Color normal);

private:
    // Scene start.
    void find_references();
    ObjectRef make_display(const TemplateRef& tpl, const char* what);
    void fill_display(SceneObject* display, float points, Ref<VitalText>& text, std::vector<Ref<VitalText>>& texts,
                      Ref<ScreenText>& gui_text, const char* what);
    void make_crosshair();
    // Frame steps.
    void menu_key();
    void pause_key();
    void bullet_time();
    void zoom_delay();
    void regenerate();
    void hunger();
    void thirst();
    void zoom_state();
    void crosshair();
    void use_edges();
    void use_interaction();
    void crosshair_position();
    void crosshair_under_panels();
    // Pieces.
    void update_health_display();
    void update_need_display(float points, std::vector<Ref<VitalText>>& texts, Ref<VitalText>& text,
                             Ref<ScreenText>& gui_text);
    void pain_flash(Color tint);
    void play_pain(const AudioClip& clip);
    void camera_kick(float damage);
    void start_fade_out();
    bool use_blocked() const;
    bool cast(Vec3 from, Vec3 dir, float length, RayHitRecord& into) const;
    bool cast_use_ray();
    Character* character_of(SceneObject& o) const;
    std::string pickup_picture(SceneObject& aimed) const;
    Weapon* weapon() const;
    bool first_person() const;
    float now() const;

    Ref<Sights> sights_;
    Ref<PlayerInput> input_;
    Ref<Movement> movement_;
    Ref<MouseLook> mouse_look_;
    Ref<InGameMenu> menu_;
    Ref<CameraRig> rig_;
    Ref<WeaponSet> weapon_set_;
    Ref<WeaponPivot> pivot_;
    Ref<CharacterRegistry> registry_;
    bool started_ = false;
};

}  // namespace fh
