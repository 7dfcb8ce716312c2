#pragma once
// The stage grid of the animal flow: per target animal a group of ten stage buttons with
// lock icons over stages 2-10. The start opens every stage whose unlock key holds 1, the
// animal selection switches the group on show, and a stage button loads its scene behind
// the loading panel. It sits on the menu's object beside MenuManager and AnimalSelection.

#include <string>
#include <vector>

#include "engine/core/Script.h"

namespace fh {

class LevelSelection : public Script {
    FH_COMPONENT(LevelSelection)
public:
    // Stage groups, one an animal.
    ObjectRef ZebraLevels;
    ObjectRef BoarLevels;
    ObjectRef BearLevels;
    ObjectRef StagLevels;
    ObjectRef Loinlevels;
    ObjectRef Rhionolevls;

    // Stage buttons (ten: position k - 1 is stage k) and lock icons (nine: position k - 2
    // is the lock over stage k), pairwise.
    std::vector<ObjectRef> ZebraLevel;
    std::vector<ObjectRef> ZebraLock;
    std::vector<ObjectRef> BoarLevel;
    std::vector<ObjectRef> BoarLock;
    std::vector<ObjectRef> BearLevel;
    std::vector<ObjectRef> BearLock;
    std::vector<ObjectRef> StagLevel;
    std::vector<ObjectRef> StagLock;
    std::vector<ObjectRef> LionLevel;
    std::vector<ObjectRef> LionLock;
    std::vector<ObjectRef> RhinoLevel;
    std::vector<ObjectRef> RhinoLock;

    void on_start() override;

    void LevelLocking();
    void ZebraLevelSelection();
    void BoarLevelSelection();
    void BearLevelSelection();
    void StagLevelSelection();
    void LionLevelSelection();
    void RhinorLevelSelection();
    void ElephantLevelSelection();
    void WolfLevelSelection();
    void SelectLevel(int LevelSelected);

    // The scene a stage loads: "Jungle", "NewJungle" or the animal selection's scene.
    static std::string SceneOfStage(int LevelSelected);

private:
    void show_group(const ObjectRef* shown);
    Sequence LevelLoad(std::string sceneName);
};

}  // namespace fh
