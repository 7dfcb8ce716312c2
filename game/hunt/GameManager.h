#pragma once
// The hunt controller: runs one hunt in a hunt scene. Takes the countdown from the
// mission and the kill target from the active stage, waits for the objective panel to
// close, then every frame counts down, mirrors the player's health and decides the end;
// shows the panels, pays the stage's cash and leaves the hunt.
//
// The first end decides the hunt: once a complete or a game-over sequence has begun, a
// later end condition (the countdown running out, the player dying, a kill trigger, the
// kill target reached again) starts no other panel and pays nothing more.
//
// The player and the dinosaurs belong to subsystems that build on this one: they are
// reached by field and operation name, and a scene without them runs.

#include <optional>
#include <string>

#include "engine/core/Script.h"
#include "engine/media/AudioClip.h"

namespace fh {

enum class InterstitialAdnetwork;
class AudioSource;
class AudioSystem;
class CanvasGroup;
class Image;
class LevelHandler;
class Slider;
class Text;

class GameManager : public Script {
    FH_COMPONENT(GameManager)
public:
    // Shared across the hunt's scripts; they outlive the scene.
    static Ref<GameManager> instance;  // the current hunt's controller
    static bool OneDeath;              // a beast or survival animal died: every attacker hunts
    static bool PlayerDeath;           // attackers go back to patrol
    static int WrongKilled;
    static int HeadShots;              // head and lung hits, never reset
    static int BodyShots;              // body hits, never reset
    static bool LvlSellectionCheck;    // set by Next: the menu opens on its stage selection
    static float Timer;                // remaining hunt time, s
    // The player's own rule: below 1 hit point it is dead, though the bar shows a fraction.
    static constexpr float DeadBelowHitPoints = 1;

    // The hunt's state.
    int TotalAnimal = 0;          // kill target, from LevelManager::AnimalsToKill
    int AnimalKilled = 0;         // since the start or since the target was last reached
    int ShowTotalAnimalKill = 0;  // the kill count shown
    int BodyShot = 0;             // kills whose last shot was a body shot
    int HeadShot = 0;
    int LungShot = 0;
    bool togel = true;            // the first end sound has not played yet
    bool PDeath = false;          // a game-over sequence was started by death or countdown, or has ended
    bool InfraredOn = false;
    Ref<CanvasGroup> canvasgroup;  // the gameplay buttons' group, found by the tag "gameplaybutton"
    bool EndStarted = false;       // a complete or game-over sequence has begun: the hunt is decided

    // Texts, set with the scene.
    Ref<Text> TotalCashWinPanel;
    Ref<Text> AnimalRemanText;
    Ref<Text> ShowTargetAchived;
    Ref<Text> ShowTargetNotAchived;
    Ref<Text> ShowTargetOnPause;
    Ref<Text> HeadShotTextLComplte;
    Ref<Text> BodyShottextLComplete;
    Ref<Text> LungShottextLComplete;
    Ref<Text> HeadShotTextLFailed;
    Ref<Text> BodyShotTextLFailed;
    Ref<Text> LungShotTextLFailed;
    Ref<Text> BSGamePlayText;
    Ref<Text> HSGamePlayText;
    Ref<Text> LSGamePlayText;
    Ref<Text> LevelObjectiveShow;
    Ref<Text> PauseObjectiveShow;
    Ref<Text> ScoreTextLComlete;
    Ref<Text> ScoreTextLFailed;
    Ref<Text> Timertext;  // the countdown
    // The player (its hit points are read through PlayerVitals) and the on-screen health bar.
    ObjectRef _FPSPlayer;
    Ref<Slider> HealthSlider;
    // Panels.
    ObjectRef GamePanel;  // the running hunt's controls and texts
    ObjectRef ObjectivePanel;
    ObjectRef PausePanel;
    ObjectRef CompletePanel;
    ObjectRef GameOverPanel;
    ObjectRef LoadingPanel;
    ObjectRef Lookpad;  // the touch look area
    // The weapon list, the ragdoll and where it appears.
    ObjectRef PlayerWeapons;
    TemplateRef PlayerRagdol;
    ObjectRef RagdolSpawnPoint;
    // Audio.
    Ref<AudioSource> Audio;
    Ref<AudioSource> buttonsound;  // made to ignore the master volume at start
    AudioClip ButtonPress;
    AudioClip LevelCompleteSound;
    AudioClip GameOverSound;
    // Hit banners the wildlife shows.
    ObjectRef bodyshottext;
    ObjectRef Headshottext;
    ObjectRef Lungshottext;
    ObjectRef runbuttonoff;  // hidden while a sniper gun is in hand
    // Objective markers, shown when their shot kind is required.
    Ref<Image> BodyShotCheckImage;
    Ref<Image> LungShotCheckImage;
    Ref<Image> HeadShotCheckImage;

    void on_create() override;
    void on_start() override;  // the set-up
    void on_frame() override;  // the frame step
    void on_after_frame() override;

    // A panel (the objective, pause, the end, loading) is over the hunt's view: the game
    // panel is not shown.
    bool PanelOverHunt() const;

    // The hunt.
    void ObjectivePanelOff();
    void TimerF();
    void LevelCompleteAndFailed();
    void Health();
    void AddSccore(int newValue);
    void UnlockNextLevel();

    // Shot scoring and the hunt's texts.
    bool BodyShotCondition();
    bool HeadShotCondition();
    bool LungShotCondition();
    void ScoreDisplay();
    void ShotsOnGamePlay();
    void ShotsOnPanel();
    void ShotsOnCompletePanel();
    void ShowObjectiveData();

    // Panels and controls.
    void GamePanelSelect(std::string Panel);
    void Resume();
    void Restart();
    void Menu();
    void Next();
    void Rate();
    void sound();
    void Admob();
    void AdmobVideoNetwork();
    void InfardButtonFnc();

    // Timed sequences.
    Sequence LevelLoad(std::string sceneName);
    Sequence lookPadOn();
    Sequence GameOverPanelFn();
    Sequence Complete();
    Sequence GameOver();  // the death sequence, started by name when the death fade is black

private:
    // The active stage's handler, or null (said once in the log).
    LevelHandler* ActiveStage();
    // Claims the end of the hunt for a complete or game-over sequence; false when taken.
    bool BeginEnd(const char* which);
    void ShowPanels(bool game, bool pause, bool complete, bool over, bool loading, std::optional<bool> lookpad);
    void ShowKills(Text* text);
    void ShowShots(Text* head, Text* body, Text* lung);
    void ShowInterstitial(InterstitialAdnetwork network);
    AudioSystem* Listener();
    void StartGameOver();
    void StartComplete();
    // The objective panel has been closed and no end panel shown.
    bool HuntRunning() const;
    // Returns ok; when not, says in the log why the control is ignored.
    bool Accepts(const char* control, bool ok);
    // The gameplay controls are live only while GamePanel is.
    void ShowControls(bool on);

    void check_load(LoadReport& report) const;

    bool objective_closed_ = false;  // ObjectivePanelOff has started the hunt
    bool ended_ = false;             // the complete or game-over panel has been shown
};

}  // namespace fh
