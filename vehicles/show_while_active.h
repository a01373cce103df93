// Shows a few objects for as long as the object it sits on is active and hides them when it
// goes: the excavator carries one so that its lever panel is on screen only while the
// excavator is the form in use, whoever switches the forms.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/reflect.h"

namespace game {

/// Ties other objects' visibility to this one's.
class ShowWhileActive : public eng::Component {
 public:
  std::vector<eng::Ref<eng::GameObject>> Objects;  ///< shown on enable, hidden on disable

  void onEnable() override;
  void onDisable() override;
  static void describe(eng::Describe<ShowWhileActive>& d);

 private:
  void showAll(bool on);
};

}  // namespace game
