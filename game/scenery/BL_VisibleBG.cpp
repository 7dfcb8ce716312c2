/*
 * Switches a whole object tree off and on by alternate taps, with myCheck telling which comes
 * next.
 */
#include "game/scenery/BL_VisibleBG.h"

#include "engine/core/SceneObject.h"

namespace fh {

const TypeInfo& BL_VisibleBG::static_type() {
    return define_type<BL_VisibleBG>("BL_VisibleBG", [](auto& t) {
        t.template base<Script>();
        t.field("myCheck", &BL_VisibleBG::myCheck);
        t.field("BG", &BL_VisibleBG::BG);
    });
}

namespace {

// Sets the flag on each object down the tree, so a child that was switched off separately comes
// back on with the rest.
void set_tree_active(SceneObject& o, bool active) {
    o.set_active(active);
    for (Transform* c : o.transform().children()) set_tree_active(c->object(), active);
}

}  // namespace

void BL_VisibleBG::on_tap() {
    SceneObject* bg = BG.get();
    if (myCheck) {
        if (bg) set_tree_active(*bg, false);
        myCheck = false;
    } else {
        if (bg) set_tree_active(*bg, true);
        myCheck = true;
    }
}

}  // namespace fh
