/*
 * Collects the characters on active objects by walking the world's object list on each call, so no
 * list has to be kept up to date.
 */
#include "shooter/CharacterRegistry.h"

#include "engine/core/World.h"
#include "shooter/Character.h"

namespace fh {

const TypeInfo& CharacterRegistry::static_type() {
    return define_type<CharacterRegistry>("CharacterRegistry", [](auto& t) { t.template base<Script>(); });
}

// Doesn't empty out first; pass an empty vector to get just the current characters.
void CharacterRegistry::characters(std::vector<Character*>& out) const {
    for (const auto& o : world().objects())
        if (!o->is_destroyed() && o->active_in_hierarchy()) o->get_components(out);
}

// Those sent keep their following flag, so a second call redirects them to the new point.
int CharacterRegistry::send_followers_to(Vec3 point) {
    std::vector<Character*> all;
    characters(all);
    int sent = 0;
    for (Character* c : all) {
        if (!c->following || !c->alive()) continue;
        c->go_to(point);
        ++sent;
    }
    return sent;
}

CharacterRegistry* CharacterRegistry::find(World& world) {
    SceneObject* o = world.find_by_name("NPC Manager");
    return o ? o->get_component<CharacterRegistry>() : nullptr;
}

}  // namespace fh
