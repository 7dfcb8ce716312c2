/*
 * Adds the camera and scenery script types to the one global type registry, in a single call. Each
 * type describes its own fields and base through its static_type().
 */
#include "game/scenery/SceneryTypes.h"

#include "game/scenery/AS_Environment.h"
#include "game/scenery/BL_DeadTime.h"
#include "game/scenery/BL_StopCAM.h"
#include "game/scenery/BL_VisibleBG.h"
#include "game/scenery/CameraMove.h"
#include "game/scenery/DrawGizmos.h"
#include "game/scenery/DrawGizmosRed.h"
#include "game/scenery/EnableDisableGos.h"
#include "game/scenery/FreeFlight.h"
#include "game/scenery/Onenble.h"
#include "game/scenery/Rotate.h"
#include "game/scenery/RotateObject.h"
#include "game/scenery/SetMover.h"
#include "game/scenery/ShowcaseMode.h"
#include "game/scenery/SoftFlicker.h"
#include "game/scenery/StandRotate.h"
#include "game/scenery/TexturePan.h"
#include "game/scenery/TorchLight.h"

namespace fh {

void register_scenery_types() {
    auto& r = TypeRegistry::global();
    // Showcase cameras.
    r.add<CameraMove>();
    // FreeFlight is not added under its own name; these three derived types carry its fields and
    // behaviour.
    r.add<Fly1Through>();
    r.add<FlyThrough11>();
    r.add<FlyThrough2>();
    // Rotate and the rotate added further down are two types whose names differ only in case, so a
    // lookup by name has to respect case.
    r.add<Rotate>();
    r.add<BL_StopCAM>();
    r.add<BL_VisibleBG>();
    r.add<BL_DeadTime>();
    // Decorative behaviours.
    r.add<rotate>();
    r.add<RotateObject>();
    r.add<SoftFlicker>();
    r.add<TorchLight>();
    r.add<TexturePan>();
    r.add<DrawGizmos>();
    r.add<DrawGizmosRed>();
    r.add<SetMover>();
    r.add<EnableDisableGos>();
    r.add<Onenble>();
    r.add<AS_Environment>();
    // The menu's showcase.
    r.add<ShowcaseMode>();
}

}  // namespace fh
