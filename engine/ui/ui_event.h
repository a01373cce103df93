// What a button, slider or event trigger does when it fires: a list of designer bindings
// (an object, a component type, a method and an optional fixed argument) called through
// reflection, plus listeners the game adds in code (not saved, not copied on instantiate).
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/reflect.h"

namespace eng {

/// Kind of the fixed argument a binding passes.
enum class BindingArgKind { None, Int, Float, String, Bool };

/// One designer binding: calls `method` on the `component` of `target`.
struct UiBinding {
  Ref<GameObject> target;  ///< object whose component is called
  std::string component;   ///< registered type name; "GameObject" for the object itself (SetActive)
  std::string method;      ///< described method name
  BindingArgKind argKind = BindingArgKind::None;  ///< which of the fixed arguments below is passed
  int intArg = 0;
  float floatArg = 0;
  std::string stringArg;
  bool boolArg = false;

  /// The fixed argument as a method argument (nothing for None).
  Arg fixedArg() const;
  static void describe(Describe<UiBinding>& d);
};

/// An event of a UI element: bindings from the scene and listeners from code.
class UiEvent {
 public:
  std::vector<UiBinding> bindings;

  /// Adds a code listener; it runs after the bindings, in the order added.
  void addListener(std::function<void()> fn) {
    listeners_.push_back([f = std::move(fn)](float) { f(); });
  }
  /// Adds a listener that receives the event's value (a slider's new value; 0 for clicks).
  void addValueListener(std::function<void(float)> fn) { listeners_.push_back(std::move(fn)); }
  void removeAllListeners() { listeners_.clear(); }
  size_t listenerCount() const { return listeners_.size(); }

  /// Calls every binding, then every listener. A binding without a fixed argument whose
  /// method takes a float receives `value`. `where` names the element in error lines.
  void invoke(const std::string& where, std::optional<float> value = std::nullopt) const;

 private:
  std::vector<std::function<void(float)>> listeners_;
};

/// Calls one binding; false (with an error line naming `where`) when its target, component
/// or method is missing.
bool callBinding(const UiBinding& b, const std::string& where, std::optional<float> value = std::nullopt);

/// Scene files write an event as the list of its bindings.
template <>
struct Codec<UiEvent> {
  static constexpr const char* kind = "list";
  static Status read(const Json& v, UiEvent& out, ReadContext& ctx, const std::string& ptr) {
    return Codec<std::vector<UiBinding>>::read(v, out.bindings, ctx, ptr);
  }
  static void write(const UiEvent& v, WriteContext& ctx, Json& out) {
    Codec<std::vector<UiBinding>>::write(v.bindings, ctx, out);
  }
  static void copy(UiEvent& d, const UiEvent& s, const CopyContext& ctx) {
    Codec<std::vector<UiBinding>>::copy(d.bindings, s.bindings, ctx);
  }
};

/// The path of names from the root to `go` ("Canvas/Pause/ResumeButton"), for messages.
std::string uiPath(const GameObject& go);

}  // namespace eng
