/*
 * Builds a store key from a family prefix and the gun index in decimal. The first lookup of an
 * index from 0 to 11 fills a 6 by 12 table of strings, and later ones return views into it; other
 * indices use the caller's scratch string.
 */
#include "game/armory/GunKeys.h"

#include <array>

namespace fh {

namespace {
using Table = std::array<std::array<std::string, GunKeys::gun_count>, GunKeys::family_count>;

const Table& table() {
    static const Table t = [] {
        Table out;
        for (int f = 0; f < GunKeys::family_count; ++f)
            for (int g = 0; g < GunKeys::gun_count; ++g)
                out[f][g] = GunKeys::prefix(static_cast<GunKeys::Family>(f)) + std::to_string(g);
        return out;
    }();
    return t;
}
}  // namespace

const char* GunKeys::prefix(Family f) {
    switch (f) {
        case Family::LockedGun: return "LockedGun";
        case Family::GunUpgradePrice: return "GunUpgradePrice";
        case Family::UpgradeDamageValue: return "UpgradeDamageValue";
        case Family::UpgradeRangeValue: return "UpgradeRangeValue";
        case Family::UpgradeForceValue: return "UpgradeForceValue";
        case Family::UpgradeFirerateValue: return "UpgradeFirerateValue";
    }
    return "";
}

std::string_view GunKeys::key(Family f, int gun, std::string& scratch) {
    // This view stays valid while the program runs; the one below only until scratch is changed or
    // destroyed.
    if (gun >= 0 && gun < gun_count) return table()[static_cast<int>(f)][gun];
    scratch = prefix(f) + std::to_string(gun);
    return scratch;
}

}  // namespace fh
