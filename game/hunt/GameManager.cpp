/*
 * Runs one hunt from the objective panel to its win or loss, and keeps the HUD, panels, sound and
 * time scale in step with it. on_start takes the time and kill target from LevelOrganizer and
 * LevelManager; closing the objective panel shows GamePanel, and from then on on_frame counts
 * down, checks health and judges the kills. An ending is a timed sequence: BeginEnd lets the first
 * one through, and after a wait it shows the result panel, freezes time, sets ended_ and books the
 * cash. Buttons reach the methods as named ops, and HuntRunning decides whether the pause, resume
 * and infrared controls are accepted.
 */
#include "game/hunt/GameManager.h"

#include <charconv>
#include <climits>
#include <cmath>
#include <limits>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/media/AmbientLight.h"
#include "engine/media/AudioSource.h"
#include "engine/media/AudioSystem.h"
#include "engine/media/ColourCorrection.h"
#include "engine/services/AddressOpener.h"
#include "engine/store/PrefStore.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/ads/AdsManager.h"
#include "game/hunt/Environments.h"
#include "game/hunt/InfraredLook.h"
#include "game/hunt/LevelHandler.h"
#include "game/hunt/LevelManager.h"
#include "game/hunt/LevelOrganizer.h"
#include "shooter/PlayerVitals.h"
#include "shooter/WeaponSet.h"

