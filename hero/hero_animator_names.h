// The robot's animator contract: every parameter, state and tag name HeroCtrl (and the other
// robot code) sets or tests, written once. The controllers in assets/anim/robot_*.json must
// define them; --validate checks each set of the controller against the lists at the end.
#pragma once

#include <string_view>
#include <vector>

namespace game::robot_anim {

using Name = std::string_view;

/// Parameters, shared by the four controller sets (the animator keeps writing the axes and
/// the grounded flag whichever set plays).
namespace param {
inline constexpr Name AxisX = "AxisX", AxisY = "AxisY", MouseX = "MouseX", WaterLevel = "WaterLevel";
inline constexpr Name RandomM = "RandomM";
inline constexpr Name Grounded = "Grounded", Jump = "Jump", CanLand = "CanLand", Balancing = "Balancing";
inline constexpr Name Walking = "Walking", Sprinting = "Sprinting", Sneaking = "Sneaking";
inline constexpr Name Dance = "Dance", Pull = "Pull", Push = "Push", Throw = "Throw", StandUp = "StandUp";
inline constexpr Name Attack1 = "Attack1", Attack2 = "Attack2";
inline constexpr Name Sword = "Sword", Bow = "Bow", Rifle = "Rifle", Pistol = "Pistol";
inline constexpr Name Evade_F = "Evade_F", Evade_B = "Evade_B", Evade_L = "Evade_L", Evade_R = "Evade_R";
inline constexpr Name WallRunL = "WallRunL", WallRunR = "WallRunR", WallRunUp = "WallRunUp";
inline constexpr Name WallLow = "WallLow", WallHigh = "WallHigh";
inline constexpr Name Climb = "Climb", ClimbShort = "ClimbShort", ClimbDown = "ClimbDown",
                      ClimbDownShort = "ClimbDownShort";
inline constexpr Name Top = "Top", Overhang = "Overhang", WallClimb = "WallClimb";
inline constexpr Name CornerL = "CornerL", CornerR = "CornerR", HangL = "HangL", HangR = "HangR";
}  // namespace param

/// State tags.
namespace tag {
inline constexpr Name Jump = "Jump", LedgeJump = "LedgeJump", Land = "Land", Fall = "Fall";
inline constexpr Name Dance = "Dance", Action = "Action", StandUp = "StandUp", Evade = "Evade", WallRun = "WallRun";
inline constexpr Name MoveTree = "MoveTree", WalkTree = "WalkTree", SprintTree = "SprintTree", SneakTree = "SneakTree";
inline constexpr Name Attack1 = "Attack1", Attack2 = "Attack2", Shoot = "Shoot";
// climbing set
inline constexpr Name Pre = "Pre", Top = "Top", Oh = "Oh";
// read by the aim look-at of the ragdoll and IK code (no aiming during a forward dodge); not
// yet listed in groundTags(), as no state of the on-foot set carries it
inline constexpr Name Evade_F = "Evade_F";
}  // namespace tag

/// States tested by full name.
namespace state {
inline constexpr Name Punch1 = "PunchCombo.Punch1", Punch2 = "PunchCombo.Punch2";
inline constexpr Name Kick1 = "KickCombo.Kick1", Kick2 = "KickCombo.Kick2";
inline constexpr Name TreeW = "WalkTree.TreeW", TreeS = "SprintTree.TreeS", TreeSn = "SneakTree.TreeSn";
inline constexpr Name RunL = "WallRun.RunL", RunR = "WallRun.RunR", RunUp = "WallRun.RunUp";
inline constexpr Name Slash1 = "SwordCombo_L.slash1", Slash2 = "SwordCombo_L.slash2",
                      Slash2_5 = "SwordCombo_L.slash2.5";
inline constexpr Name Slash3 = "SwordCombo_R.slash3", Slash4 = "SwordCombo_R.slash4", Slash5 = "SwordCombo_R.slash5";
}  // namespace state

/// Every parameter the robot's code writes or reads, in any set.
inline const std::vector<Name>& allParameters() {
  using namespace param;
  static const std::vector<Name> all = {
      AxisX,    AxisY,     MouseX,    WaterLevel, RandomM,  Grounded, Jump,       CanLand,   Balancing,
      Walking,  Sprinting, Sneaking,  Dance,      Pull,     Push,     Throw,      StandUp,   Attack1,
      Attack2,  Sword,     Bow,       Rifle,      Pistol,   Evade_F,  Evade_B,    Evade_L,   Evade_R,
      WallRunL, WallRunR,  WallRunUp, WallLow,    WallHigh, Climb,    ClimbShort, ClimbDown, ClimbDownShort,
      Top,      Overhang,  WallClimb, CornerL,    CornerR,  HangL,    HangR};
  return all;
}

/// Tags tested while the on-foot and combat set plays.
inline const std::vector<Name>& groundTags() {
  using namespace tag;
  static const std::vector<Name> all = {Jump,    LedgeJump, Land,     Fall,       Dance,     Action,  StandUp, Evade,
                                        WallRun, MoveTree,  WalkTree, SprintTree, SneakTree, Attack1, Attack2, Shoot};
  return all;
}

/// States tested by name while the on-foot and combat set plays.
inline const std::vector<Name>& groundStates() {
  using namespace state;
  static const std::vector<Name> all = {Punch1, Punch2, Kick1,  Kick2,  TreeW,    TreeS,  TreeSn, RunL,
                                        RunR,   RunUp,  Slash1, Slash2, Slash2_5, Slash3, Slash4, Slash5};
  return all;
}

/// Tags tested while the climbing set plays.
inline const std::vector<Name>& climbTags() {
  static const std::vector<Name> all = {tag::Jump, tag::Pre, tag::Top, tag::Oh};
  return all;
}

}  // namespace game::robot_anim
