#pragma once
// The menu's showcase: the gun stand seen through the orbit camera, the panel put away
// and a Done control shown, steered by a drag and the wheel or a pinch; behind a
// developer key, the free-flight camera instead (the same key, or Done, leaves it).
//
//   {"type": "ShowcaseMode", "menuCamera": "/Main Camera", "orbitCamera": "/ShowcaseRig/OrbitCam",
//    "flyCamera": "/ShowcaseRig/FlyCam", "screens": ["/Canvas/GunSlectionPanel"],
//    "controls": "/Canvas/ShowcaseControls", "flyKey": "f2"}
//
// The cameras are authored inactive and tagged "MainCamera", so the one switched on is
// the view.

#include <string>
#include <vector>

#include "engine/core/Script.h"

namespace fh {

class ShowcaseMode : public Script {
    FH_COMPONENT(ShowcaseMode)
public:
    ObjectRef menuCamera;             // the menu's own view, off while showing
    ObjectRef orbitCamera;            // carries CameraMove
    ObjectRef flyCamera;              // carries a free-flight script
    std::vector<ObjectRef> screens;   // put away while showing
    ObjectRef controls;               // shown while showing (the Done control)
    std::string flyKey = "f2";        // developer key: free flight on and off
    std::string mode = "menu";        // "menu", "orbit" or "fly"

    void on_frame() override;

    void Orbit();
    void Fly();
    void Leave();

private:
    void show(const std::string& m);

    std::vector<bool> screens_shown_;  // as they were when the showcase began
};

}  // namespace fh
