#pragma once
// The stages of one hunt scene: activates the stored stage's object and hands its kill
// target on. Environments go by three numberings; this one is CurrentLevel():
// 1 "Jungle" (Forest), 2 "Mountain", 3 "Island".

#include <vector>

#include "engine/core/Script.h"

namespace fh {

class LevelHandler;

class LevelManager : public Script {
    FH_COMPONENT(LevelManager)
public:
    static Ref<LevelManager> instance;  // the scene's manager

    std::vector<ObjectRef> LevelToActive;  // one stage object a stage, position = stage number - 1
    static int AnimalsToKill;              // kill target of the activated stage; kept across scenes
    int CurrentStageLevel = 1;             // the stage in force; the stored one in the three hunt scenes
    int MaxLevels = 8;                     // highest stage number this scene may activate

    void on_create() override;

    // 1 "Jungle", 2 "Mountain", 3 "Island"; any other scene: the number found last, 0 if none.
    int CurrentLevel();
    // The LevelHandler of LevelToActive[CurrentStageLevel - 1]; null when the stage number is
    // outside 1 to the number of stage objects or above MaxLevels, or the object carries none.
    LevelHandler* ActiveStageHandler() const;

private:
    int a = 0;  // the environment number CurrentLevel found last
};

}  // namespace fh
