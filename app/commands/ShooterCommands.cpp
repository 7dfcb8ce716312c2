/*
 * Lets the console turn the player's look and fire the weapon in hand. Both "look" and "aim" find
 * the look component through one helper and set its yaw and pitch; "aim" works the angles out from
 * the main camera's place and the target's. "fire" uses the weapon's own firing attempt, so a
 * refused shot fails with the weapon's reason.
 */
#include "app/commands/ShooterCommands.h"

#include <cmath>

#include "app/Console.h"
#include "engine/media/Camera.h"
#include "engine/physics/Collider.h"
#include "shooter/MouseLook.h"
#include "shooter/Weapon.h"

namespace fh {

namespace {

MouseLook* player_look(Console& c, const char* command) {
    auto* look = c.world().find_component<MouseLook>();
    // The error is reported here, so a caller that gets null just returns false.
    if (!look) c.error(std::string(command) + ": no active look component in the scene");
    return look;
}

Vec3 aim_point(SceneObject& o) {
    if (auto* col = o.get_component<Collider>()) {
        Vec3 middle, half;
        col->local_bounds(middle, half);
        // The bounds are in the collider's local space, so the middle goes through the transform
        // to become a world point.
        return o.transform().transform_point(middle);
    }
    return o.transform().position();
}

}  // namespace

void add_shooter_commands(Console& console) {
    console.add_command("look", "look YAW PITCH", [](Console& c, const Console::Args& a, std::string_view) {
        if (a.size() != 2) return c.error("usage: look YAW PITCH");
        Value yaw, pitch;
        if (!c.parse_value(a[0], ValueKind::real, ValueKind::none, yaw) ||
            !c.parse_value(a[1], ValueKind::real, ValueKind::none, pitch))
            return false;
        // Both numbers are parsed before the look is touched, so a bad pitch leaves the yaw as it
        // was.
        MouseLook* look = player_look(c, "look");
        if (!look) return false;
        look->set_look(yaw.as_float(), pitch.as_float());
        c.print("look: yaw " + format_float(look->yaw()) + ", pitch " + format_float(look->pitch()));
        return true;
    });

    console.add_command("aim", "aim PATH", [](Console& c, const Console::Args& a, std::string_view) {
        if (a.size() != 1) return c.error("usage: aim PATH");
        SceneObject* target = c.object_at(a[0]);
        if (!target) return false;
        MouseLook* look = player_look(c, "aim");
        if (!look) return false;
        Camera* cam = Camera::main(c.world());
        if (!cam) return c.error("aim: no main camera");
        const Vec3 point = aim_point(*target);
        // The camera may sit off the turning point: settle in a few rounds.
        for (int round = 0; round < 3; ++round) {
            cam->transform().set_local_rotation(Quat::identity());  // no kick left over
            // Measured afresh each round, because the set_look of the round before may have moved
            // the camera.
            const Vec3 d = point - cam->transform().position();
            const float flat = std::sqrt(d.x * d.x + d.z * d.z);
            // Fails just when both the flat and the vertical distance are tiny; a target straight
            // above or below still gives a pitch.
            if (flat < 1e-5f && std::fabs(d.y) < 1e-5f) return c.error("aim: the camera is at " + a[0]);
            // Yaw is 0 along +z and 90 along +x. Pitch is negated because positive looks down: for
            // d = (0, -1, 1), flat is 1, atan2 gives -45 and the pitch becomes 45.
            look->set_look(std::atan2(d.x, d.z) * rad_to_deg, -std::atan2(d.y, flat) * rad_to_deg);
        }
        c.print("aim: " + target->path() + ": yaw " + format_float(look->yaw()) + ", pitch " +
                format_float(look->pitch()));
        return true;
    });

    console.add_command("fire", "fire", [](Console& c, const Console::Args& a, std::string_view) {
        if (!a.empty()) return c.error("usage: fire");
        Weapon* w = Weapon::in_hand.get();
        if (!w) return c.error("fire: no weapon in hand");
        const Weapon::FireResult r = w->try_fire();
        if (r != Weapon::FireResult::fired) return c.error(std::string("fire: no shot: ") + Weapon::fire_result_name(r));
        std::string line = "fire: " + w->object().name() + ": ";
        // The order matters: the last hit is read just for a weapon that is neither melee nor a
        // projectile one, as the other two report no hit here.
        if (w->is_melee())
            line += "swinging";
        else if (w->projectile)
            line += "arrow away";
        else if (const auto& hit = w->last_hit(); hit && hit->object)
            line += "hit " + hit->object->path() + " at " + format_float(hit->distance) + " m";
        else
            line += "missed";
        c.print(line);
        return true;
    });
}

}  // namespace fh
