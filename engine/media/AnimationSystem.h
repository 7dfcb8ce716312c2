#pragma once
// Advances the clip players and animation controllers once a frame, in scaled time, so
// time scale 0 freezes every animation.

#include <vector>

#include "engine/core/World.h"

namespace fh {

class Animator;
class ClipPath;
class ClipPlayer;
class PoseSwing;

class AnimationSystem : public System {
public:
    AnimationSystem();
    ~AnimationSystem() override;
    AnimationSystem(const AnimationSystem&) = delete;
    AnimationSystem& operator=(const AnimationSystem&) = delete;

    void after_scripts(float dt) override;

    size_t player_count() const { return players_.size(); }
    size_t animator_count() const { return animators_.size(); }

    // Components join while live.
    void add(ClipPlayer& p);
    void remove(ClipPlayer& p);
    void add(Animator& a);
    void remove(Animator& a);
    void add(PoseSwing& p);
    void remove(PoseSwing& p);
    void add(ClipPath& p);
    void remove(ClipPath& p);

private:
    template <class T>
    static void add_to(std::vector<T*>& list, T& item);
    template <class T>
    static void remove_from(std::vector<T*>& list, T& item);

    std::vector<ClipPlayer*> players_;
    std::vector<Animator*> animators_;
    std::vector<PoseSwing*> poses_;
    std::vector<ClipPath*> paths_;
};

}  // namespace fh
