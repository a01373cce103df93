// An animator controller asset: the parameters, layers, states and transitions that an
// Animator runs. Read from JSON files under assets/anim/ (scene fields of type
// Asset<AnimatorController> load through the registered asset loader); shared read-only by
// every Animator that uses it. All names are resolved to indices when the file is read, so
// evaluation never looks anything up by text.
//
// File format (every key but "layers" is optional):
//   { "parameters": [ {"name": "AxisY", "type": "float", "default": 0}, ... ],
//     "layers": [ {
//        "name": "Base", "weight": 1, "ikPass": false, "defaultState": "Idle",
//        "states": [ {"name": "Locomotion.Walk", "group": "Locomotion", "tag": "MoveTree",
//                     "length": 1.0, "speed": 1, "speedParameter": "AnimSpeed", "loop": true,
//                     "velocity": [0, 0, 1.5], "angularVelocity": 0, "scaleBy": "AxisY",
//                     "motion": [ {"velocity": [1, 0, 0], "scaleBy": "AxisX"} ],
//                     "bones": [ {"path": "Hips/LegL", "keys": [ {"time": 0, "rotation": [0, 0, 0]} ]} ],
//                     "events": [ {"time": 0.5, "function": "shootStart", "int": 1} ] } ],
//        "transitions": [ {"from": "Idle" | "*", "to": "Locomotion.Walk",
//                          "conditions": [ {"parameter": "Walking", "mode": "true"} ],
//                          "exitTime": 0.9, "duration": 0.25, "offset": 0,
//                          "canTransitionToSelf": false} ] } ] }
// A top-level "ikChains": {"LeftFoot": ["LegL", "LegL/KneeL", "LegL/KneeL/FootL"], ...}
// names the limb bones the IK goals bend on the visual model.
// "from": "*" is an any-state transition. Condition modes: "true", "false" (bool),
// "trigger" (trigger), "greater", "less", "equals", "notEqual" with "value" (int, float).
#pragma once

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/reflect.h"
#include "engine/core/result.h"

namespace eng {

/// Kind of an animator parameter.
enum class AnimatorParameterType { Float, Int, Bool, Trigger };

/// A named parameter and its start value.
struct AnimatorParameter {
  std::string name;
  AnimatorParameterType type = AnimatorParameterType::Float;
  float defaultFloat = 0;    ///< start value of a float
  int defaultInt = 0;        ///< start value of an int
  bool defaultBool = false;  ///< start value of a bool or trigger
};

/// How a condition compares its parameter.
enum class ConditionMode { IfTrue, IfFalse, Trigger, Greater, Less, Equals, NotEqual };

/// One test a transition needs to pass; `parameter` is an index into the parameters.
struct AnimatorCondition {
  int parameter = -1;
  ConditionMode mode = ConditionMode::IfTrue;
  float value = 0;  ///< threshold for int and float comparisons
};

/// One root-motion contribution: velocity in the object's local frame (metres per second)
/// and turn rate about local y (degrees per second), both multiplied by a float parameter
/// when `scaleBy` names one (a stand-in for a blend tree).
struct MotionTerm {
  Vec3 velocity{0};
  float angularVelocity = 0;
  int scaleBy = -1;  ///< float parameter index, or -1 for a constant term
};

/// A keyframe of one bone of the visual model; time in seconds from the state's start.
struct BoneKey {
  float time = 0;
  bool hasPosition = false;
  Vec3 position{0};
  Quat rotation{1, 0, 0, 0};
};

/// Keyframes for one bone, found by its path below the animated object ("Hips/LegL").
struct BoneTrack {
  std::string path;
  std::vector<BoneKey> keys;  ///< sorted by time

  /// slerp(keys[i].rotation, keys[i + 1].rotation, t), bit for bit, for i + 1 < keys.size():
  /// what depends on the two keys alone is worked out on first use (and again should their
  /// rotations change), so a frame pays only for its own part of the blend.
  Quat rotationBetween(size_t i, float t) const;

