/*
 * Keeps a pixel model of banner strips and one panel slot, with no drawing of its own. Banner
 * sizes are stored when a banner is added and worked out again on a resize, while positions are
 * computed on request from those sizes. The panel gathers time in before_frame, and both the timed
 * close and the player's press end in press_close, which reports to the panel's owner.
 */
#include "engine/services/HouseAdScreen.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace fh {

HouseAdScreen::HouseAdScreen(int width_px, int height_px) : width_px_(1280), height_px_(720) {
    // The members start at 1280 x 720, so a refused size still leaves a usable screen.
    set_size(width_px, height_px);
}

void HouseAdScreen::set_size(int width_px, int height_px) {
    if (width_px <= 0 || height_px <= 0) {
        log_line("house ads: screen size " + std::to_string(width_px) + " x " + std::to_string(height_px) +
                 " refused; it stays " + std::to_string(width_px_) + " x " + std::to_string(height_px_));
        return;
    }
    width_px_ = width_px;
    height_px_ = height_px;
    for (Banner& b : banners_) measure(b);
}

// Needs size and the screen's dimensions set first; the result goes stale when either changes.
void HouseAdScreen::measure(Banner& b) const {
    switch (b.size) {
        case BannerSize::standard:
            b.width_px = std::min(320, width_px_);
            b.height_px = 50;
            break;
        case BannerSize::smart:
            b.width_px = width_px_;
            // Height steps with the screen: 32 px up to 400, 50 px up to 720, 90 px above.
            b.height_px = height_px_ <= 400 ? 32 : height_px_ <= 720 ? 50 : 90;
            break;
        case BannerSize::adaptive:  // full width, 15 % of the height, within 50..90 px
            b.width_px = width_px_;
            // A 480 px high screen gives 72; 720 gives 108, held to 90.
            b.height_px = std::clamp(height_px_ * 15 / 100, 50, 90);
            break;
    }
    // On a screen lower than the strip, the strip shrinks, so banner_rect gets no negative y.
    b.height_px = std::min(b.height_px, height_px_);
}

int HouseAdScreen::add_banner(const std::string& unit_id, BannerSize size, AdPosition position) {
    Banner b;
    // Ids count up from 1 and are not reused, so an id kept after removal finds nothing instead of
    // another banner.
    b.id = next_banner_id_++;
    b.unit_id = unit_id;
    b.size = size;
    b.position = position;
    measure(b);
    banners_.push_back(std::move(b));
    return banners_.back().id;
}

// The pointer leads into the vector: adding or removing a banner can invalidate it, so look it up
// again by id.
HouseAdScreen::Banner* HouseAdScreen::banner(int id) {
    for (Banner& b : banners_)
        if (b.id == id) return &b;
    return nullptr;
}

void HouseAdScreen::remove_banner(int id) {
    banners_.erase(std::remove_if(banners_.begin(), banners_.end(), [id](const Banner& b) { return b.id == id; }),
                   banners_.end());
}

HouseAdScreen::Rect HouseAdScreen::banner_rect(const Banner& b) const {
    // A 320 px strip on a 1280 px screen has its middle x at 480 and its right x at 960.
    const int left = 0, middle_x = (width_px_ - b.width_px) / 2, right = width_px_ - b.width_px;
    const int bottom = 0, middle_y = (height_px_ - b.height_px) / 2, top = height_px_ - b.height_px;
    auto at = [&b](int x, int y) { return Rect{x, y, b.width_px, b.height_px}; };
    switch (b.position) {
        case AdPosition::top: return at(middle_x, top);
        case AdPosition::bottom: return at(middle_x, bottom);
        case AdPosition::top_left: return at(left, top);
        case AdPosition::top_right: return at(right, top);
        case AdPosition::bottom_left: return at(left, bottom);
        case AdPosition::bottom_right: return at(right, bottom);
        case AdPosition::center: return at(middle_x, middle_y);
    }
    return at(middle_x, bottom);
}

bool HouseAdScreen::open_panel(Panel panel) {
    if (panel_) {
        log_line("house ads: " + panel.kind + " " + panel.source + " not shown, " + panel_->kind + " " +
                 panel_->source + " is on screen");
        return false;
    }
    // Whatever time the caller left in the panel is dropped; counting starts when it opens.
    panel.shown_s = 0;
    panel_ = std::move(panel);
    return true;
}

bool HouseAdScreen::press_close() {
    if (!panel_) return false;
    // Off the screen before the owner hears of it: its handler may open the next panel.
    Panel closed = std::move(*panel_);
    // Moving out of an optional leaves it engaged, so without the reset open_panel would still see
    // a panel.
    panel_.reset();
    // The small margin absorbs rounding from summing frame times. A watch_s of 0 counts as watched
    // at once.
    if (closed.on_close) closed.on_close(closed.shown_s + 1e-4f >= closed.watch_s);
    return true;
}

void HouseAdScreen::before_frame(float unscaled_dt) {
    if (!panel_) return;
    panel_->shown_s += unscaled_dt;
    // Uses the same margin as the watched test, so a panel with equal close and watch times closes
    // as watched.
    if (panel_->close_after_s > 0 && panel_->shown_s + 1e-4f >= panel_->close_after_s) press_close();
}

}  // namespace fh
