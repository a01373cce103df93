// What the walking enemy (EnemyScript) relies on outside its own code, written once: the
// parameters of its robot model's animator (assets/anim/enemy_robot.json; --validate checks
// them), the scene tags and child index its death reaches for, and its agent's speed.
#pragma once

#include <string_view>

namespace game::walker {

/// Bool parameters of the robot model's animator.
namespace param {
inline constexpr std::string_view walk = "walk", fire = "fire", die = "die";
}  // namespace param

/// Tag of the gameplay overlay; its child at `kRescueHintChild` is shown when one objective is left.
inline constexpr std::string_view kCanvasTag = "Maincanvas";
inline constexpr int kRescueHintChild = 16;
/// Tag of the rescue group; its first child is shown when one objective is left.
inline constexpr std::string_view kRescueTag = "Rescue";
/// Speed the walker's navigation agent is given at creation, m/s.
inline constexpr float kAgentSpeed = 6;

}  // namespace game::walker
