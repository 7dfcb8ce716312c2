#pragma once
// The autoplay bot: plays the game from the menu like a person, through the same
// scripts and input the console uses. It presses buttons by their bindings, turns the
// shooter's look towards a zone collider, checks the view ray meets that zone and fires
// the gun in hand. In the menu it picks the environment, buys, equips and upgrades guns
// of the category the stage asks for, and starts; in the hunt it closes the objective
// panel, hunts the stage's targets with the shot kinds the objective still needs and,
// after the result, presses Next after a win and Restart after a loss.
//
// In the animal flow it walks the animal picker, the gun shop and the stage grid to a
// stage that loads each animal hunt scene in turn, and goes back to the menu after the
// result. The grid's later stages open only by keys the game itself never writes, so the
// bot sets them in the store before the menu starts, and says so.
//
// It prints a transcript: per hunt the environment, stage, objective and gun, each kill
// with its zone and the counters after it, then the result with its cause and the cash.
// Every decision depends only on the scene, the store and the seeded random generator,
// so a fixed seed and a fixed frame time give the same transcript.
//
// Its parts: the frame loop, presses and replay lines (Autoplay.cpp), the menu
// (AutoplayMenu.cpp), the hunt (AutoplayHunt.cpp), the perfect shot's aim
// (AutoplayAim.cpp) and a person's aim (BotSkill.cpp).
//
//   fh::Autoplay bot(session, options, std::cout);
//   int code = bot.run();  // steps the session's world until the hunts are played

#include <cstdint>
#include <deque>
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "app/BotSkill.h"
#include "engine/core/Math.h"
#include "engine/core/Random.h"
#include "engine/core/TypeInfo.h"
#include "engine/core/Value.h"

namespace fh {

class AttackingAI;
class AttackingBeastAI;
class Collider;
class MouseLook;
class OtherAnimalAI;
class ReplayRecorder;
class Session;
class SurvivalAI;
class World;

enum class AutoplayFlow { environments, animals };

struct AutoplayOptions {
    AutoplayFlow flow = AutoplayFlow::environments;
    int hunts = 3;               // hunts to play; each ends with a won or lost result
    std::optional<int> env;      // "CurrentEnvIndex" to play (0 Mountain, 1 Forest, 2 Island); none: each in turn
    float frame_s = 1.0f / 60;   // fixed frame time
    bool shop = true;            // buy, equip and upgrade guns between hunts
    ReplayRecorder* recorder = nullptr;  // gets every input the bot gives, as console lines
    bool replaying = false;      // only watch and print: the input comes from a replay
    std::function<void()> on_start;  // once the store is set up, before the menu loads
    BotSkill skill;              // how it aims; the default is the perfect shot
    std::uint64_t seed = 1;      // of its aim errors
};

class Autoplay {
public:
    Autoplay(Session& session, AutoplayOptions options, std::ostream& transcript);
    ~Autoplay();
    Autoplay(const Autoplay&) = delete;
    Autoplay& operator=(const Autoplay&) = delete;

    // Loads "Menu" and plays until the hunts are done. 0 when every hunt came to a result;
    // 1 when the game could not be played (a scene would not load, nothing happened for
    // too long), with a line saying why.
    int run();

    // One decision, before a frame is stepped (run() calls it; benchmarks step by hand).
    void before_frame();
    bool done() const { return done_; }
    bool failed() const { return !failure_.empty(); }
    const std::string& failure() const { return failure_; }
    int hunts_played() const { return hunts_played_; }
    int hunts_won() const { return hunts_won_; }
    // The last transcript line: the hunts played and won, and the cash.
    void print_summary();

    // Replaying: the transcript follows the recorded console lines around it, as it
    // follows the bot's own presses and shots when the bot plays.
    void before_line(const std::string& line);
    void after_line(const std::string& line, bool ran);

    // The environment numbers as the menu stores them, and their names.
    static const char* env_name(int env);  // "Mountain", "Forest", "Island"
    static std::optional<int> env_by_name(const std::string& name);

private:
    enum class Where { loading, menu, hunt };
    enum class Kind { dino, beast, survival, bystander };
    struct Target {
        Kind kind = Kind::dino;
        ObjectRef object;
        AttackingAI* dino = nullptr;  // valid while object is
        AttackingBeastAI* beast = nullptr;
        SurvivalAI* survival = nullptr;
        OtherAnimalAI* bystander = nullptr;
        bool dead = false;
        bool gone = false;  // removed by the end of the hunt rather than killed
        int last_zone = 0;  // the zone the bot last hit on it (beasts, survival animals)
        std::vector<std::pair<Ref<Collider>, int>> zones;  // its hit zones: collider, 1 body / 2 head / 3 lung
    };
    struct Aim {
        Target* target = nullptr;
        Collider* zone = nullptr;
        int kind = 0;  // 1 body, 2 head, 3 lung
    };

