#pragma once
// The video-ad network for tests: it records what it is asked; a test says whether it
// is initialised, which placements are ready and how a show ended.

#include <set>
#include <string>
#include <vector>

#include "engine/services/VideoAdNetwork.h"

namespace fh {

class FakeVideoNetwork : public VideoAdNetwork {
public:
    struct Show {
        std::string placement;
        bool with_result = false;
    };

    bool is_initialized() const override { return initialized; }
    void initialize(const std::string& game_id) override;
    bool is_ready(const std::string& placement) const override { return ready.count(placement) > 0; }
    void load(const std::string& placement) override { loads.push_back(placement); }
    void show(const std::string& placement) override;
    void show(const std::string& placement, ResultHandler on_result) override;

    // The test's side. Reports the result of the last show that asked for one; false
    // when none is waiting.
    bool end_show(ShowResult result);

    bool initialized = false;
    bool initialize_at_once = true;  // initialize() sets `initialized`
    std::set<std::string> ready;     // placements ready; a show uses its placement up
    std::vector<std::string> initialized_with;
    std::vector<std::string> loads;
    std::vector<Show> shows;

private:
    ResultHandler pending_;
};

}  // namespace fh
