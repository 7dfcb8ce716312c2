#pragma once
// Reachability as a setting: the desktop and the runner have no radio to ask, so the
// player (a command-line switch) or the console says whether the game is online.

#include "engine/services/Reachability.h"

namespace fh {

class ReachabilitySetting : public Reachability {
public:
    explicit ReachabilitySetting(bool reachable = true) : reachable_(reachable) {}
    bool reachable() const override { return reachable_; }
    void set_reachable(bool r) { reachable_ = r; }

private:
    bool reachable_;
};

}  // namespace fh
