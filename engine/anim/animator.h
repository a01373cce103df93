// The animation state machine on an object: runs an AnimatorController's layers, holds its
// parameter values, yields root motion and IK targets. Game components drive it through named
// parameters and read it through the current state of a layer; the AnimationSystem advances
// every animator at frame step 5, then calls onAnimatorMove and onAnimatorIK(layer).
//
// Choices worth knowing: root motion comes from layer 0 only (other layers shape the pose);
// a running transition is never interrupted; play() switches at once; disabling keeps the
// state and parameters; IK goals and weights persist until changed, while bodyPosition and
// bodyRotation restart from the object's pose at every evaluation (and, when no IK callback
// can run, are read from the object when asked).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/animator_controller.h"
#include "engine/core/component.h"
#include "engine/core/reflect.h"

namespace eng {

class AnimationSystem;

/// What to do while no camera sees the object (without visibility every mode animates).
enum class AnimatorCullingMode { AlwaysAnimate, CullUpdateTransforms, CullCompletely };

/// The four limb goals of the IK pass.
enum class AvatarIKGoal { LeftFoot, RightFoot, LeftHand, RightHand };

/// A snapshot of a layer's state, taken by currentState() or nextState().
struct AnimatorStateInfo {
  const AnimatorState* state = nullptr;  ///< null when there is no such state (no transition)
  /// Keeps the controller (and so `state`) alive while a snapshot is held across a swap.
  std::shared_ptr<const AnimatorController> controller;
  float normalizedTime = 0;  ///< passes of the state so far; keeps counting past 1
  float length = 0;          ///< seconds of one pass
  float speed = 0;           ///< the state's playback multiplier
  bool loop = false;
  int fullPathHash = 0, shortNameHash = 0, tagHash = 0;

  bool valid() const { return state != nullptr; }
  /// True for the full name ("Group.State") or the short name ("State").
  bool isName(std::string_view name) const;
  bool isTag(std::string_view tag) const;
  const std::string& fullName() const;
  const std::string& tag() const;
};

/// Animation state machine component.
class Animator : public Component {
 public:
  Animator();
  ~Animator() override;

  /// The controller to run; replacing it keeps same-named parameter values and starts every
  /// layer in its default state.
  Asset<AnimatorController> controller;
  bool applyRootMotion = true;  ///< move the transform by root motion (when no onAnimatorMove handles it)
  float speed = 1;              ///< playback multiplier of every layer, 0..10
  AnimatorCullingMode cullingMode = AnimatorCullingMode::AlwaysAnimate;  ///< kept for the renderer

  static void describe(Describe<Animator>& d);

  // ---- controller ----
  /// Assigning the controller already running changes nothing (the state carries on).
  void setController(Asset<AnimatorController> c);
  void setController(std::shared_ptr<AnimatorController> c);
  const AnimatorController* runtimeController() const { return runtime_.get(); }

  // ---- parameters (unknown names are ignored, with one error line per name) ----
  /// Where a parameter was found, kept by a caller that sets it every frame: the name is
  /// looked up again only when the slot was filled by another animator or controller.
  struct ParameterSlot {
    uint64_t build = 0;  // the animator's controller build it was found in; 0: never
    int index = -1;
  };
  void setBool(std::string_view name, bool v);
  /// setBool(name, v) through `slot`, with the same effect and error lines.
  void setBool(std::string_view name, ParameterSlot& slot, bool v);
  void setInt(std::string_view name, int v);
  void setFloat(std::string_view name, float v);
  /// Moves the float toward `target` as a critically damped spring with time constant
  /// `dampTime` seconds, over `dt` seconds.
  void setFloat(std::string_view name, float target, float dampTime, float dt);
  void setTrigger(std::string_view name);
  void resetTrigger(std::string_view name);
  bool getBool(std::string_view name) const;
  int getInt(std::string_view name) const;
  float getFloat(std::string_view name) const;
  bool hasParameter(std::string_view name) const;

  // ---- states ----
  int layerCount() const;
  /// Index of the layer with this name, or -1.
  int layerIndex(std::string_view name) const;
  AnimatorStateInfo currentState(int layer = 0) const;
  /// The destination while a transition runs; an invalid info otherwise.
  AnimatorStateInfo nextState(int layer = 0) const;
  bool isInTransition(int layer = 0) const;
  /// Cross-fade progress (0..1) of the running transition; 0 when none runs.
  float transitionProgress(int layer = 0) const;
  /// Switches to a state at once, without a transition. Layer -1: the first layer holding it.
  void play(std::string_view state, int layer = -1, float normalizedTime = 0);
  /// play() and setTrigger() by name, for UI and event bindings ("play", "setTrigger").
  void playByName(const std::string& state) { play(state); }
  void setTriggerByName(const std::string& name) { setTrigger(name); }
  float getLayerWeight(int layer) const;
  void setLayerWeight(int layer, float weight);

