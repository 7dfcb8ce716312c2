#pragma once
// The gun category a stage asks for. The numbers are stored with the scenes.

#include <string>
#include <vector>

namespace fh {

enum class RequireGun { Sniper = 0, Asualt = 1, Shotgun = 2 };

// The names scenes may author instead of the numbers.
inline std::vector<std::string> require_gun_names() { return {"Sniper", "Asualt", "Shotgun"}; }

}  // namespace fh
