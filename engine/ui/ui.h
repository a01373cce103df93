// The retained UI of one World: lays out every canvas, takes the pointer from Input each
// frame and hit-tests it front to back (later siblings and deeper children are in front),
// dispatches presses, releases, clicks and slider drags, and builds the back-to-front draw
// list the platform draws. Tests and replays drive it by element path ("Canvas/Pause/Resume").
#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/world.h"
#include "engine/ui/image.h"
#include "engine/ui/pointer_tracker.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/rich_text.h"

namespace eng {

/// One thing to draw, in screen pixels with the origin top-left.
struct UiDrawItem {
  enum class Kind { Image, Text };
  Kind kind = Kind::Image;
  ObjectId source = 0;  ///< the element's GameObject
  Rect rect;            ///< the element's rectangle
  Color color;          ///< tint with every group alpha applied
  float rotation = 0;   ///< degrees about z (counter-clockwise), about the rect's centre
  int sortingOrder = 0;  ///< its canvas layer's order (Canvas::kOverlayOrder and up: over the overlay)
  // Image
  std::string texture;                   ///< asset path; empty for a plain colour
  std::shared_ptr<Texture> textureData;  ///< the loaded texture, if any
  float fillAmount = 1;                  ///< 0..1
  FillMethod fillMethod = FillMethod::Horizontal;
  int fillOrigin = 0;
  Rect fillRect;  ///< the filled part for horizontal and vertical fills
  // Text
  std::vector<TextRun> runs;  ///< colours carry the group alpha too
  float fontSize = 0;         ///< pixels (canvas size times scale)
  TextAnchor alignment = TextAnchor::UpperLeft;
};

/// One laid-out element, in draw order.
struct UiElement {
  GameObject* object = nullptr;
  UiFrame frame;
  Rect rect;                 ///< screen pixels, origin top-left
  float alpha = 1;           ///< product of the group alphas above
  bool interactable = true;  ///< every group above allows interaction
  bool blocksRaycasts = true;
  int sortingOrder = 0;  ///< order of the canvas layer it draws in
};

/// Where the pointer landed.
struct UiHit {
  GameObject* element = nullptr;  ///< front-most element that catches the pointer
  GameObject* handler = nullptr;  ///< the element (or ancestor) whose button, slider or trigger takes it
};

/// Retained UI module of a World.
class Ui : public WorldModule {
 public:
  explicit Ui(World& world);
  static Ui& of(World& world) { return world.module<Ui>(); }

  void onFrameStart() override;

  /// Every active element of every enabled canvas, back to front: canvas layers by their
  /// sorting order (see Canvas), each in hierarchy order.
  std::vector<UiElement> layout() const;
  /// What the platform draws this frame, back to front.
  std::vector<UiDrawItem> buildDrawList() const;

  /// The element at a path of names from its canvas object ("Canvas/Pause/ResumeButton"),
  /// inactive ones included; nullptr when there is none.
  GameObject* find(std::string_view path) const;
  GameObject* findElement(std::string_view path) const { return find(path); }
  /// Front-most element under a screen point (pixels, origin top-left).
  UiHit hitTest(Vec2 screen) const { return hitTest(screen, layout()); }
  /// The same over a layout() taken since the last change, for many points at once.
  UiHit hitTest(Vec2 screen, const std::vector<UiElement>& layout) const;

  /// Presses and releases at the centre of the element at `path`, through the same hit test
  /// as a finger; true when a click reached that element (or the button it sits on).
  bool click(std::string_view path);
  /// Presses at the element's centre (a finger held until pointerUp).
  bool pointerDown(std::string_view path);
  /// Releases the press of pointerDown at the element's centre.
  bool pointerUp(std::string_view path);

  /// Pointer events at screen points (pixels, origin top-left); `finger` tells fingers apart.
  void pointerDownAt(Vec2 screen, int finger = 0);
  void pointerMoveAt(Vec2 screen, int finger = 0);
  /// Returns the id of the element whose button this release clicked, or 0.
  ObjectId pointerUpAt(Vec2 screen, int finger = 0);

  /// True while a pointer holds this element down.
  bool isPressed(const GameObject& element) const;

  /// Called before a scripted finger (click, pointerDown by path) lands, so on-screen touch
  /// controls that a touch reveals are up before it is hit-tested. One at a time: the last
  /// owner's; removing it is a no-op for any other owner (a scene's switch going while the
  /// next scene's is already in).
  void setFingerListener(ObjectId owner, std::function<void()> fn) {
    fingerOwner_ = owner;
    fingerListener_ = std::move(fn);
  }
  void removeFingerListener(ObjectId owner) {
    if (owner == fingerOwner_) fingerListener_ = {}, fingerOwner_ = 0;
  }

 private:
  struct Press {
    Ref<GameObject> handler;
    bool dragging = false;
  };
  static constexpr int kScriptFinger = 1 << 20;
  bool centreOf(std::string_view path, const char* what, GameObject*& go, Vec2& centre) const;

  World& world_;
  PointerTracker tracker_;
  std::map<int, Press> presses_;
  std::function<void()> fingerListener_;
  ObjectId fingerOwner_ = 0;
};

}  // namespace eng
