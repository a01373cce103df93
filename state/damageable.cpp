#include "state/damageable.h"

#include "engine/core/game_object.h"

namespace game {

Damageable* damageableOf(const eng::GameObject& go) {
  for (auto& c : go.components())
    if (c && !c->isDestroyed())
      if (auto* d = dynamic_cast<Damageable*>(c.get())) return d;
  return nullptr;
}

std::vector<Damageable*> damageablesOf(const eng::GameObject& go) {
  std::vector<Damageable*> out;
  for (auto& c : go.components())
    if (c && !c->isDestroyed())
      if (auto* d = dynamic_cast<Damageable*>(c.get())) out.push_back(d);
  return out;
}

}  // namespace game
