#pragma once
// The address opener for tests: remembers every address it was asked to open.

#include <string>
#include <vector>

#include "engine/services/AddressOpener.h"

namespace fh {

class FakeAddressOpener : public AddressOpener {
public:
    const std::vector<std::string>& opened() const { return opened_; }

protected:
    void open_checked(const std::string& address) override;

private:
    std::vector<std::string> opened_;
};

}  // namespace fh
