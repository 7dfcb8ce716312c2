#pragma once
// What the house-ad networks put on the screen: banner strips and at most one
// full-screen panel with a close control. The desktop client draws this model and
// sends the player's press of the close control back; the console prints it. Time on
// screen runs in unscaled time, so ads shown on a paused game still close.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/services/AdTypes.h"

namespace fh {

class HouseAdScreen : public System {
public:
    struct Banner {
        int id = 0;
        std::string unit_id;
        BannerSize size = BannerSize::standard;
        AdPosition position = AdPosition::bottom;
        int width_px = 0, height_px = 0;
        bool loaded = false;  // drawn once loaded ...
        bool visible = true;  // ... and while not hidden
    };
    struct Panel {
        std::string kind;         // "interstitial", "rewarded video", "video"
        std::string source;       // the ad unit or placement
        float watch_s = 0;        // closing after this long counts as watched
        float close_after_s = 0;  // > 0: the panel closes by itself after this long
        float shown_s = 0;        // on screen so far (kept by the screen)
        std::function<void(bool watched)> on_close;
    };
    // Pixels from the bottom-left corner, y up.
    struct Rect {
        int x = 0, y = 0, width = 0, height = 0;
    };

    explicit HouseAdScreen(int width_px = 1280, int height_px = 720);

    int width_px() const { return width_px_; }
    int height_px() const { return height_px_; }
    // Banners are measured again for the new size.
    void set_size(int width_px, int height_px);

    int add_banner(const std::string& unit_id, BannerSize size, AdPosition position);
    Banner* banner(int id);  // null once removed
    void remove_banner(int id);
    const std::vector<Banner>& banners() const { return banners_; }
    Rect banner_rect(const Banner& b) const;

    // False, with a log line, while another panel is up.
    bool open_panel(Panel panel);
    const Panel* panel() const { return panel_ ? &*panel_ : nullptr; }
    // The close control. False when no panel is up.
    bool press_close();

    void before_frame(float unscaled_dt) override;

private:
    void measure(Banner& b) const;

    int width_px_, height_px_;
    std::vector<Banner> banners_;
    int next_banner_id_ = 1;
    std::optional<Panel> panel_;
};

}  // namespace fh
