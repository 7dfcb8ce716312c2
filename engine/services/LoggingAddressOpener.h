#pragma once
// The desktop's and the headless runner's address opener: it writes the address to the
// log and opens nothing.

#include "engine/services/AddressOpener.h"

namespace fh {

class LoggingAddressOpener : public AddressOpener {
protected:
    void open_checked(const std::string& address) override;
};

}  // namespace fh
