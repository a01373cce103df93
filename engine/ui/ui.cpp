/*
 * Turns the canvases into one back-to-front list of elements, from which both the hit test and the
 * draw list are made, so what is drawn in front within the UI is also tried first. Pointer events
 * and presses by path go through the same pointerDownAt and pointerUpAt. These share presses_,
 * which maps each finger to the handler it went down on: a press adds the entry, moves use it, and
 * the release removes it. Bindings run in the middle of this and may destroy objects, so handlers
 * are kept as Ref and read again afterwards.
 */
#include "engine/ui/ui.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/services/ads.h"
#include "engine/services/screen.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/event_trigger.h"
#include "engine/ui/service_overlay.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"

namespace eng {
namespace {

// The first enabled component of the type, so a disabled one does not hide an enabled one after it
// on the same object.
template <class T>
T* enabledOn(const GameObject& go) {
  for (T* c : go.getAll<T>())
    if (c->enabled()) return c;
  return nullptr;
}

bool hasHandler(const GameObject& go) {
  return enabledOn<Button>(go) || enabledOn<Slider>(go) || enabledOn<EventTrigger>(go);
}

// One reason is enough: an image with raycastTarget off still catches the pointer if the object
// also has a button.
bool catchesPointer(const GameObject& go) {
  if (auto* i = enabledOn<Image>(go); i && i->raycastTarget) return true;
  if (auto* t = enabledOn<Text>(go); t && t->raycastTarget) return true;
  return hasHandler(go);
}

// The element itself or the nearest ancestor (up to its canvas) that takes pointer events.
GameObject* handlerOf(GameObject& go) {
  for (Transform* t = &go.transform(); t; t = t->parent()) {
    if (hasHandler(t->gameObject())) return &t->gameObject();
    if (t->gameObject().get<Canvas>() && !t->parent()) break;
  }
  return nullptr;
}

// One inert control makes the whole object inert, even if it also carries an event trigger; a
// trigger alone depends only on the groups.
bool handlerLive(const GameObject& h) {
  if (auto* b = enabledOn<Button>(h); b && !b->isInteractable()) return false;
  if (auto* s = enabledOn<Slider>(h); s && !s->isInteractable()) return false;
  return groupsAllowInteraction(h);
}

Color mul(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

// An object without a RectTransform takes the frame of its nearest ancestor that has one or is a
// canvas; with neither, it takes the whole screen at scale 1.
UiFrame frameOf(const GameObject& go) {
  for (const Transform* t = &go.transform(); t; t = t->parent()) {
    if (auto* rt = t->gameObject().get<RectTransform>()) return rt->frame();
    if (auto* c = t->gameObject().get<Canvas>()) return UiFrame::ofCanvas(*c);
  }
  UiFrame f;
  f.size = {float(Screen::width()), float(Screen::height())};
  return f;
}

// The elements of one canvas layer, in hierarchy order.
struct Layer {
  int order = 0;
  std::vector<UiElement> elements;
};

// Group state and layer are passed by value, so a change made here reaches this subtree but not
// the siblings that follow. The layer is an index because push_back may move the vector's
// contents.
void walk(GameObject& go, const UiFrame& frame, float alpha, bool interactable, bool blocks, size_t layer,
          std::vector<Layer>& layers) {
  if (!go.activeSelf() || go.isDestroyed()) return;
  // A nested canvas that sorts by itself opens a layer of its own for its subtree.
  if (auto* c = go.get<Canvas>(); c && c->overrideSorting && !layers[layer].elements.empty()) {
    // The emptiness test above keeps a root canvas, whose layer was just opened by layout(), from
    // opening a second one.
    layers.push_back({c->sortingOrder, {}});
    layer = layers.size() - 1;
  }
  // Groups multiply down the tree: 0.5 inside 0.5 gives alpha 0.25. A group that ignores its
  // parents starts again from its own values, here 0.5, and can also turn interaction back on.
  for (auto* g : go.getAll<CanvasGroup>()) {
    if (!g->enabled()) continue;
    if (g->ignoreParentGroups) {
      alpha = g->alpha, interactable = g->interactable, blocks = g->blocksRaycasts;
    } else {
      alpha *= g->alpha, interactable = interactable && g->interactable, blocks = blocks && g->blocksRaycasts;
    }
  }
  // The parent is added before its children, which puts them in front of it.
  layers[layer].elements.push_back({&go, frame, frame.screenRect(), alpha, interactable, blocks, layers[layer].order});
  // Copy: the list of children is only read, but a layout must not hold references across calls.
  std::vector<Transform*> kids = go.transform().children();
  for (Transform* c : kids)
    walk(c->gameObject(), frame.child(c->gameObject()), alpha, interactable, blocks, layer, layers);
}

}  // namespace

Ui::Ui(World& world) : world_(world) { world.module<ServiceOverlay>(); }

std::vector<UiElement> Ui::layout() const {
  std::vector<Canvas*> roots;
  for (Canvas* c : world_.findObjectsOfType<Canvas>()) {
    // Only outermost canvases start a walk; a nested one is reached from its root and would
    // otherwise be laid out twice.
    bool nested = false;
    for (Transform* t = c->transform().parent(); t && !nested; t = t->parent())
      nested = t->gameObject().get<Canvas>() != nullptr;
    if (!nested) roots.push_back(c);
  }
  std::vector<Layer> layers;
  for (Canvas* c : roots) {
    layers.push_back({c->sortingOrder, {}});
    walk(c->gameObject(), UiFrame::ofCanvas(*c), 1, true, true, layers.size() - 1, layers);
  }
  // Stable: layers of one order keep the order of their canvases in the scene.
  std::stable_sort(layers.begin(), layers.end(), [](const Layer& a, const Layer& b) { return a.order < b.order; });
  std::vector<UiElement> out;
  for (Layer& l : layers) out.insert(out.end(), l.elements.begin(), l.elements.end());
  return out;
}

UiHit Ui::hitTest(Vec2 p, const std::vector<UiElement>& els) const {
  // Runs from the last element, the front-most, to the first; testing before the decrement keeps
  // the unsigned index from wrapping, also for an empty list.
  for (size_t i = els.size(); i-- > 0;) {
    const UiElement& e = els[i];
    if (!e.blocksRaycasts || !e.rect.contains(p) || !catchesPointer(*e.object)) continue;
    GameObject* h = handlerOf(*e.object);
    // An inert button or slider lets the pointer through to what lies behind it.
    if (h && !handlerLive(*h)) continue;
    // The handler may be null: a plain panel that catches the pointer stops it here without taking
    // the press.
    return {e.object, h};
  }
  return {};
}

void Ui::pointerDownAt(Vec2 p, int finger) {
  UiHit hit = hitTest(p);
  if (!hit.handler) return;
  Ref<GameObject> handler = hit.handler;
  // Entered before the binding runs, so the element already counts as pressed there.
  presses_[finger] = {handler, false};
  if (auto* et = enabledOn<EventTrigger>(*hit.handler)) et->pointerDown.invoke(uiPath(*hit.handler) + " pointerDown");
  // The binding may have destroyed the object, so it is read again through the Ref.
  GameObject* h = handler.get();
  if (!h) return;
  if (auto* s = enabledOn<Slider>(*h); s && s->isInteractable()) {
    // Looked up afresh because the binding may have released this finger or pressed something else
    // with it; only a press still on this handler becomes a drag.
    if (auto it = presses_.find(finger); it != presses_.end() && it->second.handler == h) it->second.dragging = true;
    s->setFromPointer(p);
  }
}

void Ui::pointerMoveAt(Vec2 p, int finger) {
  auto it = presses_.find(finger);
  // Only slider presses follow the pointer. There is no hit test, so a drag goes on outside the
  // slider's rectangle.
  if (it == presses_.end() || !it->second.dragging) return;
  if (GameObject* h = it->second.handler.get())
    if (auto* s = enabledOn<Slider>(*h); s && s->isInteractable()) s->setFromPointer(p);
}

ObjectId Ui::pointerUpAt(Vec2 p, int finger) {
  auto it = presses_.find(finger);
  if (it == presses_.end()) return 0;
  Ref<GameObject> handler = it->second.handler;
  // Removed before any binding runs, so the element no longer counts as held by this finger there.
  presses_.erase(it);
  GameObject* h = handler.get();
  if (!h) return 0;
  // The release goes to the pressed element wherever the pointer is let go.
  if (auto* et = enabledOn<EventTrigger>(*h)) et->pointerUp.invoke(uiPath(*h) + " pointerUp");
  h = handler.get();
  if (!h) return 0;
  auto* b = enabledOn<Button>(*h);
  // A click needs the release to land on the handler that was pressed: pressing a button and
  // sliding off it fires pointerUp but returns 0.
  if (!b || hitTest(p).handler != h) return 0;
  // Read before the click, whose bindings may destroy the object.
  ObjectId id = h->id();
  return b->click() ? id : 0;
}

void Ui::onFrameStart() {
  // A full-screen ad card lies over the UI: new presses land on the card, not on the game.
  bool covered = Ads::showing() != AdKind::None;
  // The card holds back only new presses; moves and releases still go through, so a press begun
  // before it can end. An ad opened by an event in this loop counts as covering from the next
  // frame.
  for (const PointerEvent& e : tracker_.poll(world_.input(), float(Screen::height()))) {
    switch (e.type) {
      case PointerEvent::Type::Down:
        if (!covered) pointerDownAt(e.position, e.finger);
        // The press is the UI's (a button, a slider, a card over the game): not a shot.
        if (e.finger == 0 && (covered || presses_.count(0))) world_.input().capturePointerPress();
        break;
      case PointerEvent::Type::Move:
        pointerMoveAt(e.position, e.finger);
        break;
      case PointerEvent::Type::Up:
        pointerUpAt(e.position, e.finger);
        break;
    }
  }
}

// Splits off the first name: "Canvas/Pause/Resume" looks for "Pause/Resume" under each root called
// "Canvas". Names may repeat, so the first match active in the hierarchy wins, and the first
// inactive one is returned only if there is none.
GameObject* Ui::find(std::string_view path) const {
  if (path.empty()) return nullptr;
  size_t slash = path.find('/');
  std::string_view first = path.substr(0, slash);
  std::string_view rest = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  GameObject* fallback = nullptr;
  auto consider = [&](GameObject* root) -> GameObject* {
    GameObject* g = root;
    if (!rest.empty()) {
      Transform* t = root->transform().find(rest);
      g = t ? &t->gameObject() : nullptr;
    }
    if (g && g->activeInHierarchy()) return g;
    if (g && !fallback) fallback = g;
    return nullptr;
  };
  for (GameObject* r : world_.roots())
    if (r->name == first)
      if (GameObject* g = consider(r)) return g;
  // A canvas placed under another object is addressed from the canvas itself.
  for (GameObject* o : world_.liveObjects())
    if (o->name == first && o->transform().parent() && o->get<Canvas>())
      if (GameObject* g = consider(o)) return g;
  return fallback;
}

bool Ui::centreOf(std::string_view path, const char* what, GameObject*& go, Vec2& centre) const {
  go = find(path);
  if (!go) {
    logError(std::string("UI: ") + what + ": no element at \"" + std::string(path) + "\"");
    return false;
  }
  // Taken from the frame rather than layout(), so inactive elements have a centre too.
  Rect r = frameOf(*go).screenRect();
  centre = {r.x + r.width * 0.5f, r.y + r.height * 0.5f};
  return true;
}

bool Ui::click(std::string_view path) {
  // Runs before the lookup, since it may activate controls and find() prefers active elements.
  if (fingerListener_) fingerListener_();
  GameObject* go = nullptr;
  Vec2 c;
  if (!centreOf(path, "click", go, c) || !go->activeInHierarchy()) return false;
  // The handler may sit above the named element, as a button does above its label, so the element
  // and all its ancestors count as reached. If something else lies over the centre, that gets the
  // press and the result is false.
  std::set<ObjectId> chain;
  for (Transform* t = &go->transform(); t; t = t->parent()) chain.insert(t->gameObject().id());
  // Scripted presses have a finger number of their own, so they do not replace the press of finger
  // 0.
  pointerDownAt(c, kScriptFinger);
  ObjectId clicked = pointerUpAt(c, kScriptFinger);
  return clicked != 0 && chain.count(clicked) > 0;
}

bool Ui::pointerDown(std::string_view path) {
  if (fingerListener_) fingerListener_();
  GameObject* go = nullptr;
  Vec2 c;
  if (!centreOf(path, "pointerDown", go, c) || !go->activeInHierarchy()) return false;
  std::set<ObjectId> chain;
  for (Transform* t = &go->transform(); t; t = t->parent()) chain.insert(t->gameObject().id());
  pointerDownAt(c, kScriptFinger);
  auto it = presses_.find(kScriptFinger);
  // False also when the binding has already ended the press or destroyed the handler.
  return it != presses_.end() && it->second.handler && chain.count(it->second.handler.get()->id()) > 0;
}

bool Ui::pointerUp(std::string_view path) {
  GameObject* go = nullptr;
  Vec2 c;
  if (!centreOf(path, "pointerUp", go, c)) return false;
  // The result says whether a scripted press was held, not whether a click came of it. Unlike the
  // press, the release does not need the element to be active.
  bool held = presses_.count(kScriptFinger) > 0;
  pointerUpAt(c, kScriptFinger);
  return held;
}

bool Ui::isPressed(const GameObject& element) const {
  // Compares with the handler, so a label on a held button does not count as pressed itself.
  for (auto& [finger, press] : presses_)
    if (press.handler.get() == &element) return true;
  return false;
}

std::vector<UiDrawItem> Ui::buildDrawList() const {
  std::vector<UiDrawItem> out;
  for (const UiElement& e : layout()) {
    const GameObject& go = *e.object;
    Color tint{1, 1, 1, 1};
    if (auto* b = enabledOn<Button>(go))
      tint = !b->isInteractable() ? b->disabledColor : isPressed(go) ? b->pressedColor : b->normalColor;
    // The image goes in before the text of the same object, so the text is drawn over it; the
    // button's tint colours only the image.
    if (auto* img = enabledOn<Image>(go)) {
      UiDrawItem d;
      d.kind = UiDrawItem::Kind::Image;
      d.source = go.id();
      d.rect = e.rect;
      d.rotation = e.frame.rotation;
      d.sortingOrder = e.sortingOrder;
      d.color = mul(img->color, tint);
      // Group alpha comes on top of colour and tint: 0.8 with an opaque tint in a group of 0.5
      // gives 0.4.
      d.color.a *= e.alpha;
      d.texture = img->sprite.path;
      d.textureData = img->sprite.ptr;
      d.fillAmount = img->drawnFill();
      d.fillMethod = img->fillMethod;
      d.fillOrigin = img->fillOrigin;
      d.fillRect = img->fillRect(e.rect);
      out.push_back(std::move(d));
    }
    if (auto* t = enabledOn<Text>(go)) {
      UiDrawItem d;
      d.kind = UiDrawItem::Kind::Text;
      d.source = go.id();
      d.rect = e.rect;
      d.rotation = e.frame.rotation;
      d.sortingOrder = e.sortingOrder;
      d.color = t->color;
      d.color.a *= e.alpha;
      d.runs = t->runs();
      // The absolute value keeps font sizes positive on an element mirrored by a negative scale.
      float scale = std::abs(e.frame.scale.y);
      // A run of size 0 stays 0 and so keeps meaning the element's own size, which is scaled
      // separately below: 14 at scale 1.5 gives 21.
      for (auto& r : d.runs) r.color.a *= e.alpha, r.size *= scale;
      d.fontSize = float(t->fontSize) * scale;
      d.alignment = t->alignment;
      out.push_back(std::move(d));
    }
  }
  return out;
}

}  // namespace eng
