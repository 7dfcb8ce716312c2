#pragma once
// Keeps its object across scene loads and removes later copies of itself, as the
// game's persistent managers do; counts the scenes it has seen.

#include "engine/core/World.h"

namespace fh::demo {

class SceneKeeper : public Script {
    FH_COMPONENT(SceneKeeper)
public:
    static Ref<SceneKeeper> instance;  // weak: a scene set that is gone leaves it empty
    int scenes_seen = 0;  // scenes started while this keeper lived

    void on_create() override;
    void on_start() override;
    void on_destroy() override;
    void Count();  // called by the next scene's SceneKeeper copy before it goes
};

}  // namespace fh::demo
