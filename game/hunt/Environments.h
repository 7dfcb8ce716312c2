#pragma once
// The three hunting environments, in "CurrentEnvIndex" order, and the store keys that
// the menu, the armory, the hunt and the bot share. One table, so a renamed scene or key
// changes in one place.

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace fh {

namespace keys {
inline constexpr const char* Cash = "Cash";
inline constexpr const char* CurrentEnvIndex = "CurrentEnvIndex";  // 0 Mountain, 1 Forest, 2 Island
inline constexpr const char* EquipIndex = "EquipIndex";            // the equipped gun, 0-11
inline constexpr const char* CurrentGunIndex = "CurrentGunIndex";  // the gun on display in the armory
inline constexpr const char* Animal = "Animal";                    // the animal flow's chosen animal
inline constexpr const char* GUN = "GUN";                          // the chosen gun's name (a number from the animal flow)
inline constexpr const char* G = "G";                              // the gun shop's gun on show
inline constexpr const char* rateus = "rateus";                    // 1 once a hunt has been won
inline constexpr const char* LastEnviernment = "LastEnviernment";  // 0 Mountain, 1 Island, 2 Forest
}  // namespace keys

struct Environment {
    const char* name;          // as the menu and the bot name it
    const char* scene;         // its hunt scene
    const char* progress_key;  // the stage reached, 1 to the last stage
    const char* records;       // LevelOrganizer's array of its stage records
};

inline constexpr std::array<Environment, 3> environments = {{
    {"Mountain", "Mountain", "MountainEnvLevel", "MountainlevelData"},
    {"Forest", "Jungle", "ForestEnvLevel", "ForestlevelData"},
    {"Island", "Island", "IslandEnvLevel", "IslandlevelData"},
}};

// The environment at a "CurrentEnvIndex", or null outside 0-2.
inline const Environment* environment_at(int index) {
    return index >= 0 && index < static_cast<int>(environments.size()) ? &environments[index] : nullptr;
}

// The environment whose hunt scene this is, or null.
inline const Environment* environment_of_scene(std::string_view scene) {
    for (const Environment& e : environments)
        if (scene == e.scene) return &e;
    return nullptr;
}

// Their names, as a command line or the bot takes them.
inline std::vector<std::string> environment_names() {
    std::vector<std::string> names;
    for (const Environment& e : environments) names.emplace_back(e.name);
    return names;
}

}  // namespace fh
