// The ground fight the combat and army benchmarks time: frames with the player's health kept
// full and a reload every 300 frames, and a count of the shots over one more second (all of
// them, and the player's own: the ones its rig fired, since enemy rounds name their shooters).
#pragma once

#include <algorithm>
#include <chrono>
#include <memory>
#include <unordered_set>

#include "bench/game_bindings.h"
#include "enemies/enemy_script.h"
#include "engine/core/process.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/ui.h"

#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "state/game_manager.h"
#include "state/player_form.h"
#include "weapons/damage.h"

namespace bench {

/// A fresh World at 1/60 s frames with the game's controls, gameplay level `level` started
/// and its mission panel closed, every walker unkillable and coming; an error says why not.
inline eng::Result<std::unique_ptr<eng::World>> startFight(int level) {
  eng::resetProcess();
  auto world = std::make_unique<eng::World>(12345);
  world->setFrameTime(1.f / 60);
  if (eng::Status s = applyGameBindings(world->input()); !s) return eng::Error{s.error()};
  game::GameManager::Instance().CurrentLevel = level;
  if (eng::Status s = eng::SceneManager::of(*world).loadNow(3); !s) return eng::Error{s.error()};
  world->step();
  eng::Ui::of(*world).click("Canvas/InstructionPanel/CloseButton");
  world->step();
  for (game::EnemyScript* e : world->findObjectsOfType<game::EnemyScript>()) {
    e->health = 1e9f;
    e->maxRange = 1e6f;  // they come to the excavator, which stays put
  }
  return world;
}

/// Steps `frames` timed frames of the fight and adds their game and wall seconds.
inline void runFight(eng::World& w, int frames, double& gameSeconds, double& wallSeconds) {
  const float t0 = w.time().time;
  const auto w0 = std::chrono::steady_clock::now();
  for (int f = 0; f < frames; ++f) {
    game::GameManager::Instance().playerhealthamount = 1;  // under fire, never beaten
    if (f % 300 == 0) {
      w.input().keyDown(eng::Key::X);
      w.step();
      w.input().keyUp(eng::Key::X);
    }
    w.step();
  }
  wallSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - w0).count();
  gameSeconds += w.time().time - t0;
}

/// What is in the air over one more second (60 frames, outside the timing).
struct ShotCount {
  size_t most = 0;     ///< shots at once, at most
  size_t players = 0;  ///< shots the player's rig fired
};
inline ShotCount countShots(eng::World& w) {
  ShotCount c;
  std::unordered_set<eng::ObjectId> fired;
  for (int f = 0; f < 60; ++f) {
    w.step();
    // Launchers name the root of their shooter's hierarchy: the player's rig.
    eng::GameObject* form = game::activePlayerForm(w);
    eng::GameObject* rig = form ? &form->transform().root()->gameObject() : nullptr;
    size_t n = 0;
    for (game::Damage* d : w.findObjectsOfType<game::Damage>()) {
      ++n;
      if (rig && d->Owner.get() == rig) fired.insert(d->id());
    }
    c.most = std::max(c.most, n);
  }
  c.players = fired.size();
  return c;
}

}  // namespace bench
