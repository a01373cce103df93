#include "enemies/spawner.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/render/mesh_renderer.h"
#include "state/damageable.h"
#include "weapons/damage_control.h"

namespace game {

ENG_REGISTER(Spawner);

void Spawner::start() {
  if (auto* r = gameObject().get<eng::MeshRenderer>()) r->setEnabled(false);
}

int Spawner::LiveEnemies() const {
  int n = 0;
  for (eng::GameObject* go : world().findAllWithTag("Enemy")) {
    // A walker's receiver leaves its body when it dies, and the body keeps its relay: a relay
    // with no one left to hurt is a dead enemy.
    const Damageable* d = damageableOf(*go);
    const bool dead = d ? d->IsDead() : go->get<DamageControl>() != nullptr;
    if (!dead) ++n;
  }
  return n;
}

void Spawner::update() {
  const int live = LiveEnemies();
  ++timeSpawn;
  if (live >= enemyCount) return;
  if (timeSpawn < (timeSpawnMax > 0 ? timeSpawnMax : 10)) return;
  eng::GameObject* tmpl = Objectman.get();
  if (!tmpl) return;
  const int r = radiun > 0 ? radiun : 0;  // a negative half-width would turn the range inside out
  eng::Random& rnd = world().random();
  const int a = rnd.range(-r, r), b = rnd.range(-r, r);
  const eng::Vec3 at = transform().position() + eng::Vec3(float(a), 20, float(b));
  if (eng::GameObject* copy = world().instantiate(*tmpl, at, eng::Quat(1, 0, 0, 0))) {
    const float u = float(rnd.range(5, 20));
    copy->transform().setLocalScale(eng::Vec3(u));
  }
  timeSpawn = 0;
}

void Spawner::describe(eng::Describe<Spawner>& d) {
  d.field("Objectman", &Spawner::Objectman)
      .field("timeSpawn", &Spawner::timeSpawn)
      .field("timeSpawnMax", &Spawner::timeSpawnMax)
      .field("enemyCount", &Spawner::enemyCount)
      .field("radiun", &Spawner::radiun);
}

}  // namespace game
