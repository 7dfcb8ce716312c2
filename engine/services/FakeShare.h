#pragma once
// The share service for tests: remembers what it was asked to share and answers as set.

#include <string>
#include <utility>
#include <vector>

#include "engine/services/ShareService.h"

namespace fh {

class FakeShare : public ShareService {
public:
    Result share(const std::string& subject, const std::string& text) override {
        shared_.emplace_back(subject, text);
        return answer;
    }
    const std::vector<std::pair<std::string, std::string>>& shared() const { return shared_; }
    Result answer = Result::copied;

private:
    std::vector<std::pair<std::string, std::string>> shared_;
};

}  // namespace fh
