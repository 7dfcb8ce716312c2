/*
 * Keeps one list of raw pointers for each kind of animated component and advances them all after
 * the scripts. The lists own nothing: a component has to be removed before it dies. Each member's
 * system_slot_ must equal its index in its list, which add_to and remove_from maintain together.
 */
#include "engine/media/AnimationSystem.h"

#include <cassert>

#include "engine/media/Animator.h"
#include "engine/media/ClipPath.h"
#include "engine/media/ClipPlayer.h"
#include "engine/media/PoseSwing.h"

namespace fh {

// Swap-remove keeps removal O(1); each member remembers its slot.
template <class T>
void AnimationSystem::add_to(std::vector<T*>& list, T& item) {
    item.system_slot_ = list.size();
    list.push_back(&item);
}

template <class T>
void AnimationSystem::remove_from(std::vector<T*>& list, T& item) {
    size_t slot = item.system_slot_;
    assert(slot < list.size() && list[slot] == &item && "removing a component that is not registered");
    // With asserts compiled out, an item that is not at its slot is ignored, so no other member is
    // dropped in its place.
    if (slot >= list.size() || list[slot] != &item) return;
    // Removing B from [A, B, C, D] gives [A, D, C] and D takes slot 1, so list order is not kept.
    // If the item is itself the last, it is copied onto itself and popped.
    list[slot] = list.back();
    list[slot]->system_slot_ = slot;
    list.pop_back();
}

AnimationSystem::AnimationSystem() {
    // Room for a typical start, not a limit; the lists grow past it.
    players_.reserve(256);
    animators_.reserve(256);
    poses_.reserve(1024);
}

// Components outliving the system must not call back into it.
AnimationSystem::~AnimationSystem() {
    for (ClipPlayer* p : players_) p->system_ = nullptr;
    for (Animator* a : animators_) a->system_ = nullptr;
    for (PoseSwing* p : poses_) p->system_ = nullptr;
    for (ClipPath* p : paths_) p->system_ = nullptr;
}

// The kinds run in a fixed order, clip paths last; their advance takes no time step.
void AnimationSystem::after_scripts(float dt) {
    for (ClipPlayer* p : players_) p->advance(dt);
    for (Animator* a : animators_) a->advance(dt);
    for (PoseSwing* p : poses_) p->advance(dt);
    for (ClipPath* p : paths_) p->advance();
}

void AnimationSystem::add(ClipPlayer& p) { add_to(players_, p); }
void AnimationSystem::remove(ClipPlayer& p) { remove_from(players_, p); }
void AnimationSystem::add(Animator& a) { add_to(animators_, a); }
void AnimationSystem::remove(Animator& a) { remove_from(animators_, a); }
void AnimationSystem::add(PoseSwing& p) { add_to(poses_, p); }
void AnimationSystem::remove(PoseSwing& p) { remove_from(poses_, p); }
void AnimationSystem::add(ClipPath& p) { add_to(paths_, p); }
void AnimationSystem::remove(ClipPath& p) { remove_from(paths_, p); }

}  // namespace fh
