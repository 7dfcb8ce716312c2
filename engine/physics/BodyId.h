#pragma once
// Handle to a body in a PhysicsWorld. The generation tells a reused slot from the
// body that held it before, so a handle to a removed body stays invalid.

#include <compare>
#include <cstdint>

namespace fh {

struct BodyId {
    static constexpr std::uint32_t no_index = 0xFFFFFFFFu;

    std::uint32_t index = no_index;
    std::uint32_t generation = 0;

    constexpr bool valid() const { return index != no_index; }
    constexpr auto operator<=>(const BodyId&) const = default;
};

}  // namespace fh