  // ---- root motion of the last evaluation ----
  Vec3 deltaPosition() const { return deltaPosition_; }  ///< world metres
  Quat deltaRotation() const { return deltaRotation_; }  ///< applied on the right (local frame)
  /// Velocity of the last evaluation's root motion, world metres per second.
  Vec3 velocity() const { return velocity_; }
  /// Applies this evaluation's root motion to the transform (for onAnimatorMove handlers).
  void applyBuiltinRootMotion();

  // ---- IK targets (stored for the visual model; logic reads them back) ----
  void setIKPosition(AvatarIKGoal g, Vec3 p);
  void setIKRotation(AvatarIKGoal g, Quat q);
  void setIKPositionWeight(AvatarIKGoal g, float w);
  void setIKRotationWeight(AvatarIKGoal g, float w);
  Vec3 getIKPosition(AvatarIKGoal g) const { return goals_[int(g)].position; }
  Quat getIKRotation(AvatarIKGoal g) const { return goals_[int(g)].rotation; }
  float getIKPositionWeight(AvatarIKGoal g) const { return goals_[int(g)].positionWeight; }
  float getIKRotationWeight(AvatarIKGoal g) const { return goals_[int(g)].rotationWeight; }
  void setLookAtPosition(Vec3 p) { lookAtPosition_ = p; }
  void setLookAtWeight(float weight, float body = 0, float head = 1, float eyes = 0, float clamp = 0.5f);
  Vec3 lookAtPosition() const { return lookAtPosition_; }
  /// Overall, body, head, eyes and clamp weights of the look-at.
  Vec4 lookAtWeights() const { return {lookAtWeight_, lookAtBody_, lookAtHead_, lookAtEyes_}; }
  float lookAtClamp() const { return lookAtClamp_; }
  Vec3 bodyPosition() const;
  void setBodyPosition(Vec3 p);
  Quat bodyRotation() const;
  void setBodyRotation(Quat q);

  /// Advances every layer by `dt` seconds of game time and runs the root-motion and IK
  /// callbacks; the AnimationSystem calls it (tests may too).
  void evaluate(float dt);

  void awake() override;
  void onDisable() override;

 private:
  struct ParamValue {
    float f = 0;
    int i = 0;
    bool b = false;
    float velocity = 0;  // of the damped approach
  };
  struct Playing {
    int state = -1;
    float time = 0;  // seconds into the state, scaled by its speed
  };
  struct LayerRuntime {
    Playing current, next;
    bool inTransition = false;
    float transitionTime = 0, transitionDuration = 0;
    float weight = 1;
  };
  struct Goal {
    Vec3 position{0};
    Quat rotation{1, 0, 0, 0};
    float positionWeight = 0, rotationWeight = 0;
  };
  void rebuild(std::shared_ptr<AnimatorController> c);
  int param(std::string_view name, AnimatorParameterType want, const char* op) const;
  float stateSpeed(const AnimatorState& s) const;
  bool conditionsHold(const AnimatorTransition& t) const;
  bool exitTimeReached(const AnimatorTransition& t, const AnimatorState& s, float prevTime, float time) const;
  void startTransition(int layer, const AnimatorTransition& t);
  void advanceLayer(int layer, float dt);
  void fireEvents(const AnimatorState& s, float prevTime, float time);
  void motionOf(const AnimatorState& s, float seconds, Vec3& pos, float& yaw) const;
  void applyBones();
  void bind();
  void solveLimbs();
  AnimatorStateInfo info(int layer, const Playing& p) const;

  std::shared_ptr<AnimatorController> runtime_;
  uint64_t build_;  // unique in the process to this animator and its current controller
  std::vector<ParamValue> values_;
  std::vector<LayerRuntime> layers_;
  // Bone nodes per layer, per state, per track; found on first use after a controller change.
  std::vector<std::vector<std::vector<Ref<Transform>>>> bindings_;
  bool bindingsDirty_ = true;
  bool hasBones_ = false;
  bool hasChains_ = false;
  Ref<Transform> chainNodes_[4][3];
  Ref<Transform> bodyNode_, lookAtNodes_[2];  // the body bone; the look-at's body and head bones
  Vec3 bodyAtPose_{0};                        // bodyPosition_ as the pose left it, this evaluation
  void applyBodyAndLookAt();
  mutable bool reportedNoController_ = false;
  bool bodyFromPose_ = false;  ///< the body pose is the object's own, read when asked
  Vec3 deltaPosition_{0}, velocity_{0};
  Quat deltaRotation_{1, 0, 0, 0};
  Goal goals_[4];
  Vec3 lookAtPosition_{0};
  float lookAtWeight_ = 0, lookAtBody_ = 0, lookAtHead_ = 1, lookAtEyes_ = 0, lookAtClamp_ = 0.5f;
  Vec3 bodyPosition_{0};
  Quat bodyRotation_{1, 0, 0, 0};
  std::vector<std::pair<std::string, Arg>> pendingEvents_;
};

}  // namespace eng