 private:
  struct KeySpan {
    Quat from{1, 0, 0, 0}, to{1, 0, 0, 0};  ///< the key rotations it was worked out for
    Quat towards{1, 0, 0, 0};               ///< `to`, or its negation on the short way round
    float angle = 0, sinAngle = 0;
    bool linear = false;  ///< the keys are so close that the blend is linear
    bool ready = false;
  };
  const KeySpan& span(size_t i) const;
  mutable std::vector<KeySpan> spans_;
};

/// A named method called on the object's components when the state passes `time`
/// (normalized, once per loop).
struct StateEvent {
  float time = 0;
  std::string function;
  Arg arg;
};

/// One state of a layer.
struct AnimatorState {
  std::string fullName;   ///< "Group.State", or just "State" outside a group
  std::string shortName;  ///< the part after the group
  std::string tag;
  int fullNameHash = 0, shortNameHash = 0, tagHash = 0;
  float length = 1;         ///< seconds of one pass at speed 1
  float speed = 1;          ///< playback multiplier of this state
  int speedParameter = -1;  ///< float parameter that multiplies the speed, or -1
  bool loop = false;
  std::vector<MotionTerm> motion;
  std::vector<BoneTrack> bones;
  std::vector<StateEvent> events;  ///< sorted by time
  std::vector<int> transitions;    ///< indices into the layer's transitions, in file order
};

/// A transition from one state (or from any state, `from` = -1) to another.
struct AnimatorTransition {
  int from = -1;
  int to = 0;
  std::vector<AnimatorCondition> conditions;
  bool hasExitTime = false;
  float exitTime = 1;                ///< normalized time of the source state
  float duration = 0;                ///< seconds of cross-fade
  float offset = 0;                  ///< normalized time the destination starts at
  bool canTransitionToSelf = false;  ///< any-state transitions only
};

/// One layer: its states, transitions and blend settings.
struct AnimatorLayer {
  std::string name;
  float defaultWeight = 1;  ///< 0..1
  bool ikPass = false;      ///< onAnimatorIK(layer) runs after each evaluation
  int defaultState = 0;
  std::vector<AnimatorState> states;
  std::vector<AnimatorTransition> transitions;
  std::vector<int> anyStateTransitions;  ///< indices of transitions with from = -1

  /// Index of the state with this full name, or with this short name when that is unique; -1.
  int findState(std::string_view name) const;
};

/// Bone paths of one limb (below the animated object) that an IK goal bends.
struct IKChain {
  std::string upper, middle, end;
  bool valid() const { return !upper.empty(); }
};

/// The shared state-machine description an Animator runs.
class AnimatorController {
 public:
  /// Reads a controller from the asset path `path` (relative to the assets folder).
  static Result<std::shared_ptr<AnimatorController>> load(const std::string& path);
  /// Reads a controller from JSON; errors name `fileName` and the JSON pointer of the bad value.
  static Result<std::shared_ptr<AnimatorController>> parse(const Json& json, const std::string& fileName);
  /// Registers the Asset<AnimatorController> loader (also done when the program starts).
  static void registerLoader();

  std::string name;  ///< file name it was read from
  std::vector<AnimatorParameter> parameters;
  std::vector<AnimatorLayer> layers;
  /// Limb chains by goal: LeftFoot, RightFoot, LeftHand, RightHand.
  std::array<IKChain, 4> ikChains;
  /// The bone that the IK pass's body position moves (the hips); empty: the body stays.
  std::string bodyBone;
  /// The bones the look-at turns toward its point: the body's (a spine bone, by the body
  /// weight) and the head's (by the head weight); empty: that part does not turn.
  std::string lookAtBody, lookAtHead;

  /// Index of a parameter by name, or -1.
  int findParameter(std::string_view n) const;
};

/// Hash of a state name or tag, stable across runs (FNV-1a folded to int).
int animatorHash(std::string_view text);

}  // namespace eng
