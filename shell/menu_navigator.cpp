/*
 * Moves a focus through the buttons and sliders of a canvas and presses them from keys or gamepad.
 * Each update runs in a fixed order: a showing ad takes the keys first, then the back key, then
 * the reachable elements are gathered and the focus is corrected against them. Only after that do
 * direction keys move it, submit press it and the frame get drawn around it. The focus, the stack
 * of opened panels and the held direction carry over from frame to frame.
 */
#include "shell/menu_navigator.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/services/ads.h"
#include "engine/services/cursor.h"
#include "engine/services/screen.h"
#include "engine/ui/canvas.h"
#include "engine/ui/slider.h"
#include "engine/ui/ui.h"

namespace game {

ENG_REGISTER(MenuNavigator);

namespace {

constexpr float kFirstRepeat = 0.45f;  // seconds a direction is held before it repeats
constexpr float kRepeat = 0.15f;       // seconds between repeats

eng::Vec2 centre(const eng::GameObject& go) {
  eng::Rect r = go.get<eng::RectTransform>() ? go.get<eng::RectTransform>()->screenRect() : eng::Rect{};
  return {r.x + r.width / 2, r.y + r.height / 2};
}

// A Button decides alone: if it is not interactable the object is refused, even with a usable
// Slider beside it.
bool takesFocus(const eng::GameObject& go) {
  if (auto* b = go.get<eng::Button>()) return b->isInteractable();
  if (auto* s = go.get<eng::Slider>()) return s->isInteractable();
  return false;
}

// Depth first, parent before children, which gives the hierarchy order. An inactive object cuts
// off its whole subtree.
void collect(eng::GameObject& go, std::vector<eng::GameObject*>& out) {
  if (!go.activeInHierarchy()) return;
  if (go.get<eng::RectTransform>() && takesFocus(go)) out.push_back(&go);
  for (eng::Transform* c : go.transform().children()) collect(c->gameObject(), out);
}

}  // namespace

void NavPanel::describe(eng::Describe<NavPanel>& d) {
  d.field("Panel", &NavPanel::Panel).field("Back", &NavPanel::Back).field("Start", &NavPanel::Start);
}

// Searches from the end, because the last open entry holds the focus. The result points into
// Panels, so it is good only while that vector is unchanged.
const NavPanel* MenuNavigator::openPanel() const {
  for (auto it = Panels.rbegin(); it != Panels.rend(); ++it)
    if (it->Panel && it->Panel->activeInHierarchy()) return &*it;
  return nullptr;
}

std::vector<eng::GameObject*> MenuNavigator::candidates() const {
  std::vector<eng::GameObject*> all, out;
  const NavPanel* panel = openPanel();
  // Three scopes: the open panel, nothing at all on a play screen without one, or else everything
  // under this object.
  eng::GameObject* root = panel ? panel->Panel.get() : OnlyInPanels ? nullptr : &gameObject();
  if (!root) return out;
  collect(*root, all);
  // Only what a finger could reach: an element under a dialog is not in the road.
  eng::Ui& ui = eng::Ui::of(const_cast<eng::World&>(world()));
  if (all.empty()) return out;
  // One layout serves all the hit tests below instead of one for each element.
  const std::vector<eng::UiElement> laidOut = ui.layout();
  // An element stays only if a hit at its centre is handled by that same element, so one whose
  // centre is covered drops out.
  for (eng::GameObject* go : all)
    if (ui.hitTest(centre(*go), laidOut).handler == go) out.push_back(go);
  return out;
}

void MenuNavigator::move(eng::Vec2 dir) {
  eng::GameObject* from = focus_.get();
  if (!from) return;
  // On a slider, left and right change the value by a tenth of its range (0.1 for 0..1) and the
  // focus stays; up and down leave it like a button.
  if (auto* s = from->get<eng::Slider>(); s && dir.x != 0) {
    s->setValue(s->value() + dir.x * (s->maxValue - s->minValue) / 10.f);
    return;
  }
  const eng::Vec2 c = centre(*from);
  eng::GameObject* best = nullptr;
  float bestScore = std::numeric_limits<float>::max();
  for (eng::GameObject* go : candidates()) {
    if (go == from) continue;
    const eng::Vec2 d = centre(*go) - c;  // screen pixels, y down
    // `dir` has y up while `d` has y down, hence the minus. For dir (0, 1) and d (30, -100), along
    // is 100 and across is 30, so the score is 160; an element straight above at 150 pixels scores
    // 150 and wins.
    const float along = d.x * dir.x - d.y * dir.y;
    const float across = std::abs(d.x * dir.y + d.y * dir.x);
    // Drops what lies behind or level with the current element, to within a pixel.
    if (along <= 1) continue;
    const float score = along + 2 * across;
    if (score < bestScore) bestScore = score, best = go;
  }
  // With nothing in that direction the focus stays where it is; it does not wrap round.
  if (best) focus_ = best;
}

void MenuNavigator::placeFrame() {
  eng::RectTransform* frame = FocusFrame.get();
  if (!frame) return;
  eng::GameObject* f = focus_.get();
  frame->gameObject().setActive(f != nullptr);
  if (!f) return;
  const eng::Canvas* canvas = frame->gameObject().getInParent<eng::Canvas>();
  const float s = canvas ? canvas->scaleFactor() : 1;
  const eng::Rect r = f->get<eng::RectTransform>()->screenRect();
  const float screenH = float(eng::Screen::height());
  // Equal anchors make sizeDelta the frame's full size, and the bottom left corner becomes its
  // origin.
  frame->anchorMin = frame->anchorMax = frame->pivot = {0, 0};
  // Turns pixels from the top into canvas units from the bottom. On a 1080 pixel screen with scale
  // 2 and margin 6, an element at y 100 and 60 high gives (1080 - 100 - 60) / 2 - 6 = 454, and a
  // frame height of 60 / 2 + 12 = 42.
  frame->anchoredPosition = {r.x / s - FocusMargin, (screenH - r.y - r.height) / s - FocusMargin};
  frame->sizeDelta = {r.width / s + 2 * FocusMargin, r.height / s + 2 * FocusMargin};
}

void MenuNavigator::keepCursorUsable(bool menuUp) {
  // A play screen may hide and lock the mouse for looking around; a menu needs it back, and
  // play gets it the way it was once the menu closes.
  if (menuUp && !cursorFreed_) {
    // A cursor that is already usable is not recorded, so closing the menu then restores nothing.
    if (eng::Cursor::visible() && eng::Cursor::lockState() == eng::CursorLockMode::None) return;
    cursorFreed_ = true;
    // The old state must be read before the two calls below overwrite it.
    keptVisible_ = eng::Cursor::visible();
    keptLock_ = eng::Cursor::lockState();
    eng::Cursor::setVisible(true);
    eng::Cursor::setLockState(eng::CursorLockMode::None);
  } else if (!menuUp && cursorFreed_) {
    cursorFreed_ = false;
    eng::Cursor::setVisible(keptVisible_);
    eng::Cursor::setLockState(keptLock_);
  }
}

// Gives one direction at most: the direction pad goes before the axes, and horizontal before
// vertical.
eng::Vec2 MenuNavigator::pressedDirection() const {
  // A key pressed and let go between two frames is gone from the axis; its press still counts.
  const eng::Input& in = world().input();
  const auto& axes = in.axisBindings();
  auto pressed = [&](const char* axis, bool positive) {
    auto it = axes.find(axis);
    if (it == axes.end()) return false;
    for (eng::Key k : positive ? it->second.positive : it->second.negative)
      if (in.getKeyDown(k)) return true;
    return false;
  };
  // The gamepad's direction pad: its keys pick weapons in play, so no axis binds them.
  if (in.getKeyDown(eng::Key::JoystickDpadRight)) return {1, 0};
  if (in.getKeyDown(eng::Key::JoystickDpadLeft)) return {-1, 0};
  if (in.getKeyDown(eng::Key::JoystickDpadUp)) return {0, 1};
  if (in.getKeyDown(eng::Key::JoystickDpadDown)) return {0, -1};
  if (pressed("Horizontal", true)) return {1, 0};
  if (pressed("Horizontal", false)) return {-1, 0};
  if (pressed("Vertical", true)) return {0, 1};
  if (pressed("Vertical", false)) return {0, -1};
  return {0, 0};
}

// Needs a non-empty `cands`, since it may fall back to the first; update returns earlier when
// there is none.
void MenuNavigator::followScope(const NavPanel* panel, const std::vector<eng::GameObject*>& cands) {
  auto has = [&](eng::GameObject* go) { return go && std::find(cands.begin(), cands.end(), go) != cands.end(); };
  // Panels that closed give the focus back to what opened them.
  while (!opened_.empty() && !(opened_.back().panel && opened_.back().panel->activeInHierarchy())) {
    eng::GameObject* opener = opened_.back().opener.get();
    opened_.pop_back();
    if (has(opener)) focus_ = opener;
  }
  eng::GameObject* now = panel ? panel->Panel.get() : nullptr;
  if (now && (opened_.empty() || opened_.back().panel.get() != now)) {
    // Stores the focus as the opener before the next lines move it into the panel.
    opened_.push_back({now, focus_});
    eng::GameObject* start = panel->Start ? &panel->Start->gameObject() : nullptr;
    focus_ = has(start) ? start : cands.front();
  }
}

void MenuNavigator::followPointer(const std::vector<eng::GameObject*>& cands) {
  const eng::Input& in = world().input();
  // A mouse at rest must not pull the focus back from the keys, so only movement counts.
  if (in.mouseDelta() == eng::Vec2{0}) return;
  const eng::Vec2 p = in.mousePosition();
  eng::Ui& ui = eng::Ui::of(world());
  // The mouse position has y up and the hit test y down, hence the flip.
  eng::GameObject* under = ui.hitTest({p.x, float(eng::Screen::height()) - p.y}).handler;
  if (under && std::find(cands.begin(), cands.end(), under) != cands.end()) focus_ = under;
}

void MenuNavigator::update() {
  const eng::Input& in = world().input();
  const bool submit = in.getButtonDown("Submit"), back = in.getButtonDown("Cancel");
  // While an ad shows, the keys do nothing but close it, and the menu beneath neither moves nor
  // clicks.
  if (eng::Ads::showing() != eng::AdKind::None) {
    if (submit || back) eng::Ads::closeShowing();
    if (FocusFrame) FocusFrame->gameObject().setActive(false);
    return;
  }
  const NavPanel* panel = openPanel();
  // A screen that is not limited to panels counts as a menu all the time.
  keepCursorUsable(panel != nullptr || !OnlyInPanels);
  if (back) {
    // An open panel shuts out the canvas's own BackButton, even when the panel names none.
    eng::Button* b = panel ? panel->Back.get() : BackButton.get();
    if (panel && !b)
      for (eng::GameObject* go : candidates())
        if (go->name == "Back" && go->get<eng::Button>()) {
          b = go->get<eng::Button>();
          break;
        }
    if (b && b->gameObject().activeInHierarchy() && b->isInteractable()) {
      b->click();
      // Ends the frame here, so the focus is next worked out after the click has taken effect.
      return;
    }
  }
  std::vector<eng::GameObject*> cands = candidates();
  if (cands.empty()) {
    focus_ = nullptr;
    placeFrame();
    return;
  }
  followScope(panel, cands);
  followPointer(cands);
  // Catches a focus that was hidden, disabled, covered or never set.
  if (std::find(cands.begin(), cands.end(), focus_.get()) == cands.end()) focus_ = cands.front();

  eng::Vec2 dir{0};
  float h = in.getAxisRaw("Horizontal"), v = in.getAxisRaw("Vertical");
  // Each pad key adds or takes 1, so opposite keys cancel out.
  h += float(in.getKey(eng::Key::JoystickDpadRight)) - float(in.getKey(eng::Key::JoystickDpadLeft));
  v += float(in.getKey(eng::Key::JoystickDpadUp)) - float(in.getKey(eng::Key::JoystickDpadDown));
  // Below half deflection nothing counts, and the stronger axis wins: h 0.6 with v -0.8 gives (0,
  // -1). A tie goes to horizontal.
  if (std::abs(h) > 0.5f && std::abs(h) >= std::abs(v))
    dir = {h > 0 ? 1.f : -1.f, 0};
  else if (std::abs(v) > 0.5f)
    dir = {0, v > 0 ? 1.f : -1.f};
  // Unscaled time keeps the repeat running while the game's time is frozen.
  const float now = world().time().unscaledTime;
  if (const eng::Vec2 tapped = pressedDirection(); tapped != eng::Vec2{0}) {
    move(tapped);
    // Remembers what is still held, so the same press does not move the focus again next frame. A
    // key held from time 0 moves at 0, then at about 0.45 and 0.60 seconds.
    heldDir_ = dir;
    nextRepeat_ = now + kFirstRepeat;
  } else if (dir != heldDir_) {
    // Reached when the axes change without a fresh key press, as with a stick, and on release,
    // when `dir` is zero and only the state is updated.
    heldDir_ = dir;
    if (dir != eng::Vec2{0}) move(dir);
    nextRepeat_ = now + kFirstRepeat;
  } else if (dir != eng::Vec2{0} && now >= nextRepeat_) {
    move(dir);
    nextRepeat_ = now + kRepeat;
  }
  // Comes after the move, so a direction and submit in one frame press the newly focused button. A
  // focused slider ignores submit.
  if (submit)
    if (auto* b = focus_ ? focus_->get<eng::Button>() : nullptr) b->click();
  placeFrame();
}

void MenuNavigator::describe(eng::Describe<MenuNavigator>& d) {
  d.field("Panels", &MenuNavigator::Panels)
      .field("BackButton", &MenuNavigator::BackButton)
      .field("OnlyInPanels", &MenuNavigator::OnlyInPanels)
      .field("FocusFrame", &MenuNavigator::FocusFrame)
      .field("FocusMargin", &MenuNavigator::FocusMargin);
}

}  // namespace game
