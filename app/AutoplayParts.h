#pragma once
// What the autoplay bot's parts (app/Autoplay*.cpp) share: its pacing, the menu's panel
// names and small text helpers. Internal to the bot.

#include <cstdio>
#include <string>

#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "game/armory/GunKeys.h"

namespace fh::autoplay {

// How long a person takes between two presses, and how long the bot waits for a
// screen before it gives up.
inline constexpr int press_pause_frames = 8;
inline constexpr int give_up_frames = 60 * 60;  // a minute of frames at 60 per second

inline const char* const category_panels[] = {"SniperPanel", "AssaultsPanel", "ShotGunPanel"};

inline std::string fixed1(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.1f", v);
    return buf;
}

// A gun's store key, as the armory writes it.
inline std::string gun_key(GunKeys::Family family, int gun) {
    std::string scratch;
    return std::string(GunKeys::key(family, gun, scratch));
}

// The zone a collider's tag stands for: 1 body, 2 head, 3 lung, 0 none.
inline int zone_of(const SceneObject& o) {
    const std::string& tag = o.tag();
    if (tag == "AttackBody" || tag == "AttackBodyBeast" || tag == "Body") return 1;
    if (tag == "AttackHead" || tag == "AttackHeadBeast" || tag == "Head") return 2;
    if (tag == "LungShot") return 3;
    return 0;
}

inline bool open(const Collider* c) { return c && c->active_and_enabled() && c->in_world(); }

}  // namespace fh::autoplay
