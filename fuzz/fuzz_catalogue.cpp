// Gun catalogue text: accepted or refused whole, and every value of an accepted one reads.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "game/armory/GunCatalogue.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using fh::GunCatalogue;
    GunCatalogue catalogue;
    catalogue.parse(GunCatalogue::split_lines(std::string_view(reinterpret_cast<const char*>(data), size)));
    for (auto table : {GunCatalogue::Table::damage, GunCatalogue::Table::force, GunCatalogue::Table::range})
        for (int gun = -1; gun <= GunCatalogue::gun_count; ++gun)
            for (int level = -1; level <= catalogue.levels(gun, table); ++level) {
                int v = 0;
                if (catalogue.value(gun, table, level, v) && table == GunCatalogue::Table::range && v < 0)
                    __builtin_trap();  // a range is never negative
            }
    return 0;
}
