#pragma once
// The store keys of a gun: a family prefix followed by the gun index in decimal
// ("GunUpgradePrice7"). The keys of gun indices 0-11 are made once, so the menu's
// per-frame reads build no strings.

#include <string>
#include <string_view>

namespace fh {

class GunKeys {
public:
    enum class Family {
        LockedGun,
        GunUpgradePrice,
        UpgradeDamageValue,
        UpgradeRangeValue,
        UpgradeForceValue,
        UpgradeFirerateValue
    };
    static constexpr int family_count = 6;
    static constexpr int gun_count = 12;

    // The key of a gun; an index outside 0-11 is built into scratch.
    static std::string_view key(Family f, int gun, std::string& scratch);
    static const char* prefix(Family f);
};

}  // namespace fh
