/*
 * Reads a ray from seven numbers and an optional layer mask, casts it through the physics system
 * and prints the closest hit or "none". Arguments are checked before the cast, and a miss still
 * counts as success. The command keeps a pointer to the physics system, so that system must
 * outlive it.
 */
#include "app/commands/PhysicsCommands.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>

#include "app/Console.h"
#include "engine/physics/PhysicsSystem.h"

namespace fh {

namespace {

// Decimal or 0x hex, 0 to 2^32 - 1.
bool parse_mask(const std::string& text, std::uint32_t& mask) {
    // strtoull takes a minus sign and wraps the value round, so signs are refused before it runs.
    if (text.empty() || text[0] == '-' || text[0] == '+') return false;
    // strtoull sets errno on overflow but never clears it; a stale value would refuse a good
    // number.
    errno = 0;
    char* end = nullptr;
    unsigned long long v = std::strtoull(text.c_str(), &end, 0);
    // The end check refuses trailing text, as in "12x"; 4294967296 is one past the top and refused
    // too.
    if (errno != 0 || end != text.c_str() + text.size() || v > 0xFFFFFFFFull) return false;
    mask = static_cast<std::uint32_t>(v);
    return true;
}

// To a tenth of a millimetre: the ray's float noise is not part of the answer.
float tidy(float v) {
    float r = std::round(v * 1e4f) / 1e4f;
    // Turns minus zero into plain zero: -0.00003 rounds to -0 and would otherwise print with a
    // sign.
    return r == 0 ? 0.0f : r;
}

}  // namespace

void add_physics_commands(Console& console, PhysicsSystem& physics) {
    PhysicsSystem* p = &physics;
    console.add_command(
        "raycast", "raycast FROM_X FROM_Y FROM_Z DIR_X DIR_Y DIR_Z LENGTH [MASK]",
        [p](Console& c, const Console::Args& a, std::string_view) {
            if (a.size() != 7 && a.size() != 8)
                return c.error("usage: raycast FROM_X FROM_Y FROM_Z DIR_X DIR_Y DIR_Z LENGTH [MASK]");
            float n[7];
            for (int i = 0; i < 7; ++i) {
                Value v;
                if (!c.parse_value(a[i], ValueKind::real, ValueKind::none, v)) return false;
                n[i] = v.as_float();
            }
            std::uint32_t mask = all_layers;
            if (a.size() == 8 && !parse_mask(a[7], mask))
                return c.error("raycast: the mask is a number from 0 to 4294967295 (or 0x hex), not " + a[7]);
            const Vec3 from{n[0], n[1], n[2]}, dir{n[3], n[4], n[5]};
            if (dir.length_squared() < 1e-12f) return c.error("raycast: the direction must not be zero");
            // Written as a negated test so that a NaN length is refused as well.
            if (!(n[6] > 0)) return c.error("raycast: the length must be above 0");
            auto hit = p->raycast(from, dir, n[6], mask);
            if (!hit) {
                c.print("raycast = none");
                return true;
            }
            const Vec3 at{tidy(hit->point.x), tidy(hit->point.y), tidy(hit->point.z)};
            c.print("raycast = " + hit->object->path() + " at " + format_value(at) + " distance " +
                    format_float(tidy(hit->distance)));
            return true;
        });
}

}  // namespace fh
