/*
 * Filters addresses before a derived class sees them: open() sorts out the empty one, asks check()
 * for a reason to refuse, and calls the virtual open_checked() only when there is none.
 */
#include "engine/services/AddressOpener.h"

#include <cctype>

#include "engine/core/Log.h"

namespace fh {

namespace {
bool starts_with_scheme(std::string_view address, std::string_view scheme) {
    if (address.size() <= scheme.size()) return false;
    for (size_t i = 0; i < scheme.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(address[i])) != scheme[i]) return false;
    return true;
}
}  // namespace

std::string AddressOpener::check(std::string_view address) {
    if (address.empty()) return "";
    for (char ch : address) {
        auto u = static_cast<unsigned char>(ch);
        if (u <= 0x20 || u == 0x7f) return "the address holds a space or a control character";
    }
    for (std::string_view scheme : {"http://", "https://", "market://"})
        if (starts_with_scheme(address, scheme)) return "";
    return "only http, https and market addresses are opened";
}

AddressOpener::Result AddressOpener::open(std::string_view address) {
    // Must come before check(), which also returns "" for an empty address and would let it
    // through.
    if (address.empty()) return Result::empty;
    if (std::string why = check(address); !why.empty()) {
        log_line("AddressOpener: \"" + std::string(address) + "\" refused: " + why);
        return Result::refused;
    }
    open_checked(std::string(address));
    return Result::opened;
}

}  // namespace fh
