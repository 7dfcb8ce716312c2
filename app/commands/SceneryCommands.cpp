/*
 * Adds three commands that look up an object by path, read one of its parts and print a line,
 * changing nothing. A path that finds no object, or an object without the needed component, makes
 * the command fail. The commands hold no state, so each call reads the values of that moment.
 */
#include "app/commands/SceneryCommands.h"

#include "app/Console.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Value.h"
#include "engine/media/ClipPlayer.h"
#include "engine/media/Renderer.h"

namespace fh {

void add_scenery_commands(Console& console) {
    console.add_command("where", "where PATH", [](Console& c, const Console::Args& a, std::string_view) {
        if (a.size() != 1) return c.error("where takes a path");
        SceneObject* o = c.object_at(a[0]);
        if (!o) return false;
        // The line repeats the path as typed, not the object's own path.
        c.print(a[0] + " at " + format_value(o->transform().position()) + " angles " +
                format_value(o->transform().euler_angles()));
        return true;
    });
    console.add_command("clip", "clip PATH", [](Console& c, const Console::Args& a, std::string_view) {
        if (a.size() != 1) return c.error("clip takes a path");
        SceneObject* o = c.object_at(a[0]);
        if (!o) return false;
        const ClipPlayer* p = o->get_component<ClipPlayer>();
        if (!p) return c.error(a[0] + " has no clip player");
        // A player that is idle is an answer, not an error, so the command still succeeds;
        // current() and time_s() are read just while a clip plays.
        if (!p->is_playing())
            c.print(a[0] + " clip = none");
        else
            c.print(a[0] + " clip = " + format_value(p->current()) + " at " + format_float(p->time_s()));
        return true;
    });
    console.add_command("texture", "texture PATH", [](Console& c, const Console::Args& a, std::string_view) {
        if (a.size() != 1) return c.error("texture takes a path");
        SceneObject* o = c.object_at(a[0]);
        if (!o) return false;
        const Renderer* r = o->get_component<Renderer>();
        if (!r) return c.error(a[0] + " has no renderer");
        c.print(a[0] + " texture offset = " + format_value(r->texture_offset("_MainTex")));
        return true;
    });
}

}  // namespace fh
