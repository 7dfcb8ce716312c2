/*
 * Keeps addresses that passed check(), in order and with repeats.
 */
#include "engine/services/FakeAddressOpener.h"

namespace fh {

void FakeAddressOpener::open_checked(const std::string& address) { opened_.push_back(address); }

}  // namespace fh
