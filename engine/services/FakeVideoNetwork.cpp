/*
 * Logs calls in lists and holds at most one result handler, which end_show() uses up.
 */
#include "engine/services/FakeVideoNetwork.h"

namespace fh {

void FakeVideoNetwork::initialize(const std::string& game_id) {
    initialized_with.push_back(game_id);
    if (initialize_at_once) initialized = true;
}

void FakeVideoNetwork::show(const std::string& placement) {
    shows.push_back({placement, false});
    ready.erase(placement);
}

void FakeVideoNetwork::show(const std::string& placement, ResultHandler on_result) {
    shows.push_back({placement, true});
    ready.erase(placement);
    pending_ = std::move(on_result);
}

bool FakeVideoNetwork::end_show(ShowResult result) {
    if (!pending_) return false;
    // Emptied before the call, so a handler that starts another show with a result can store its
    // new handler without it being wiped afterwards.
    ResultHandler h = std::move(pending_);
    pending_ = nullptr;
    h(result);
    return true;
}

}  // namespace fh
