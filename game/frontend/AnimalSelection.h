#pragma once
// The animal picker of the animal flow: shows the picked animal's model and thumbnail
// highlight, switches the stage grid to its stages, stores the pick and names the scene
// that the grid's later stages load. It sits on the menu's object beside LevelSelection.

#include <string>

#include "engine/core/Script.h"

namespace fh {

class ClipPlayer;
class Image;
class LevelSelection;
class Scrollbar;

class AnimalSelection : public Script {
    FH_COMPONENT(AnimalSelection)
public:
    Ref<ClipPlayer> Anim;  // plays "GunMov" on every pick

    // Animal models (dino1 is shown for the lion, dino2 for the rhino).
    ObjectRef Zebra;
    ObjectRef Boar;
    ObjectRef Bear;
    ObjectRef Stag;
    ObjectRef dino1;
    ObjectRef dino2;

    Ref<Scrollbar> ButtonSlider;         // pages the thumbnails
    Ref<LevelSelection> _LevelSelection;  // on this object, fetched at start

    std::string unselected;  // thumbnail sprites
    std::string selected;

    // Thumbnails (dino11 the lion's, dino22 the rhino's).
    Ref<Image> Zebra1;
    Ref<Image> Boar1;
    Ref<Image> Bear1;
    Ref<Image> Stag1;
    Ref<Image> dino11;
    Ref<Image> dino22;

    static std::string LoadScene;  // the scene of the grid's stages 4 and 6-10

    void on_start() override;

    void SelectAnimal(std::string Animal);
    void animalSlider(std::string Button);
    void GoForHunt();
};

}  // namespace fh
