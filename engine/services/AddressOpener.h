#pragma once
// Opening a web address outside the game (a store page, a web page). A service of the
// scene set: scripts find it with world().find_system<AddressOpener>().
// Implementations: LoggingAddressOpener (desktop and runner) and FakeAddressOpener (tests).
//
// Only http, https and market addresses are passed on; an empty address does nothing;
// anything else, or an address with spaces or control characters, is refused with a
// log line, so no text of another kind reaches whatever opens the address.

#include <string>
#include <string_view>

#include "engine/core/World.h"

namespace fh {

class AddressOpener : public System {
public:
    enum class Result { opened, empty, refused };

    Result open(std::string_view address);

    // "" when the address may be opened, else why not ("" also for an empty address).
    static std::string check(std::string_view address);

protected:
    // A checked, non-empty address.
    virtual void open_checked(const std::string& address) = 0;
};

}  // namespace fh
