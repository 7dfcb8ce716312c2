/*
 * Adds each wildlife script type to the one global type registry, which is how a script gets known
 * by name. The calls stand alone and touch no world or scene object, so this can run before a
 * scene exists.
 */
#include "game/wildlife/WildlifeTypes.h"

#include "game/wildlife/AnimalDeath.h"
#include "game/wildlife/Animalcheck.h"
#include "game/wildlife/AnimationCue.h"
#include "game/wildlife/AttackingAI.h"
#include "game/wildlife/AttackingBeastAI.h"
#include "game/wildlife/AudioManager.h"
#include "game/wildlife/Level5Dime.h"
#include "game/wildlife/LungsPartsRayCheck.h"
#include "game/wildlife/MinimapMarker.h"
#include "game/wildlife/OffLungShot.h"
#include "game/wildlife/OtherAnimalAI.h"
#include "game/wildlife/RexMultiShots.h"
#include "game/wildlife/ShotDispatch.h"
#include "game/wildlife/SurvivalAI.h"
#include "game/wildlife/enemydetection.h"

namespace fh {

// A script type left out of this list isn't registered here, even when its header is included
// above.
void register_wildlife_types() {
    auto& r = TypeRegistry::global();
    r.add<AttackingAI>();
    r.add<enemydetection>();
    r.add<AnimationCue>();
    r.add<MinimapMarker>();
    r.add<Level5Dime>();
    r.add<RexMultiShots>();
    r.add<OffLungShot>();
    r.add<AttackingBeastAI>();
    r.add<SurvivalAI>();
    r.add<OtherAnimalAI>();
    r.add<AudioManager>();
    r.add<Animalcheck>();
    r.add<AnimalDeath>();
    r.add<LungsPartsRayCheck>();
}

}  // namespace fh
