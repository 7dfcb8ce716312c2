#pragma once
// A safe area: its message shows while the player touches the area's solid collider.
//
//   {"type": "SafeRegion", "SafeRegionText": "/Hud/SafeText#Text"}

#include "engine/core/Script.h"

namespace fh {

class Text;

class SafeRegion : public Script {
    FH_COMPONENT(SafeRegion)
public:
    Ref<Text> SafeRegionText;  // designer: the message

    void on_start() override;
    void on_collision_enter(Collision& collision) override;
    void on_collision_exit(Collision& collision) override;

private:
    void show(bool shown);
};

}  // namespace fh
