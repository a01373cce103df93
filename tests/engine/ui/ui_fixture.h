// Builders for small canvases in UI tests, and a probe component whose described methods
// record how bindings reached them.
#pragma once

#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/reflect.h"
#include "engine/services/screen.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui.h"
#include "tests/support/world_fixture.h"

namespace eng::test {

/// Records every call its described methods receive ("Hit", "TakeInt 3", ...).
struct Probe : Behaviour {
  std::vector<std::string> calls;
  void Hit() { calls.push_back("Hit"); }
  void TakeInt(int v) { calls.push_back("TakeInt " + std::to_string(v)); }
  void TakeFloat(float v) { calls.push_back("TakeFloat " + std::to_string(v)); }
  void TakeString(std::string v) { calls.push_back("TakeString " + v); }
  void TakeBool(bool v) { calls.push_back(v ? "TakeBool true" : "TakeBool false"); }
  static void describe(Describe<Probe>& d) {
    d.method("Hit", &Probe::Hit)
        .method("TakeInt", &Probe::TakeInt)
        .method("TakeFloat", &Probe::TakeFloat)
        .method("TakeString", &Probe::TakeString)
        .method("TakeBool", &Probe::TakeBool);
  }
};

class UiWorld : public World {
 protected:
  eng::Ui& ui() { return eng::Ui::of(world); }

  GameObject& canvas(const std::string& name = "Canvas", Vec2 reference = {0, 0}) {
    GameObject& go = make(name);
    go.addComponent<RectTransform>();
    go.addComponent<Canvas>()->referenceResolution = reference;
    return go;
  }
  /// An element with its pivot at `pos` (canvas units from the parent's lower-left corner).
  GameObject& element(const std::string& name, GameObject& parent, Vec2 pos, Vec2 size) {
    GameObject& go = make(name, {0, 0, 0}, &parent);
    auto* rt = go.addComponent<RectTransform>();
    rt->anchorMin = rt->anchorMax = {0, 0};
    rt->anchoredPosition = pos;
    rt->sizeDelta = size;
    return go;
  }
  GameObject& panel(const std::string& name, GameObject& parent, Vec2 pos, Vec2 size) {
    GameObject& go = element(name, parent, pos, size);
    go.addComponent<Image>();
    return go;
  }
  /// A button whose click calls Probe.Hit on `probe`.
  Button& button(const std::string& name, GameObject& parent, Vec2 pos, Vec2 size, Probe* probe = nullptr) {
    GameObject& go = panel(name, parent, pos, size);
    auto* b = go.addComponent<Button>();
    if (probe) b->onClick.bindings.push_back(bind(*probe, "Hit"));
    return *b;
  }
  UiBinding bind(Probe& p, const std::string& method) {
    UiBinding b;
    b.target = &p.gameObject();
    b.component = "Probe";
    b.method = method;
    return b;
  }
  Probe& probe() { return makeWith<Probe>("Probe"); }
};

}  // namespace eng::test
