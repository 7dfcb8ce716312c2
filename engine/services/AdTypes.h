#pragma once
// Values the two ad networks share with their callers.

#include <string>

namespace fh {

// What a load asks for. The game sends no targeting, so a request carries nothing yet.
struct AdRequest {};

// Where a banner sits on the screen.
enum class AdPosition { top, bottom, top_left, top_right, bottom_left, bottom_right, center };

// How big a banner is: the anchored adaptive size (full width, height from the screen),
// the smart size (full width, height from the screen height) or the standard 320 x 50.
enum class BannerSize { adaptive, smart, standard };

// What a watched rewarded video pays, as the network reports it.
struct AdReward {
    std::string type;
    double amount = 0;
};

// How a shown placement of the video network ended.
enum class ShowResult { failed, skipped, finished };

// For logs and the console.
const char* ad_position_name(AdPosition p);
const char* banner_size_name(BannerSize s);
const char* show_result_name(ShowResult r);

}  // namespace fh
