#pragma once
// Starts loading the scene with build index `levelIndex` as soon as its scene starts
// (a splash or hand-over scene); nothing waits for it.

#include "engine/core/Script.h"

namespace fh {

class LoadLevelScript : public Script {
    FH_COMPONENT(LoadLevelScript)
public:
    int levelIndex = 0;  // the scene's build index

    void on_start() override;
};

}  // namespace fh