    void menu_frame();
    void open_animal_stages();
    void plan_animal_route();
    void say_animal_press(const std::string& press);
    void hunt_frame();
    void shooting_frame();
    void begin_hunt();
    void watch_kills();
    void note_end();
    void finish_hunt(bool won);
    void print_result(bool won);
    void say_press(const std::string& press, int cash_before, int equipped_before);
    void record(const std::string& line);
    void sync_look();
    // A person's aim (app/BotSkill.cpp).
    void human_shooting_frame();
    bool turn_towards(float yaw, float pitch);
    bool sight_meets(const Collider& zone, Vec3 point) const;
    void plan_shopping();
    std::optional<Aim> choose_aim();
    static int kill_kinds(const Target& t);
    bool feasible(const int need[4], int budget, const Target* without) const;
    bool aim_at(const Aim& aim);
    bool view_meets(const Collider& zone) const;
    void walk_towards(const Target* t);
    void stop_walking();
    void print_kill(const Target& t, int zone);
    std::string counters() const;
    int kills_made() const;
    std::string gun_label(int gun) const;

    // Presses a button by path, as the console's click does; false (and a failure note
    // after many tries) when it is not there to press.
    bool click(const std::string& path);
    bool shown(const std::string& path) const;
    void fail(const std::string& why);
    void say(const std::string& line);
    World& world() const;

    Session& session_;
    AutoplayOptions options_;
    std::ostream& out_;

    Where where_ = Where::loading;
    // The object id of the scene's menu or hunt controller (0: none); an id, as a new
    // controller may take the place in memory of the one before.
    std::uint64_t scene_key_ = 0;
    long idle_frames_ = 0;  // frames without progress in the menu
    bool done_ = false;
    std::string failure_;
    int hunts_played_ = 0;
    int hunts_won_ = 0;
    int rotation_ = 0;  // next environment when none is given
    int wait_frames_ = 0;  // a pause between presses, as a person takes

    // Menu: the presses still to make, in order.
    struct Press {
        enum class Kind {
            button,           // must be there to press
            button_if_there,  // skipped when it is not there to press
            plan_shopping,    // the armory visit is planned here, once the mission is set
        };
        Kind kind = Kind::button;
        std::string path;  // of the button
    };
    std::deque<Press> presses_;
    bool planned_ = false;
    int env_ = 0;
    int shop_gun_ = -1;  // the gun the armory visit is about
    int route_ = 0;      // next route of the animal flow

    // Hunt.
    std::vector<Target> targets_;
    struct Candidate {
        Target* target;
        float rank;
        float distance;
    };
    std::vector<Candidate> order_;                  // kept: no allocation in a steady frame
    std::vector<std::pair<Collider*, int>> zones_;
    std::vector<Vec3> camps_;  // guarded volumes: dinosaurs near them come first
    Ref<MouseLook> look_;
    int hunt_number_ = 0;
    bool hunt_started_ = false;
    bool end_noted_ = false;
    bool result_printed_ = false;
    bool leaving_ = false;
    std::string cause_;
    double hunt_start_s_ = 0;
    int cash_before_ = 0;
    long blocked_frames_ = 0;  // frames with targets but no clear shot
    bool walking_ = false;
    float ad_seen_s_ = 0;

    // Recording and replaying.
    float recorded_yaw_ = 0, recorded_pitch_ = 0;
    bool look_recorded_ = false;
    int press_cash_ = 0, press_equipped_ = 0;  // the store before a replayed menu press
    Target* shot_target_ = nullptr;             // what a replayed shot's view ray meets
    int shot_kind_ = 0;

    // A person's aim.
    Random bot_random_;
    Vec3 aim_point_{};          // the point of the zone the last aim chose
    const Target* sighted_ = nullptr;
    double sighted_at_ = 0, still_since_ = 0, last_human_shot_ = -1e9;
    Vec3 last_position_{};
    float speed_ = 0;           // of the animal aimed at, smoothed
    bool error_drawn_ = false;
    float error_yaw_ = 0, error_pitch_ = 0;
    long hunt_frames_ = 0, hunt_frame_limit_ = 1L << 40;
};

}  // namespace fh
