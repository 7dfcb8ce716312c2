/*
 * Opening an address here means writing one log line.
 */
#include "engine/services/LoggingAddressOpener.h"

#include "engine/core/Log.h"

namespace fh {

void LoggingAddressOpener::open_checked(const std::string& address) { log_line("open address: " + address); }

}  // namespace fh
