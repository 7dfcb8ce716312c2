#pragma once
// Screens that take turns: showing one by name hides the others of the group, and each
// screen may bring a stand of 3D models with it. The animal flow's screens switch this
// way, beside the main menu's own switcher.
//
//   {"type": "PanelGroup", "Panels": ["/Canvas/Menupanel", "/Canvas/AnimalPanel"],
//    "Stands": ["", "/AnimalStand"]}
// and a button binding: "click_ops": ["ShowPanel"], "click_args": ["AnimalPanel"].

#include <string>
#include <vector>

#include "engine/core/Script.h"

namespace fh {

class PanelGroup : public Script {
    FH_COMPONENT(PanelGroup)
public:
    std::vector<ObjectRef> Panels;  // the screens, by object name
    std::vector<ObjectRef> Stands;  // Stands[i] is shown with Panels[i]; may be shorter or hold empty entries

    // Shows the panel of that name and its stand, hides the others; a name not in the
    // group hides them all.
    void ShowPanel(std::string Panel);
};

}  // namespace fh
