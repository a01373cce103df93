/*
 * Fires UI events by turning saved bindings into reflected method calls. UiEvent::invoke passes
 * each binding to callBinding, which resolves the target object, then the component by type name,
 * then the method, and logs the first step that fails before returning false. A failed binding
 * doesn't stop the bindings or code listeners after it.
 */
#include "engine/ui/ui_event.h"

#include "engine/core/log.h"

namespace eng {
namespace {

// The initialiser runs for its side effect, registering the enum's names during static
// initialisation; the bool only gives it something to initialise.
const bool kBindingArgNames = [] {
  describeEnum<BindingArgKind>({{BindingArgKind::None, "None"},
                                {BindingArgKind::Int, "Int"},
                                {BindingArgKind::Float, "Float"},
                                {BindingArgKind::String, "String"},
                                {BindingArgKind::Bool, "Bool"}});
  return true;
}();

}  // namespace

Arg UiBinding::fixedArg() const {
  switch (argKind) {
    case BindingArgKind::None:
      return std::monostate{};
    case BindingArgKind::Int:
      return intArg;
    case BindingArgKind::Float:
      return floatArg;
    case BindingArgKind::String:
      return stringArg;
    case BindingArgKind::Bool:
      return boolArg;
  }
  // Reached only when argKind holds a number outside the enumerators; it then counts as no
  // argument.
  return std::monostate{};
}

void UiBinding::describe(Describe<UiBinding>& d) {
  (void)kBindingArgNames;
  d.field("target", &UiBinding::target)
      .field("component", &UiBinding::component)
      .field("method", &UiBinding::method)
      .field("argKind", &UiBinding::argKind)
      .field("intArg", &UiBinding::intArg)
      .field("floatArg", &UiBinding::floatArg)
      .field("stringArg", &UiBinding::stringArg)
      .field("boolArg", &UiBinding::boolArg);
}

std::string uiPath(const GameObject& go) {
  std::string p = go.name;
  // Prepends each ancestor in turn: "Resume", "Pause/Resume", "Canvas/Pause/Resume".
  for (Transform* t = go.transform().parent(); t; t = t->parent()) p = t->gameObject().name + "/" + p;
  return p;
}

bool callBinding(const UiBinding& b, const std::string& where, std::optional<float> value) {
  auto fail = [&](const std::string& why) {
    logError("UI: " + where + ": the binding " + b.component + "." + b.method + " " + why);
    return false;
  };
  GameObject* go = b.target.get();
  if (!go) return fail("has no target object (unset or destroyed)");
  Arg arg = b.fixedArg();
  // Handled before the component lookup because the target here is the object itself.
  if (b.component == "GameObject") {
    if (b.method != "SetActive") return fail("names a method a GameObject does not have");
    // Only a Bool or Int argument can turn this on (Int 2 gives true); other kinds, None included,
    // deactivate the object.
    bool on = false;
    if (auto* v = std::get_if<bool>(&arg))
      on = *v;
    else if (auto* i = std::get_if<int>(&arg))
      on = *i != 0;
    go->setActive(on);
    return true;
  }
  Component* c = go->getByTypeName(b.component);
  if (!c) return fail("finds no " + b.component + " on " + uiPath(*go));
  const TypeInfo* t = Registry::of(*c);
  const MethodInfo* m = t ? t->method(b.method) : nullptr;
  if (!m) return fail("names a method " + b.component + " does not describe");
  // A fixed argument wins over the event's value: a slider at 0.4 bound with Float 1 passes 1,
  // with None 0.4.
  if (b.argKind == BindingArgKind::None && value && m->argKind == "float") arg = *value;
  return callMethod(*c, b.method, arg);
}

void UiEvent::invoke(const std::string& where, std::optional<float> value) const {
  // Copies: a handler may rebuild the UI (and this event) while it runs.
  std::vector<UiBinding> bs = bindings;
  // Taken before any binding runs, so a listener added by a binding first fires on the next
  // invoke.
  auto ls = listeners_;
  for (auto& b : bs) callBinding(b, where, value);
  for (auto& l : ls) l(value.value_or(0.f));
}

}  // namespace eng
