#include "state/damageable.h"

#include <cstddef>
#include <typeindex>
#include <unordered_map>

#include "engine/core/game_object.h"
#include "engine/core/process.h"

namespace game {

namespace {

// Where the Damageable part sits inside each exact component class, or kNot. A class's
// layout never changes, so dynamic_cast runs once per class instead of once per question
// (the hit routing and the per-frame "is it dead" of the relays ask often).
constexpr std::ptrdiff_t kNot = PTRDIFF_MIN;

struct DamageableOffsets {
  std::unordered_map<std::type_index, std::ptrdiff_t> byClass;
  void processReset() {}  // facts about classes hold for the whole process
};

Damageable* asDamageable(eng::Component* c) {
  auto& offsets = eng::processObject<DamageableOffsets>().byClass;
  const std::type_index type(typeid(*c));
  auto it = offsets.find(type);
  if (it == offsets.end()) {
    Damageable* d = dynamic_cast<Damageable*>(c);
    const std::ptrdiff_t off = d ? reinterpret_cast<char*>(d) - reinterpret_cast<char*>(c) : kNot;
    it = offsets.emplace(type, off).first;
  }
  if (it->second == kNot) return nullptr;
  return reinterpret_cast<Damageable*>(reinterpret_cast<char*>(c) + it->second);
}

}  // namespace

Damageable* damageableOf(eng::Component& c) { return c.isDestroyed() ? nullptr : asDamageable(&c); }

Damageable* damageableOf(const eng::GameObject& go) {
  for (auto& c : go.components())
    if (c && !c->isDestroyed())
      if (Damageable* d = asDamageable(c.get())) return d;
  return nullptr;
}

std::vector<Damageable*> damageablesOf(const eng::GameObject& go) {
  std::vector<Damageable*> out;
  for (auto& c : go.components())
    if (c && !c->isDestroyed())
      if (Damageable* d = asDamageable(c.get())) out.push_back(d);
  return out;
}

int damageAll(const eng::GameObject& go, int amount, eng::GameObject* source, const Damageable* except) {
  // A receiver may remove components (a walker removes itself at its death): each is held by a
  // handle and asked again when its turn comes.
  std::vector<eng::Ref<eng::Component>> receivers;
  for (auto& c : go.components())
    if (c && !c->isDestroyed() && asDamageable(c.get())) receivers.emplace_back(c.get());
  int n = 0;
  for (eng::Ref<eng::Component>& r : receivers)
    if (eng::Component* c = r.get())
      if (Damageable* d = damageableOf(*c); d && d != except) {
        d->TakeDamage(amount, source);
        n++;
      }
  return n;
}

}  // namespace game
