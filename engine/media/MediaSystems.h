#pragma once
// The media systems a world needs, owned together: whoever sets up a world (the session,
// a test) keeps one of these and attaches it. Detaches itself when it goes.

#include "engine/media/AnimationSystem.h"
#include "engine/media/AudioSystem.h"
#include "engine/media/CameraSystem.h"

namespace fh {

class MediaSystems {
public:
    MediaSystems() = default;
    explicit MediaSystems(World& world) { attach(world); }
    ~MediaSystems() { detach(); }
    MediaSystems(const MediaSystems&) = delete;
    MediaSystems& operator=(const MediaSystems&) = delete;

    void attach(World& world);
    void detach();

    AudioSystem audio;
    AnimationSystem animation;
    CameraSystem cameras;

private:
    World* world_ = nullptr;
};

}  // namespace fh
