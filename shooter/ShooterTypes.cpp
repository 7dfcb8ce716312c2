/*
 * Enters the shooter components in the global TypeRegistry in a single call. Each add takes its
 * class as a template argument, which is why the component headers are included here. A scene that
 * names one of these types needs this call to have run before it is loaded, and a new component
 * needs both its include and its add line.
 */
#include "shooter/ShooterTypes.h"

#include "shooter/ArrowProjectile.h"
#include "shooter/CameraRig.h"
#include "shooter/Character.h"
#include "shooter/CharacterPart.h"
#include "shooter/CharacterRegistry.h"
#include "shooter/InGameMenu.h"
#include "shooter/LookPad.h"
#include "shooter/MouseLook.h"
#include "shooter/Movement.h"
#include "shooter/PainOverlay.h"
#include "shooter/Pickup.h"
#include "shooter/PlayerInput.h"
#include "shooter/ScreenFade.h"
#include "shooter/Sights.h"
#include "shooter/VitalText.h"
#include "shooter/Weapon.h"
#include "shooter/WeaponPivot.h"
#include "shooter/WeaponMotion.h"
#include "shooter/WeaponSet.h"

namespace fh {

void register_shooter_types() {
    auto& r = TypeRegistry::global();
    r.add<PlayerInput>();
    r.add<Movement>();
    r.add<MouseLook>();
    r.add<LookPad>();
    r.add<CameraRig>();
    r.add<WeaponMotion>();
    r.add<Sights>();
    r.add<WeaponPivot>();
    r.add<Weapon>();
    r.add<WeaponSet>();
    r.add<ArrowProjectile>();
    r.add<Character>();
    r.add<CharacterPart>();
    r.add<CharacterRegistry>();
    r.add<Pickup>();
    r.add<InGameMenu>();
    r.add<ScreenFade>();
    r.add<PainOverlay>();
    r.add<VitalText>();
}

}  // namespace fh
