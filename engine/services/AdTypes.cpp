/*
 * Maps ad enum values to string literals, so the returned pointers stay valid for the whole run
 * and no caller frees them.
 */
#include "engine/services/AdTypes.h"

namespace fh {

const char* ad_position_name(AdPosition p) {
    switch (p) {
        case AdPosition::top: return "top";
        case AdPosition::bottom: return "bottom";
        case AdPosition::top_left: return "top left";
        case AdPosition::top_right: return "top right";
        case AdPosition::bottom_left: return "bottom left";
        case AdPosition::bottom_right: return "bottom right";
        case AdPosition::center: return "center";
    }
    // Reached only by a value outside the enumerators, such as one cast from an integer. With no
    // default case, a compiler that warns about unhandled enumerators will point at this switch
    // when one is added.
    return "?";
}

const char* banner_size_name(BannerSize s) {
    switch (s) {
        case BannerSize::adaptive: return "adaptive";
        case BannerSize::smart: return "smart";
        case BannerSize::standard: return "standard";
    }
    return "?";
}

const char* show_result_name(ShowResult r) {
    switch (r) {
        case ShowResult::failed: return "failed";
        case ShowResult::skipped: return "skipped";
        case ShowResult::finished: return "finished";
    }
    return "?";
}

}  // namespace fh