namespace fh {

// These statics outlive the controller when a scene is replaced, so what one hunt leaves behind is
// still there when the next begins. on_start resets the ones it depends on, such as Timer and
// PlayerDeath.
Ref<GameManager> GameManager::instance;
bool GameManager::OneDeath = false;
bool GameManager::PlayerDeath = false;
int GameManager::WrongKilled = 0;
int GameManager::HeadShots = 0;
int GameManager::BodyShots = 0;
bool GameManager::LvlSellectionCheck = false;
float GameManager::Timer = 0;

namespace {

constexpr float end_wait_s = 3;        // from the end condition to its panel
constexpr float end_sound_volume = 0.7f;
constexpr int last_stage = 8;          // stage numbers never rise above it

// "a<sep>b" into a text, reusing its buffer: the HUD texts are written every frame.
void show_pair(Text* text, long long a, std::string_view sep, long long b) {
    if (!text) return;
    // A 64-bit number takes at most 20 characters with its sign, so two of them leave 24 for the
    // separator. The copy of sep is not bounded, so callers must keep it short.
    char buf[64];
    char* end = buf + sizeof buf;
    char* p = std::to_chars(buf, end, a).ptr;
    for (char c : sep) *p++ = c;
    p = std::to_chars(p, end, b).ptr;
    text->text.assign(buf, p);
}

void show_number(Text* text, long long n) {
    if (!text) return;
    // Large enough for the longest 64-bit number, 20 characters with the sign, so to_chars cannot
    // run out of room.
    char buf[24];
    char* p = std::to_chars(buf, buf + sizeof buf, n).ptr;
    text->text.assign(buf, p);
}

void show_active(SceneObject* o, bool on) {
    if (o) o->set_active(on);
}

// To the nearest whole number, an exact half to the even neighbour.
float round_half_even(float x) {
    // 59.6 has floor 59 and rest 0.6, so it becomes 60. At an exact half the parity of the floor
    // decides: 2.5 stays at 2, 3.5 goes to 4.
    float r = std::floor(x);
    const float rest = x - r;
    if (rest > 0.5f || (rest == 0.5f && std::fmod(r, 2.0f) != 0)) r += 1;
    return r;
}

}  // namespace

// Scene data and button bindings refer to members by these strings, so a changed string breaks the
// scenes that use it, even if the C++ name is kept.
const TypeInfo& GameManager::static_type() {
    return define_type<GameManager>("GameManager", [](auto& t) {
        t.template base<Script>();
        t.static_field("instance", &GameManager::instance);
        t.static_field("OneDeath", &GameManager::OneDeath);
        t.static_field("PlayerDeath", &GameManager::PlayerDeath);
        t.static_field("WrongKilled", &GameManager::WrongKilled);
        t.static_field("HeadShots", &GameManager::HeadShots);
        t.static_field("BodyShots", &GameManager::BodyShots);
        t.static_field("LvlSellectionCheck", &GameManager::LvlSellectionCheck);
        t.static_field("Timer", &GameManager::Timer);

        t.field("TotalAnimal", &GameManager::TotalAnimal);
        t.field("AnimalKilled", &GameManager::AnimalKilled);
        t.field("ShowTotalAnimalKill", &GameManager::ShowTotalAnimalKill);
        t.field("BodyShot", &GameManager::BodyShot);
        t.field("HeadShot", &GameManager::HeadShot);
        t.field("LungShot", &GameManager::LungShot);
        t.field("togel", &GameManager::togel);
        t.field("PDeath", &GameManager::PDeath);
        t.field("InfraredOn", &GameManager::InfraredOn);
        t.field("canvasgroup", &GameManager::canvasgroup);
        t.field("EndStarted", &GameManager::EndStarted);

        t.field("TotalCashWinPanel", &GameManager::TotalCashWinPanel);
        t.field("AnimalRemanText", &GameManager::AnimalRemanText);
        t.field("ShowTargetAchived", &GameManager::ShowTargetAchived);
        t.field("ShowTargetNotAchived", &GameManager::ShowTargetNotAchived);
        t.field("ShowTargetOnPause", &GameManager::ShowTargetOnPause);
        t.field("HeadShotTextLComplte", &GameManager::HeadShotTextLComplte);
        t.field("BodyShottextLComplete", &GameManager::BodyShottextLComplete);
        t.field("LungShottextLComplete", &GameManager::LungShottextLComplete);
        t.field("HeadShotTextLFailed", &GameManager::HeadShotTextLFailed);
        t.field("BodyShotTextLFailed", &GameManager::BodyShotTextLFailed);
        t.field("LungShotTextLFailed", &GameManager::LungShotTextLFailed);
        t.field("BSGamePlayText", &GameManager::BSGamePlayText);
        t.field("HSGamePlayText", &GameManager::HSGamePlayText);
        t.field("LSGamePlayText", &GameManager::LSGamePlayText);
        t.field("LevelObjectiveShow", &GameManager::LevelObjectiveShow);
        t.field("PauseObjectiveShow", &GameManager::PauseObjectiveShow);
        t.field("ScoreTextLComlete", &GameManager::ScoreTextLComlete);
        t.field("ScoreTextLFailed", &GameManager::ScoreTextLFailed);
        t.field("Timertext", &GameManager::Timertext);
        t.field("_FPSPlayer", &GameManager::_FPSPlayer);
        t.field("HealthSlider", &GameManager::HealthSlider);
        t.field("GamePanel", &GameManager::GamePanel);
        t.field("ObjectivePanel", &GameManager::ObjectivePanel);
        t.field("PausePanel", &GameManager::PausePanel);
        t.field("CompletePanel", &GameManager::CompletePanel);
        t.field("GameOverPanel", &GameManager::GameOverPanel);
        t.field("LoadingPanel", &GameManager::LoadingPanel);
        t.field("Lookpad", &GameManager::Lookpad);
        t.field("PlayerWeapons", &GameManager::PlayerWeapons);
        t.field("PlayerRagdol", &GameManager::PlayerRagdol);
        t.field("RagdolSpawnPoint", &GameManager::RagdolSpawnPoint);
        t.field("Audio", &GameManager::Audio);
        t.field("buttonsound", &GameManager::buttonsound);
        t.field("ButtonPress", &GameManager::ButtonPress);
        t.field("LevelCompleteSound", &GameManager::LevelCompleteSound);
        t.field("GameOverSound", &GameManager::GameOverSound);
        t.field("bodyshottext", &GameManager::bodyshottext);
        t.field("Headshottext", &GameManager::Headshottext);
        t.field("Lungshottext", &GameManager::Lungshottext);
        t.field("runbuttonoff", &GameManager::runbuttonoff);
        t.field("BodyShotCheckImage", &GameManager::BodyShotCheckImage);
        t.field("LungShotCheckImage", &GameManager::LungShotCheckImage);
        t.field("HeadShotCheckImage", &GameManager::HeadShotCheckImage);

        t.op("ObjectivePanelOff", &GameManager::ObjectivePanelOff);
        t.op("TimerF", &GameManager::TimerF);
        t.op("LevelCompleteAndFailed", &GameManager::LevelCompleteAndFailed);
        t.op("Health", &GameManager::Health);
        t.op("AddSccore", &GameManager::AddSccore);
        t.op("UnlockNextLevel", &GameManager::UnlockNextLevel);
        t.op("ScoreDisplay", &GameManager::ScoreDisplay);
        t.op("ShotsOnGamePlay", &GameManager::ShotsOnGamePlay);
        t.op("ShotsOnPanel", &GameManager::ShotsOnPanel);
        t.op("ShotsOnCompletePanel", &GameManager::ShotsOnCompletePanel);
        t.op("ShowObjectiveData", &GameManager::ShowObjectiveData);
        t.op("GamePanelSelect", &GameManager::GamePanelSelect);
        t.op("Resume", &GameManager::Resume);
        t.op("Restart", &GameManager::Restart);
        t.op("Menu", &GameManager::Menu);
        t.op("Next", &GameManager::Next);
        t.op("Rate", &GameManager::Rate);
        t.op("sound", &GameManager::sound);
        t.op("Admob", &GameManager::Admob);
        t.op("AdmobVideoNetwork", &GameManager::AdmobVideoNetwork);
        t.op("InfardButtonFnc", &GameManager::InfardButtonFnc);
        t.op("LevelLoad", &GameManager::LevelLoad);
        t.op("lookPadOn", &GameManager::lookPadOn);
        t.op("GameOverPanelFn", &GameManager::GameOverPanelFn);
        t.op("Complete", &GameManager::Complete);
        t.op("GameOver", &GameManager::GameOver);
        t.check(&GameManager::check_load);
    });
}

// ---- hooks ----

void GameManager::on_create() { instance = this; }

// Clears what the last hunt left in the statics, then reads the mission. The reading belongs here
// and not in on_create, because AnimalHunt fills in the mission during its own on_create.
void GameManager::on_start() {
    LvlSellectionCheck = false;
    InfraredOn = false;
    if (buttonsound) buttonsound->ignore_listener_volume = true;  // clicks stay audible on the game-over panel

    ShowObjectiveData();

    AnimalKilled = 0;
    ShowTotalAnimalKill = 0;
    togel = true;
    WrongKilled = 0;
    PlayerDeath = false;

    show_active(GamePanel.get(), false);  // nothing runs until the objective panel closes

    if (LevelOrganizer::instance) {
        Timer = LevelOrganizer::instance->ActiveLevelTimer;
    } else {
        // A hunt scene loaded without the menu has no mission time. Keeping the static would
        // start the hunt with whatever the last hunt left (0 in a fresh process: lost at once).
        Timer = std::numeric_limits<float>::infinity();
        log("GameManager: no LevelOrganizer; no countdown until GameManager::Timer is set");
    }
    TotalAnimal = LevelManager::AnimalsToKill;

    // The buttons are found by tag, not by an authored reference. Without them canvasgroup stays
    // null, which is why each later use tests it first.
    SceneObject* buttons = world().find_by_tag("gameplaybutton");
    canvasgroup = buttons ? buttons->get_component<CanvasGroup>() : nullptr;
    if (canvasgroup)
        canvasgroup->set_alpha(1);
    else
        log("GameManager: no canvas group on an object tagged gameplaybutton");
    ShowControls(false);  // not before the objective panel is closed

    // A target of 0 or less means the stage does not ask for that kind of shot, so its check image
    // is hidden. The three condition methods read the targets by the same rule.
    if (LevelHandler* stage = ActiveStage()) {
        if (BodyShotCheckImage) BodyShotCheckImage.object()->set_active(stage->BodyShotKill > 0);
        if (LungShotCheckImage) LungShotCheckImage.object()->set_active(stage->LungShotKill > 0);
        if (HeadShotCheckImage) HeadShotCheckImage.object()->set_active(stage->HeadShotKill > 0);
    }
}

void GameManager::on_frame() {
    if (WeaponSet* weapons = PlayerWeapons ? PlayerWeapons->get_component<WeaponSet>() : nullptr)
        if (weapons->first_weapon >= 1 && weapons->first_weapon <= 4)  // the sniper guns: no running
            show_active(runbuttonoff.get(), false);

    // GamePanel is hidden under the objective, pause and result panels, so this one test stops the
    // countdown and the judging there. Inside, the order matters: time is counted before it is
    // judged, and a death starts its ending ahead of a win reached in the same frame.
    if (GamePanel && GamePanel->active_in_hierarchy()) {
        TimerF();
        ScoreDisplay();
        if (HealthSlider) {
            // The bar as the last frame's Health() left it: death shows one frame late.
            // The player dies below 1 hit point, so a bar left at a fraction is a death too.
            if (HealthSlider->value() >= DeadBelowHitPoints) {
                Health();
            } else if (!PDeath) {
                // The game panel stays up during the end wait, so this branch would be reached
                // again each frame. PDeath limits it to one start; BeginEnd would turn the repeats
                // away, but they would still be created.
                StartGameOver();
                PDeath = true;
            }
        }
        LevelCompleteAndFailed();
    }

    ShotsOnGamePlay();
}

void GameManager::on_after_frame() {
    // An ended hunt stays frozen, whatever else (the player's pause or menu key) set the
    // time scale this frame; leaving through the loading panel lets time run again.
    if (ended_ && !(LoadingPanel && LoadingPanel->active_self())) clock().set_scale(0);
}

// False when there is no GamePanel at all, since nothing can then be said to cover the hunt.
bool GameManager::PanelOverHunt() const { return GamePanel && !GamePanel->active_in_hierarchy(); }

// ---- the hunt ----

void GameManager::ObjectivePanelOff() {
    if (!Accepts("ObjectivePanelOff", !objective_closed_ && !ended_)) return;
    // From here HuntRunning holds, so pause, resume and infrared are accepted. A second press of
    // the same button is ignored because this flag is already set.
    objective_closed_ = true;
    show_active(ObjectivePanel.get(), false);
    show_active(GamePanel.get(), true);
    ShowControls(true);
    if (Audio) Audio->play_once(ButtonPress);
}

void GameManager::TimerF() {
    Timer -= clock().delta();
    if (!Timertext) return;
    if (Timer >= 0) {
        // on_start sets infinity when there is no mission time. Subtracting a frame leaves it
        // infinite, so the hunt cannot be lost on time, and the text is left alone because there
        // are no minutes to write.
        if (!std::isfinite(Timer)) return;
        // A Timer of 125.4 gives 2 minutes and a remainder of 5.4, written as "2 : 5" without a
        // leading zero. The minutes are capped before the cast because converting a float beyond
        // the integer's range is undefined.
        const float minutes = std::floor(Timer / 60);
        const float seconds = round_half_even(std::fmod(Timer, 60.0f));  // 59.6 shows as 60
        show_pair(Timertext.get(), minutes < static_cast<float>(INT_MAX) ? static_cast<long long>(minutes) : INT_MAX,
                  " : ", static_cast<long long>(seconds));
    } else if (Timer < 0) {
        show_pair(Timertext.get(), 0, " : ", 0);
    }
}

void GameManager::LevelCompleteAndFailed() {
    // The negated test is deliberate in effect: a Timer that is not a number fails every
    // comparison, so "Timer < 0" would let such a hunt run on without end. Time is judged ahead of
    // the kills, so a kill target met after time ran out does not win.
    if (!(Timer >= 0)) {  // below 0, or not a number
        if (!PDeath) {
            StartGameOver();
            PDeath = true;
        }
        return;
    }
    if (AnimalKilled < TotalAnimal) return;
    if (!ActiveStage()) return;  // no stage to judge the shots by
    // Enough kills alone do not win. With 4 of 4 animals down but 1 of 2 required head shots, the
    // hunt is lost.
    if (BodyShotCondition() && HeadShotCondition() && LungShotCondition())
        StartComplete();
    else
        StartGameOver();
    // The HUD counts with ShowTotalAnimalKill, so this reset does not make the displayed kills
    // fall back to 0.
    AnimalKilled = 0;  // the kill test waits for the target to be reached anew
}

// The slider is the link to on_frame, which reads the player's death from its value and not from
// PlayerVitals. If the player or its vitals are missing, the bar keeps its last value.
void GameManager::Health() {
    if (!HealthSlider) return;
    SceneObject* player = _FPSPlayer.get();
    if (!player) return;
    if (const PlayerVitals* vitals = PlayerVitals::of(*player)) HealthSlider->set_value(vitals->hit_points());
}

// Reports at load time the case that Health passes over silently. An unset slider or player is not
// reported, as there is then no bar to drive or nothing to read.
void GameManager::check_load(LoadReport& report) const {
    if (SceneObject* player = _FPSPlayer.get(); HealthSlider && player && !PlayerVitals::of(*player))
        report.warn("_FPSPlayer", player->path() + " has no player script with hit points: the health bar stands still");
}

// Works on the stored balance directly, so a ScoreDisplay call right after it shows the new sum:
// 500 in store and 120 added show as 620. A negative value takes cash away.
void GameManager::AddSccore(int newValue) { prefs().set_int(keys::Cash, prefs().get_int(keys::Cash) + newValue); }

// Raises the stored progress of the current environment by one. With CurrentEnvIndex 1 the key is
// ForestEnvLevel, and a stored 3 becomes 4. From last_stage on, the value is kept and the menu is
// loaded instead.
void GameManager::UnlockNextLevel() {
    const int env_index = prefs().get_int(keys::CurrentEnvIndex);
    const Environment* env = environment_at(env_index);
    if (!env) {
        log("UnlockNextLevel: CurrentEnvIndex " + std::to_string(env_index) + " names no environment");
        return;
    }
    const char* key = env->progress_key;
    const int stage = prefs().get_int(key);
    if (stage >= last_stage) {
        if (stage > last_stage)
            log(std::string("UnlockNextLevel: ") + key + " " + std::to_string(stage) + " is above " +
                std::to_string(last_stage) + "; left as it is");
        start_sequence("LevelLoad", LevelLoad("Menu"));
        return;
    }
    prefs().set_int(key, stage + 1);
}

// ---- shot scoring and texts ----

bool GameManager::BodyShotCondition() {
    LevelHandler* stage = ActiveStage();
    // No stage or no target counts as met. With a target of 2, one body shot fails and two pass;
    // the head and lung tests work alike.
    return !stage || stage->BodyShotKill <= 0 || BodyShot >= stage->BodyShotKill;
}

bool GameManager::HeadShotCondition() {
    LevelHandler* stage = ActiveStage();
    return !stage || stage->HeadShotKill <= 0 || HeadShot >= stage->HeadShotKill;
}

bool GameManager::LungShotCondition() {
    LevelHandler* stage = ActiveStage();
    return !stage || stage->LungShotKill <= 0 || LungShot >= stage->LungShotKill;
}

// on_frame calls this while the game panel is up. The end sequences call it again after booking
// cash, because by then the panel is hidden and on_frame no longer refreshes the total.
void GameManager::ScoreDisplay() {
    show_number(TotalCashWinPanel.get(), prefs().get_int(keys::Cash));
    ShowKills(AnimalRemanText.get());
}

void GameManager::ShotsOnGamePlay() { ShowShots(HSGamePlayText.get(), BSGamePlayText.get(), LSGamePlayText.get()); }

void GameManager::ShotsOnPanel() {
    ShowShots(HeadShotTextLFailed.get(), BodyShotTextLFailed.get(), LungShotTextLFailed.get());
}

void GameManager::ShotsOnCompletePanel() {
    ShowShots(HeadShotTextLComplte.get(), BodyShottextLComplete.get(), LungShottextLComplete.get());
}

void GameManager::ShowObjectiveData() {
    if (!LevelObjectiveShow) return;
    if (!LevelOrganizer::instance) {
        log("GameManager: no LevelOrganizer; the objective text keeps its authored content");
        return;
    }
    LevelObjectiveShow->text = LevelOrganizer::instance->Active_LevelObjective;
}

// ---- panels and controls ----

void GameManager::GamePanelSelect(std::string Panel) {
    // Pausing and the running panel belong to a hunt that has begun and not ended.
    if ((Panel == "GamePanel" || Panel == "PausePanel") && !Accepts(Panel.c_str(), HuntRunning())) return;
    // The other two panels pass in any state: LoadingPanel in particular must work after the end,
    // when the player leaves through Restart, Menu or Next.
    AudioSystem* listener = Listener();
    if (Panel == "GamePanel") {
        clock().set_scale(1);
        if (Audio) Audio->play();
        if (listener) listener->set_paused(false);
        ShowPanels(true, false, false, false, false, true);
    } else if (Panel == "PausePanel") {
        if (buttonsound) buttonsound->play_once(ButtonPress);
        clock().set_scale(0);
        // The GamePanel branch does not undo this. Resume and Restart set the alpha back to 1
        // themselves.
        if (canvasgroup) canvasgroup->set_alpha(0);
        if (listener) listener->set_paused(true);
        ShowKills(ShowTargetOnPause.get());
        if (PauseObjectiveShow && LevelOrganizer::instance)
            PauseObjectiveShow->text = LevelOrganizer::instance->Active_LevelObjective;
        ShowPanels(false, true, false, false, false, false);
        ShowInterstitial(InterstitialAdnetwork::VideoNetworkVideoOrAdmobInterstitial);
    } else if (Panel == "CompletePanel") {
        // togel is the one-time latch for the end sound, set in on_start and shared with
        // GameOverPanelFn, so selecting this panel twice does not play the sound twice.
        if (togel) {
            if (Audio) Audio->play_once(LevelCompleteSound, end_sound_volume);
            togel = false;
        }
        clock().set_scale(1);
        if (listener) listener->set_paused(false);
        if (canvasgroup) canvasgroup->set_alpha(0);
        // The empty last argument leaves Lookpad as it is, where false would hide it.
        ShowPanels(false, false, true, false, false, std::nullopt);
        ShowKills(ShowTargetAchived.get());
    } else if (Panel == "LoadingPanel") {
        if (Audio) Audio->stop();
        // A paused or ended hunt has left the scale at 0. Once LoadingPanel is active,
        // on_after_frame stops forcing it back there.
        clock().set_scale(1);
        if (listener) listener->set_paused(false);
        ShowPanels(false, false, false, false, true, false);
    } else {
        log("GamePanelSelect: no panel \"" + Panel + "\"");
    }
}

void GameManager::Resume() {
    if (!Accepts("Resume", HuntRunning())) return;
    if (Audio) {
        Audio->play();
        Audio->play_once(ButtonPress);
    }
    // lookPadOn selects GamePanel, which restores the time scale, the listener and the panels. The
    // alpha is not part of that, so it is set here.
    start_sequence("lookPadOn", lookPadOn());
    if (canvasgroup) canvasgroup->set_alpha(1);
}

void GameManager::Restart() {
    // This comes first because it stops Audio; the click is played on the same source afterwards.
    // Menu and Next keep the same order.
    GamePanelSelect("LoadingPanel");
    if (canvasgroup) canvasgroup->set_alpha(1);
    if (Audio) Audio->play_once(ButtonPress);
    AdmobVideoNetwork();
    start_sequence("LevelLoad", LevelLoad(world().active_scene_name()));  // the same stage again
}

void GameManager::Menu() {
    GamePanelSelect("LoadingPanel");
    if (Audio) Audio->play_once(ButtonPress);
    ShowInterstitial(InterstitialAdnetwork::AdmobInterstitial);
    start_sequence("LevelLoad", LevelLoad("Menu"));
}

void GameManager::Next() {
    GamePanelSelect("LoadingPanel");
    if (Audio) Audio->play_once(ButtonPress);
    // Being static, the flag survives the load that removes this controller, and it stays set
    // until the next hunt's on_start clears it.
    LvlSellectionCheck = true;
    UnlockNextLevel();
    ShowInterstitial(InterstitialAdnetwork::VideoNetworkVideoOrAdmobInterstitial);
    start_sequence("LevelLoad", LevelLoad("Menu"));
}

void GameManager::Rate() {
    if (Audio) Audio->play_once(ButtonPress);
    if (auto* opener = world().find_system<AddressOpener>()) opener->open("");  // this control's address is empty
    // Stored whether or not an AddressOpener was found.
    prefs().set_int(keys::rateus, 1);
}

void GameManager::sound() {
    if (buttonsound) buttonsound->play_once(ButtonPress);
}

void GameManager::Admob() { ShowInterstitial(InterstitialAdnetwork::AdmobInterstitial); }

void GameManager::AdmobVideoNetwork() { ShowInterstitial(InterstitialAdnetwork::VideoNetworkVideoOrAdmobInterstitial); }

void GameManager::InfardButtonFnc() {
    if (!Accepts("InfardButtonFnc", HuntRunning())) return;
    const bool was_on = InfraredOn;
    InfraredOn = !InfraredOn;

    SceneObject* weapon = world().find_by_tag("weapon");
    ColourCorrection* effect = weapon ? weapon->get_component<ColourCorrection>() : nullptr;
    if (!effect) log("InfardButtonFnc: no colour correction on an object tagged weapon");
    // The effect on the weapon and the look of the animals are independent: without the effect the
    // animals below still switch, and without a stage the effect alone does.
    if (effect) effect->set_enabled(InfraredOn);

    LevelHandler* stage = ActiveStage();
    if (!stage) return;
    for (const ObjectRef& dino : stage->AnimalAttackingAI) {
        SceneObject* o = dino.get();
        if (!o) continue;
        // Switching off covers inactive animals too, so one that was hidden while infrared was on
        // does not come back with the look still applied. Switching on skips the inactive ones.
        if (was_on) {
            InfraredLook::switch_all(*o, false);
            // The ambient colour belongs to the whole scene, so setting it again for each animal
            // gives the same result.
            AmbientLight::set_scene_colour(world(), Color::white());
        } else if (o->active_in_hierarchy()) {
            InfraredLook::switch_all(*o, true);
            AmbientLight::set_scene_colour(world(), Color{0, 0, 0, 1});
        }
    }
}

// ---- timed sequences ----

Sequence GameManager::LevelLoad(std::string sceneName) {
    // The sequence owns its copy of sceneName, which is still needed after the wait for the
    // failure message. A reference parameter could dangle there, since callers pass temporaries.
    auto load = world().load_scene_async(sceneName);
    WaitUntil loaded = until(load);  // named: no temporary lives across the suspension
    co_await loaded;
    // A load that worked took this controller with the old scene; only a failure gets here.
    if (load->failed()) log("LevelLoad: scene " + sceneName + " could not be loaded");
}

Sequence GameManager::lookPadOn() {
    // The switch is done before the wait, and nothing follows the wait.
    GamePanelSelect("GamePanel");
    co_await wait_seconds(0.1);
}

Sequence GameManager::GameOverPanelFn() {
    // Claimed before the wait, not after it, so that no other ending can start during those
    // seconds.
    if (!BeginEnd("game-over")) co_return;
    Ref<GameManager> self(this);  // a kill trigger may run this sequence as its own
    show_pair(Timertext.get(), 0, " : ", 0);
    co_await wait_seconds(end_wait_s);
    // The scene may have been replaced during the wait, for example through the pause panel's
    // exits. The Ref then tests false, and going on would touch the members of a destroyed
    // controller.
    if (!self) co_return;

    if (togel) {
        if (Audio) Audio->play_once(GameOverSound, end_sound_volume);
        if (SceneObject* body = world().find_by_tag("AttackBody")) world().destroy(*body);
        togel = false;
    }
    if (canvasgroup) canvasgroup->set_alpha(0);
    OneDeath = false;
    ShotsOnPanel();
    ShowKills(ShowTargetNotAchived.get());
    if (Audio) Audio->play_once(ButtonPress);
    if (AudioSystem* listener = Listener()) {
        // The listener is running but silent: volume 0 mutes what follows it, while buttonsound,
        // set in on_start to ignore the listener volume, can still be heard.
        listener->set_paused(false);
        listener->set_master_volume(0);
    }
    clock().set_scale(0);
    ShowPanels(false, false, false, true, false, false);
    // From now on HuntRunning is false and on_after_frame holds the time scale at 0 until the
    // loading panel shows.
    ended_ = true;
    LevelHandler* stage = ActiveStage();
    // Booked once per hunt, since BeginEnd admits a single ending. Without a stage there is no
    // score to book, but the panel still appears.
    if (stage) AddSccore(stage->FailedScore);
    ScoreDisplay();
    if (stage) show_number(ScoreTextLFailed.get(), stage->FailedScore);
    // The starts in on_frame and LevelCompleteAndFailed set this themselves; a kill trigger that
    // runs the sequence directly relies on it being set here.
    PDeath = true;
}

Sequence GameManager::Complete() {
    if (!BeginEnd("complete")) co_return;
    Ref<GameManager> self(this);
    co_await wait_seconds(end_wait_s);
    if (!self) co_return;

    ShowKills(ShowTargetAchived.get());
    GamePanelSelect("CompletePanel");
    // Must follow GamePanelSelect, whose CompletePanel branch sets the scale to 1; the other way
    // round the hunt would run on behind the panel until on_after_frame stopped it.
    clock().set_scale(0);
    ended_ = true;
    LevelHandler* stage = ActiveStage();
    if (stage) AddSccore(stage->WinScore);
    ScoreDisplay();
    ShotsOnCompletePanel();
    if (stage) show_number(ScoreTextLComlete.get(), stage->WinScore);
}

// Plays out the player's death: controls and gun vanish and a ragdoll takes their place. It does
// not go through BeginEnd and raises no panel, so it can run beside GameOverPanelFn without using
// up the ending.
Sequence GameManager::GameOver() {
    Ref<GameManager> self(this);
    if (canvasgroup) canvasgroup->set_alpha(0);
    show_active(PlayerWeapons.get(), false);  // the gun in hand disappears
    if (PlayerRagdol && RagdolSpawnPoint) {
        const Transform& at = RagdolSpawnPoint->transform();
        world().instantiate(*PlayerRagdol, at.position(), at.rotation());
    } else if (PlayerRagdol) {
        log("GameOver: no RagdolSpawnPoint; no ragdoll");
    }
    co_await wait_seconds(end_wait_s);
    if (!self) co_return;

    // The game-over panel froze game time: this runs once the player has left it.
    clock().set_scale(0);
    // The bodies are collected first and destroyed afterwards, so the search by tag is finished
    // before any object goes away.
    std::vector<SceneObject*> bodies;
    world().find_all_by_tag("AttackBody", bodies);
    for (SceneObject* body : bodies) world().destroy(*body);
}

// ---- helpers ----

LevelHandler* GameManager::ActiveStage() {
    // Null when there is no manager or when its current stage has no handler, so callers must test
    // the result. The warning is given once because the shot conditions and the end sequences
    // would repeat it.
    LevelManager* manager = LevelManager::instance.get();
    LevelHandler* stage = manager ? manager->ActiveStageHandler() : nullptr;
    if (!stage)
        world().warn_once(*this, "no stage",
                          manager ? "GameManager: stage " + std::to_string(manager->CurrentStageLevel) +
                                        " has no stage handler; shot targets and cash are skipped"
                                  : std::string("GameManager: no LevelManager; shot targets and cash are skipped"));
    return stage;
}

// The first caller takes the ending and gets true; later ones get false. If time runs out during
// the 3 s wait after a win, the game-over sequence stops here, so one hunt cannot pay both scores.
bool GameManager::BeginEnd(const char* which) {
    if (!EndStarted) {
        EndStarted = true;
        return true;
    }
    world().warn_once(*this, "decided", std::string("GameManager: the hunt is already decided; no ") + which + " sequence");
    return false;
}

// Still true during the wait before a result panel, because ended_ is set after that wait; the
// player can pause in those seconds.
bool GameManager::HuntRunning() const { return objective_closed_ && !ended_; }

bool GameManager::Accepts(const char* control, bool ok) {
    if (ok) return true;
    // ended_ is tested first, since after an ended hunt objective_closed_ is normally set as well
    // and would give the wrong reason.
    log(std::string("GameManager: ") + control + " ignored: " +
        (ended_ ? "the hunt has ended" : objective_closed_ ? "the objective panel is closed" : "the objective panel is up"));
    return false;
}

// Switches the object itself, apart from its alpha. The buttons show when the object is active and
// the alpha is above 0, so bringing them back may take both.
void GameManager::ShowControls(bool on) {
    if (canvasgroup) show_active(canvasgroup.object(), on);
}

void GameManager::StartGameOver() { start_sequence("GameOverPanelFn", GameOverPanelFn()); }

void GameManager::StartComplete() { start_sequence("Complete", Complete()); }

// Each call states all five panels, so none is left over from the state before. The buttons follow
// the game panel.
void GameManager::ShowPanels(bool game, bool pause, bool complete, bool over, bool loading,
                             std::optional<bool> lookpad) {
    show_active(GamePanel.get(), game);
    show_active(PausePanel.get(), pause);
    show_active(CompletePanel.get(), complete);
    show_active(GameOverPanel.get(), over);
    show_active(LoadingPanel.get(), loading);
    if (lookpad) show_active(Lookpad.get(), *lookpad);
    ShowControls(game);
}

void GameManager::ShowKills(Text* text) { show_pair(text, ShowTotalAnimalKill, " / ", TotalAnimal); }

void GameManager::ShowShots(Text* head, Text* body, Text* lung) {
    // With no text to fill, missing targets do not matter and no warning is due. A partial set
    // works too, as show_pair skips a null text.
    if (!head && !body && !lung) return;
    // The targets come from the registered handler and not from ActiveStage, so these texts do not
    // depend on a LevelManager.
    LevelHandler* targets = LevelHandler::instance.get();
    if (!targets) {
        world().warn_once(*this, "no shot targets", "GameManager: no stage handler registered; the shot texts are not written");
        return;
    }
    show_pair(head, HeadShot, "/", targets->HeadShotKill);
    show_pair(body, BodyShot, "/", targets->BodyShotKill);
    show_pair(lung, LungShot, "/", targets->LungShotKill);
}

// Ads are optional: without an AdsManager the call returns and the caller carries on with its
// panel or scene load.
void GameManager::ShowInterstitial(InterstitialAdnetwork network) {
    if (!AdsManager::Instance) {
        world().warn_once(*this, "no ads", "GameManager: no AdsManager; interstitials are skipped");
        return;
    }
    AdsManager::Instance->ShowInterstitialAd(network);
}

// May return null, so callers test it; the panels and the time scale work without sound.
AudioSystem* GameManager::Listener() {
    AudioSystem* audio = world().find_system<AudioSystem>();
    if (!audio) world().warn_once(*this, "no listener", "GameManager: no audio system; the listener is left alone");
    return audio;
}

}  // namespace fh
