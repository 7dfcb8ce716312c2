/*
 * Applies the choice of an animal to the menu and to the store. Each animal is one table row, and
 * SelectAnimal carries that row through the thumbnails, the models, the stage grid, LoadScene and
 * the stored keys. At start the same path restores the stored animal, or picks the zebra on a
 * first run, so the screen and the store are set by the same code.
 */
#include "game/frontend/AnimalSelection.h"

#include <algorithm>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/media/ClipPlayer.h"
#include "engine/store/PrefStore.h"
#include "engine/ui/Image.h"
#include "engine/ui/Scrollbar.h"
#include "game/frontend/LevelSelection.h"
#include "game/hunt/Environments.h"

namespace fh {

std::string AnimalSelection::LoadScene;

const TypeInfo& AnimalSelection::static_type() {
    return define_type<AnimalSelection>("AnimalSelection", [](auto& t) {
        t.template base<Script>();
        t.field("Anim", &AnimalSelection::Anim);
        t.field("Zebra", &AnimalSelection::Zebra);
        t.field("Boar", &AnimalSelection::Boar);
        t.field("Bear", &AnimalSelection::Bear);
        t.field("Stag", &AnimalSelection::Stag);
        t.field("dino1", &AnimalSelection::dino1);
        t.field("dino2", &AnimalSelection::dino2);
        t.field("ButtonSlider", &AnimalSelection::ButtonSlider);
        t.field("_LevelSelection", &AnimalSelection::_LevelSelection);
        t.field("unselected", &AnimalSelection::unselected);
        t.field("selected", &AnimalSelection::selected);
        t.field("Zebra1", &AnimalSelection::Zebra1);
        t.field("Boar1", &AnimalSelection::Boar1);
        t.field("Bear1", &AnimalSelection::Bear1);
        t.field("Stag1", &AnimalSelection::Stag1);
        t.field("dino11", &AnimalSelection::dino11);
        t.field("dino22", &AnimalSelection::dino22);
        t.static_field("LoadScene", &AnimalSelection::LoadScene);
        t.op("SelectAnimal", &AnimalSelection::SelectAnimal);
        t.op("animalSlider", &AnimalSelection::animalSlider);
        t.op("GoForHunt", &AnimalSelection::GoForHunt);
    });
}

namespace {

using A = AnimalSelection;
using ModelMember = ObjectRef A::*;
using ThumbMember = Ref<Image> A::*;
using GridOp = void (LevelSelection::*)();

// SelectAnimal compares these members with the row's own, not by position, so the two arrays need
// not share an order with each other or with the rows.
constexpr ModelMember models[] = {&A::Zebra, &A::Boar, &A::Bear, &A::Stag, &A::dino1, &A::dino2};
constexpr ThumbMember thumbnails[] = {&A::Zebra1, &A::Boar1, &A::Bear1, &A::Stag1, &A::dino11, &A::dino22};

// A null model or thumbnail (the elephant, the wolf) hides the first four models and
// leaves the lion's and the rhino's, and leaves every thumbnail as it is.
struct AnimalRow {
    // Matched exactly, case included, and also the text stored under keys::Animal: after a rename,
    // a choice stored under the old name is no longer found.
    std::string name;
    // The elephant and the wolf both store 6, so this number alone does not tell them apart; the
    // stored name does.
    int gun;  // stored under "GUN", as a number
    ModelMember model;
    ThumbMember thumbnail;
    // The LevelSelection operation that sets up this animal's stage grid.
    GridOp grid;
    const char* scene;
};

// Built once, on first use.
const std::vector<AnimalRow>& animal_rows() {
    using L = LevelSelection;
    static const std::vector<AnimalRow> rows = {
        {"Zebra", 0, &A::Zebra, &A::Zebra1, &L::ZebraLevelSelection, "NewJungle"},
        {"Boar", 1, &A::Boar, &A::Boar1, &L::BoarLevelSelection, "Jungle"},
        {"Bear", 2, &A::Bear, &A::Bear1, &L::BearLevelSelection, "0Jungle"},
        {"Stag", 3, &A::Stag, &A::Stag1, &L::StagLevelSelection, "Jungle"},
        {"Lion", 4, &A::dino1, &A::dino11, &L::LionLevelSelection, "jungle"},
        {"Rhino", 5, &A::dino2, &A::dino22, &L::RhinorLevelSelection, "jungle"},
        {"Elephant", 6, nullptr, nullptr, &L::ElephantLevelSelection, "Jungle"},
        {"Wolf", 6, nullptr, nullptr, &L::WolfLevelSelection, "Desert"},
    };
    return rows;
}

void show(const ObjectRef& o, bool on) {
    if (o) o->set_active(on);
}

}  // namespace

void AnimalSelection::on_start() {
    // Looked up before SelectAnimal is called, because that call reaches the stage grid through
    // this reference.
    _LevelSelection = object().get_component<LevelSelection>();
    PrefStore& p = prefs();
    // "PlayCount1" reads 0 until the first start has picked the zebra and set it to 1. Later
    // starts pass on the stored name, and a name without a row selects nothing.
    if (p.get_int("PlayCount1") != 0) {
        SelectAnimal(p.get_string(keys::Animal));
    } else {
        SelectAnimal("Zebra");
        p.set_int("PlayCount1", 1);
    }
}

// An unknown name returns before anything is written, so the display, LoadScene and the stored
// keys all keep the previous choice.
void AnimalSelection::SelectAnimal(std::string Animal) {
    const auto& rows = animal_rows();
    auto it = std::find_if(rows.begin(), rows.end(), [&](const AnimalRow& r) { return r.name == Animal; });
    if (it == rows.end()) return;  // not an animal of the hunt
    const AnimalRow& row = *it;

    if (row.thumbnail)
        for (ThumbMember m : thumbnails)
            if (Image* image = (this->*m).get()) image->sprite = m == row.thumbnail ? selected : unselected;

    prefs().set_int(keys::GUN, row.gun);
    if (Anim) Anim->play("GunMov");

    // With a model in the row all six are set and only the matching one is shown. With a null
    // row.model the comparison is false for each member, which hides the first four, while the
    // test skips dino1 and dino2.
    for (ModelMember m : models) {
        const bool lion_or_rhino = m == &A::dino1 || m == &A::dino2;
        if (row.model || !lion_or_rhino) show(this->*m, m == row.model);
    }

    // While the grid operation runs, "GUN" already has the new number but LoadScene and
    // keys::Animal still have their earlier values. Without a LevelSelection the selection is
    // still completed and stored.
    if (LevelSelection* grid = _LevelSelection.get())
        (grid->*row.grid)();
    else
        log(object().path() + ": AnimalSelection: no LevelSelection: the stage grid stays as it was");

    LoadScene = row.scene;
    prefs().set_string(keys::Animal, row.name);
}

// Moves the scrollbar by 1 from its current value, so from 0 "Next" asks for 1; any other text
// does nothing.
void AnimalSelection::animalSlider(std::string Button) {
    if (!ButtonSlider) return;
    if (Button == "Next")
        ButtonSlider->set_value(ButtonSlider->value() + 1);
    else if (Button == "Previous")
        ButtonSlider->set_value(ButtonSlider->value() - 1);
}

void AnimalSelection::GoForHunt() { world().load_scene("Jungle"); }

}  // namespace fh
