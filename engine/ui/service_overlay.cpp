/*
 * Reads the state of the ad and notification services anew on each call and draws it as banner,
 * full-screen card and toast, each over the one before. It all goes into the overlay's top layer,
 * which has to be begun before the first rectangle. The gui's colour, enabled flag and covered
 * flag are replaced while drawing and put back at the end.
 */
#include "engine/ui/service_overlay.h"

#include <algorithm>
#include <cmath>

#include "engine/services/ads.h"
#include "engine/services/notifications.h"
#include "engine/services/screen.h"
#include "engine/services/service_pump.h"
#include "engine/ui/gui.h"

namespace eng {
namespace {

Vec2 bannerSize(BannerSize s, float w, float h) {
  switch (s) {
    case BannerSize::Banner:
      return {320, 50};
    case BannerSize::LargeBanner:
      return {320, 100};
    case BannerSize::MediumRectangle:
      return {300, 250};
    case BannerSize::FullBanner:
      return {468, 60};
    case BannerSize::Leaderboard:
      return {728, 90};
    case BannerSize::AdaptiveFullWidth:
      // The height is 8% of the screen's, at least 50: a 720 px high screen gives 57.6, rounded to
      // 58, and a 400 px one gives 32, raised to 50.
      return {w, std::clamp(std::round(h * 0.08f), 50.f, 90.f * std::max(1.f, h / 720.f))};
  }
  return {320, 50};
}

Rect bannerRect(float w, float h) {
  Vec2 s = bannerSize(Ads::bannerSize(), w, h);
  // Keeps a banner wider than the screen from getting a negative x: 728 on a 600 px wide screen
  // becomes 600 at x 0.
  s.x = std::min(s.x, w);
  float cx = (w - s.x) * 0.5f, right = w - s.x, bottom = h - s.y;
  switch (Ads::bannerPosition()) {
    case BannerPosition::Top:
      return {cx, 0, s.x, s.y};
    case BannerPosition::Bottom:
      return {cx, bottom, s.x, s.y};
    case BannerPosition::TopLeft:
      return {0, 0, s.x, s.y};
    case BannerPosition::TopRight:
      return {right, 0, s.x, s.y};
    case BannerPosition::BottomLeft:
      return {0, bottom, s.x, s.y};
    case BannerPosition::BottomRight:
      return {right, bottom, s.x, s.y};
    case BannerPosition::Center:
      return {cx, (h - s.y) * 0.5f, s.x, s.y};
  }
  return {cx, bottom, s.x, s.y};
}

}  // namespace

ServiceOverlay::ServiceOverlay(World& world) : world_(world) { world.module<ServicePump>(); }

void ServiceOverlay::onEndGUI() { draw(Gui::of(world_)); }

void ServiceOverlay::draw(Gui& gui) {
  float w = float(Screen::width()), h = float(Screen::height());
  // Texts and the close button grow with the screen, so they read the same at 720p and 4K.
  const float k = std::max(1.f, h / 720.f);
  // Font sizes are whole pixels: at a height of 1080 k is 1.5 and px(16) gives 24; below 720 k
  // stays 1.
  auto px = [k](float v) { return int(std::lround(v * k)); };
  gui.beginTopLayer();
  // Kept for the end of the call. The card's button must run enabled, untinted and not covered,
  // whatever the game left set.
  Color keepColor = gui.color;
  bool keepEnabled = gui.enabled;
  bool keepCovered = gui.coveredByAd_;
  gui.color = {1, 1, 1, 1};
  gui.enabled = true;
  gui.coveredByAd_ = false;

  if (Ads::bannerVisible()) {
    Rect r = bannerRect(w, h);
    gui.drawRect(r, {0.15f, 0.15f, 0.18f, 0.95f});
    gui.label(r, "Advertisement", px(16), TextAnchor::MiddleCenter);
  }

  if (AdKind kind = Ads::showing(); kind != AdKind::None) {
    gui.drawRect({0, 0, w, h}, {0, 0, 0, 0.7f});
    Rect card{w * 0.2f, h * 0.2f, w * 0.6f, h * 0.6f};
    // A dark card with white text, like every other panel, edged in the accent colour.
    const float edge = 3 * k;
    // The larger accent rectangle goes first; the card drawn over it leaves only the edge showing.
    gui.drawRect({card.x - edge, card.y - edge, card.width + 2 * edge, card.height + 2 * edge}, {1, 0.55f, 0.1f, 1});
    gui.drawRect(card, {0.07f, 0.09f, 0.13f, 1});
    // Rounded up, so 4.2 s left reads 5 and 0 appears only once no time is left.
    int left = int(std::ceil(Ads::showingRemaining()));
    std::string title = kind == AdKind::RewardedVideo ? "Rewarded video" : "Advertisement";
    gui.label({card.x, card.y + 20 * k, card.width, 40 * k}, title, px(28), TextAnchor::MiddleCenter);
    gui.label({card.x, card.y + card.height * 0.5f - 20 * k, card.width, 40 * k},
              kind == AdKind::RewardedVideo ? "Reward in " + std::to_string(left) + " s"
                                            : "Closes in " + std::to_string(left) + " s",
              px(20), TextAnchor::MiddleCenter);
    gui.fontSize = px(16);
    // The keys close it too (the menus' Enter and Escape, the pad's A and B): the button
    // wears the focus ring they act on.
    const Rect close{card.x + card.width - 150 * k, card.y + card.height - 64 * k, 130 * k, 44 * k};
    const float ring = 3 * k;
    const Color white{1, 1, 1, 1};
    // Four bars form the ring, one ring width clear of the button: at k = 1 the 130 by 44 button
    // gets a frame of 142 by 56 outside.
    gui.drawRect({close.x - 2 * ring, close.y - 2 * ring, close.width + 4 * ring, ring}, white);
    gui.drawRect({close.x - 2 * ring, close.y + close.height + ring, close.width + 4 * ring, ring}, white);
    gui.drawRect({close.x - 2 * ring, close.y - 2 * ring, ring, close.height + 4 * ring}, white);
    gui.drawRect({close.x + close.width + ring, close.y - 2 * ring, ring, close.height + 4 * ring}, white);
    if (gui.button(close, "Close")) Ads::closeShowing();
    gui.label({card.x + 20 * k, close.y, card.width - close.width - 60 * k, close.height}, "Enter or Escape closes",
              px(16), TextAnchor::MiddleLeft);
  }

  const auto& toasts = Notifications::toasts();
  if (!toasts.empty()) {
    // One toast at a time: the others wait until they reach the front of the list.
    const Notification& n = toasts.front().notification;
    Rect r{w * 0.25f, 16 * k, w * 0.5f, 80 * k};
    Color c = n.color;
    gui.drawRect(r, {c.r, c.g, c.b, 0.95f});
    gui.label({r.x + 12 * k, r.y + 8 * k, r.width - 24 * k, 28 * k}, n.title, px(20), TextAnchor::UpperLeft);
    gui.label({r.x + 12 * k, r.y + 40 * k, r.width - 24 * k, 32 * k}, n.message, px(16), TextAnchor::UpperLeft);
  }

  gui.color = keepColor;
  gui.enabled = keepEnabled;
  gui.coveredByAd_ = keepCovered;
}

}  // namespace eng
