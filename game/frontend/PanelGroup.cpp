/*
 * Shows one screen of a group at a time, together with the stand at the same index. ShowPanel
 * makes one pass that notes the match and turns everything off, then switches the match back on.
 */
#include "game/frontend/PanelGroup.h"

#include "engine/core/SceneObject.h"

namespace fh {

const TypeInfo& PanelGroup::static_type() {
    return define_type<PanelGroup>("PanelGroup", [](auto& t) {
        t.template base<Script>();
        t.field("Panels", &PanelGroup::Panels);
        t.field("Stands", &PanelGroup::Stands);
        t.op("ShowPanel", &PanelGroup::ShowPanel);
    });
}

void PanelGroup::ShowPanel(std::string Panel) {
    // Everything off first, so a stand two screens share stays on.
    SceneObject* shown = nullptr;
    SceneObject* stand = nullptr;
    for (size_t i = 0; i < Panels.size(); ++i) {
        SceneObject* p = Panels[i].get();
        SceneObject* s = i < Stands.size() ? Stands[i].get() : nullptr;
        // The first match wins; a later panel of the same name stays hidden.
        if (p && p->name() == Panel && !shown) shown = p, stand = s;
        if (p) p->set_active(false);
        if (s) s->set_active(false);
    }
    if (shown) shown->set_active(true);
    if (stand) stand->set_active(true);
}

}  // namespace fh
