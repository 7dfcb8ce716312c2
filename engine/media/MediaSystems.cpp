/*
 * Adds the three systems to one world and takes them out again.
 */
#include "engine/media/MediaSystems.h"

#include <cassert>

namespace fh {

void MediaSystems::attach(World& world) {
    assert(!world_ && "MediaSystems attached twice");
    // With asserts compiled out, a second attach is ignored and the first world stays.
    if (world_) return;
    world_ = &world;
    world.add_system(&audio);
    world.add_system(&animation);
    world.add_system(&cameras);
}

void MediaSystems::detach() {
    // Makes repeated calls harmless, as when the destructor follows an explicit detach.
    if (!world_) return;
    world_->remove_system(&cameras);
    world_->remove_system(&animation);
    world_->remove_system(&audio);
    world_ = nullptr;
}

}  // namespace fh
