/*
 * Adds the media component types to the global TypeRegistry, one line for each concrete class.
 */
#include "engine/media/MediaTypes.h"

#include "engine/media/AmbientLight.h"
#include "engine/media/Animator.h"
#include "engine/media/AudioSource.h"
#include "engine/media/Camera.h"
#include "engine/media/ClipPath.h"
#include "engine/media/ClipPlayer.h"
#include "engine/media/ColourCorrection.h"
#include "engine/media/Light.h"
#include "engine/media/Material.h"
#include "engine/media/MeshRenderer.h"
#include "engine/media/SkinnedMeshRenderer.h"
#include "engine/media/GroundLook.h"
#include "engine/media/PoseSwing.h"
#include "engine/media/Sky.h"
#include "engine/media/StaticScenery.h"

namespace fh {

// Renderer is not added by itself: it comes in only as the base that MeshRenderer and
// SkinnedMeshRenderer name in their static_type(). A new component type here needs its own add
// line as well as a static_type().
void register_media_types() {
    auto& r = TypeRegistry::global();
    r.add<Animator>();
    r.add<ClipPlayer>();
    r.add<AudioSource>();
    r.add<Material>();
    r.add<MeshRenderer>();
    r.add<SkinnedMeshRenderer>();
    r.add<Light>();
    r.add<AmbientLight>();
    r.add<ColourCorrection>();
    r.add<Camera>();
    r.add<Sky>();
    r.add<GroundLook>();
    r.add<StaticScenery>();
    r.add<PoseSwing>();
    r.add<ClipPath>();
}

}  // namespace fh
