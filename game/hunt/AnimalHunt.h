#pragma once
// The stage of an animal hunt scene is the picked animal's: the menu's animal flow stores
// the pick under "Animal" and nothing else, so this picks the stage by it, before the
// scene's LevelManager (on the same object, after this) activates the stage. It also
// fills in the mission the hunt controller shows and times, since the animal flow sets
// none.
//
//   {"type": "AnimalHunt", "Animals": ["Zebra", "Stag"], "LevelNames": ["Zebra herd", ...],
//    "LevelObjectives": ["Kill 4 zebras.", ...], "LevelTimes": [240, 240]}
// Position k - 1 of every list belongs to stage k.

#include <string>
#include <vector>

#include "engine/core/Script.h"

namespace fh {

class AnimalHunt : public Script {
    FH_COMPONENT(AnimalHunt)
public:
    std::vector<std::string> Animals;          // the animal each stage hunts
    std::vector<std::string> LevelNames;       // the mission's name, per stage
    std::vector<std::string> LevelObjectives;  // the objective text, per stage
    std::vector<float> LevelTimes;             // the countdown, s, per stage

    void on_create() override;
};

}  // namespace fh
