/*
 * Plays an AnimatorController on an object: parameters set by game code open transitions, each
 * layer advances its state, and the pose is written to the bones. One evaluate() call advances the
 * layers, applies bones, hands out root motion, runs the IK callbacks, solves body and limbs, and
 * sends the queued events last. rebuild() keeps values_ and layers_ parallel to the controller's
 * own lists, which all the indexing relies on. Bones are looked up late, by bind(), whenever
 * bindingsDirty_ is set.
 */
#include "engine/anim/animator.h"

#include <algorithm>
#include <cmath>
#include <unordered_set>

#include "engine/anim/animation_system.h"
#include "engine/anim/two_bone_ik.h"
#include "engine/core/fmt.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/process.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"

namespace eng {

namespace {
// Lets fullName() and tag() return a reference even when there is no state.
const std::string kEmpty;

const char* typeName(AnimatorParameterType t) {
  switch (t) {
    case AnimatorParameterType::Float:
      return "float";
    case AnimatorParameterType::Int:
      return "int";
    case AnimatorParameterType::Bool:
      return "bool";
    case AnimatorParameterType::Trigger:
      return "trigger";
  }
  return "?";
}

// Bools and triggers share the field `b`, so either setter works on either kind. Float and int
// live in separate fields and do not mix.
bool compatible(AnimatorParameterType have, AnimatorParameterType want) {
  auto boolish = [](AnimatorParameterType t) {
    return t == AnimatorParameterType::Bool || t == AnimatorParameterType::Trigger;
  };
  return have == want || (boolish(have) && boolish(want));
}

float fract(float x) { return x - std::floor(x); }

// Bad names are reported once per controller and name for the whole run, so a crowd of
// enemies sharing one controller writes one line, not one per enemy.
struct Reported {
  std::unordered_set<std::string> names;
};
std::unordered_set<std::string>& reported() { return processObject<Reported>().names; }

void reportOnce(const std::string& key, const std::string& text) {
  if (reported().insert(key).second) logError(text);
}
}  // namespace

// ---- state info ------------------------------------------------------------------------------

bool AnimatorStateInfo::isName(std::string_view name) const {
  return state && (state->fullName == name || state->shortName == name);
}
bool AnimatorStateInfo::isTag(std::string_view t) const { return state && state->tag == t; }
const std::string& AnimatorStateInfo::fullName() const { return state ? state->fullName : kEmpty; }
const std::string& AnimatorStateInfo::tag() const { return state ? state->tag : kEmpty; }

// ---- component -------------------------------------------------------------------------------

namespace {
// Numbers are unique across all animators, so an index cached in a ParameterSlot cannot match
// another animator or a later controller by accident.
uint64_t nextBuild() {
  static uint64_t builds = 0;
  return ++builds;
}
}  // namespace

Animator::Animator() : build_(nextBuild()) {}
Animator::~Animator() = default;

void Animator::describe(Describe<Animator>& d) {
  // A property rather than a plain field, so that assigning it goes through setController() and
  // rebuilds the runtime state.
  d.property<Asset<AnimatorController>>(
       "controller", [](const Animator& a) { return a.controller; },
       [](Animator& a, const Asset<AnimatorController>& c) { a.setController(c); })
      .field("applyRootMotion", &Animator::applyRootMotion)
      .field("speed", &Animator::speed)
      .field("cullingMode", &Animator::cullingMode)
      .method("play", &Animator::playByName)
      .method("setTrigger", &Animator::setTriggerByName);
}

void Animator::awake() { AnimationSystem::of(world()).add(*this); }

// Clears the root motion outputs, or readers would keep seeing the last evaluated frame's movement
// while the animator is off.
void Animator::onDisable() {
  deltaPosition_ = Vec3(0);
  velocity_ = Vec3(0);
  deltaRotation_ = identity();
}

void Animator::setController(Asset<AnimatorController> c) {
  // Compared before the move below. The handle is replaced even when it holds the same controller,
  // but the playing states are then left alone.
  const bool same = c.ptr == runtime_;
  controller = std::move(c);
  if (!same) rebuild(controller.ptr);
}

void Animator::setController(std::shared_ptr<AnimatorController> c) {
  if (c == runtime_) return;
  controller.path = c ? c->name : std::string();
  controller.ptr = c;
  rebuild(std::move(c));
}

void Animator::rebuild(std::shared_ptr<AnimatorController> c) {
  // The new values are built aside because the loop still reads the old runtime_ and values_; both
  // are replaced only after it. A controller needs at least one layer, as layer 0 is written
  // without a check.
  std::vector<ParamValue> values;
  if (c) {
    values.resize(c->parameters.size());
    for (size_t i = 0; i < c->parameters.size(); ++i) {
      const AnimatorParameter& p = c->parameters[i];
      ParamValue& v = values[i];
      v.f = p.defaultFloat;
      v.i = p.defaultInt;
      v.b = p.defaultBool;
      // A parameter of the same name and kind keeps its value across the swap.
      if (runtime_) {
        int old = runtime_->findParameter(p.name);
        // The whole value is taken over, so a trigger still waiting and the damping velocity
        // survive the swap too.
        if (old >= 0 && compatible(runtime_->parameters[size_t(old)].type, p.type)) v = values_[size_t(old)];
      }
    }
  }
  runtime_ = std::move(c);
  // Makes every cached ParameterSlot look its name up again, as indices may differ in the new
  // controller.
  build_ = nextBuild();
  values_ = std::move(values);
  layers_.clear();
  hasBones_ = false;
  if (runtime_) {
    for (const AnimatorLayer& l : runtime_->layers) {
      LayerRuntime r;
      r.current.state = l.defaultState;
      r.weight = l.defaultWeight;
      layers_.push_back(r);
      for (const AnimatorState& s : l.states) hasBones_ = hasBones_ || !s.bones.empty();
    }
    hasChains_ = false;
    for (const IKChain& c : runtime_->ikChains) hasChains_ = hasChains_ || c.valid();
    // The base layer always counts fully.
    layers_[0].weight = 1;
  }
  bindingsDirty_ = true;
}

// ---- parameters ------------------------------------------------------------------------------

int Animator::param(std::string_view name, AnimatorParameterType want, const char* op) const {
  // Turns a name into an index of values_, or returns -1 after reporting why not. Setters then do
  // nothing and getters return false or zero.
  const std::string& owner = gameObject().name;
  if (!runtime_) {
    // Kept per animator and shared with play(), so an object without a controller logs one line
    // however many calls it makes.
    if (!reportedNoController_)
      logError(fmt("Animator on '{}': {} '{}' ignored, no controller is assigned", owner, op, name));
    reportedNoController_ = true;
    return -1;
  }
  int i = runtime_->findParameter(name);
  if (i < 0) {
    reportOnce(runtime_->name + "\n" + std::string(name),
               fmt("Animator on '{}': parameter '{}' does not exist in '{}'", owner, name, runtime_->name));
    return -1;
  }
  AnimatorParameterType have = runtime_->parameters[size_t(i)].type;
  if (!compatible(have, want)) {
    // The wanted type is part of the key, so using one parameter wrongly as a bool and as a float
    // gives two reports.
    reportOnce(runtime_->name + "\n" + std::string(name) + "\n" + typeName(want),
               fmt("Animator on '{}': parameter '{}' is a {}, not a {}", owner, name, typeName(have), typeName(want)));
    return -1;
  }
  return i;
}

void Animator::setBool(std::string_view name, bool v) {
  if (int i = param(name, AnimatorParameterType::Bool, "setBool"); i >= 0) values_[size_t(i)].b = v;
}
void Animator::setBool(std::string_view name, ParameterSlot& slot, bool v) {
  // The slot does not record the name, so a slot must be used for one parameter only. A failed
  // lookup is tried again on each call, without a second report.
  if (slot.build != build_ || slot.index < 0) {
    slot.index = param(name, AnimatorParameterType::Bool, "setBool");
    slot.build = build_;
  }
  if (slot.index >= 0) values_[size_t(slot.index)].b = v;
}
void Animator::setInt(std::string_view name, int v) {
  if (int i = param(name, AnimatorParameterType::Int, "setInt"); i >= 0) values_[size_t(i)].i = v;
}
void Animator::setFloat(std::string_view name, float v) {
  if (int i = param(name, AnimatorParameterType::Float, "setFloat"); i >= 0) {
    values_[size_t(i)].f = v;
    // Stops any damped motion, so that a later damped call starts from rest at this value.
    values_[size_t(i)].velocity = 0;
  }
}

void Animator::setFloat(std::string_view name, float target, float dampTime, float dt) {
  int i = param(name, AnimatorParameterType::Float, "setFloat");
  if (i < 0) return;
  ParamValue& p = values_[size_t(i)];
  if (dampTime <= 0) {
    p.f = target;
    p.velocity = 0;
    return;
  }
  // No time has passed: the value and its velocity stay as they are.
  if (dt <= 0) return;
  // Critically damped spring x'' = -w^2 (x - target) - 2w x' with w = 2 / dampTime, advanced
  // exactly over dt (so the result does not depend on how dt is cut into steps).
  const float w = 2.f / dampTime;
  // From rest at 0 toward 1 with dampTime 0.5, w is 4. After 0.25 s, e is 0.368 and c is -4, so
  // the value is 1 - 2 x 0.368 = 0.264 and the velocity 4 x 0.368 = 1.47.
  const float x0 = p.f - target, v0 = p.velocity;
  const float e = std::exp(-w * dt);
  const float c = v0 + w * x0;
  p.f = target + (x0 + c * dt) * e;
  p.velocity = (v0 - w * c * dt) * e;
}

// The trigger stays set until a transition that has it as a condition is taken, or resetTrigger()
// clears it.
void Animator::setTrigger(std::string_view name) {
  if (int i = param(name, AnimatorParameterType::Trigger, "setTrigger"); i >= 0) values_[size_t(i)].b = true;
}
void Animator::resetTrigger(std::string_view name) {
  if (int i = param(name, AnimatorParameterType::Trigger, "resetTrigger"); i >= 0) values_[size_t(i)].b = false;
}
bool Animator::getBool(std::string_view name) const {
  int i = param(name, AnimatorParameterType::Bool, "getBool");
  return i >= 0 && values_[size_t(i)].b;
}
int Animator::getInt(std::string_view name) const {
  int i = param(name, AnimatorParameterType::Int, "getInt");
  return i >= 0 ? values_[size_t(i)].i : 0;
}
float Animator::getFloat(std::string_view name) const {
  int i = param(name, AnimatorParameterType::Float, "getFloat");
  return i >= 0 ? values_[size_t(i)].f : 0.f;
}
// Asks without logging, unlike the getters, and does not look at the parameter's type.
bool Animator::hasParameter(std::string_view name) const { return runtime_ && runtime_->findParameter(name) >= 0; }

// ---- states ----------------------------------------------------------------------------------

int Animator::layerCount() const { return int(layers_.size()); }

int Animator::layerIndex(std::string_view name) const {
  if (!runtime_) return -1;
  for (size_t i = 0; i < runtime_->layers.size(); ++i)
    if (runtime_->layers[i].name == name) return int(i);
  return -1;
}

AnimatorStateInfo Animator::info(int layer, const Playing& p) const {
  AnimatorStateInfo out;
  if (p.state < 0) return out;
  const AnimatorState& s = runtime_->layers[size_t(layer)].states[size_t(p.state)];
  out.state = &s;
  // Shares ownership of the controller, so the state pointer above stays valid if the animator is
  // given another one.
  out.controller = runtime_;
  out.length = s.length;
  // Not wrapped on loops: 2.5 means halfway through the third pass.
  out.normalizedTime = p.time / s.length;
  out.speed = s.speed;
  out.loop = s.loop;
  out.fullPathHash = s.fullNameHash;
  out.shortNameHash = s.shortNameHash;
  out.tagHash = s.tagHash;
  return out;
}

AnimatorStateInfo Animator::currentState(int layer) const {
  if (layer < 0 || layer >= layerCount()) return {};
  return info(layer, layers_[size_t(layer)].current);
}

AnimatorStateInfo Animator::nextState(int layer) const {
  if (layer < 0 || layer >= layerCount() || !layers_[size_t(layer)].inTransition) return {};
  return info(layer, layers_[size_t(layer)].next);
}

bool Animator::isInTransition(int layer) const {
  return layer >= 0 && layer < layerCount() && layers_[size_t(layer)].inTransition;
}

float Animator::transitionProgress(int layer) const {
  if (!isInTransition(layer)) return 0;
  const LayerRuntime& l = layers_[size_t(layer)];
  // The division is sound because startTransition() marks a layer as in transition only for a
  // duration above zero.
  return clamp01(l.transitionTime / l.transitionDuration);
}

void Animator::play(std::string_view state, int layer, float normalizedTime) {
  const std::string& owner = gameObject().name;
  if (!runtime_) {
    if (!reportedNoController_)
      logError(fmt("Animator on '{}': play '{}' ignored, no controller is assigned", owner, state));
    reportedNoController_ = true;
    return;
  }
  // A negative layer searches all of them, and the first that has the state plays it. The others
  // are left as they were.
  int first = layer < 0 ? 0 : layer, last = layer < 0 ? layerCount() - 1 : layer;
  for (int l = first; l <= last && l < layerCount(); ++l) {
    int s = runtime_->layers[size_t(l)].findState(state);
    if (s < 0) continue;
    LayerRuntime& r = layers_[size_t(l)];
    // Cuts off a running transition. A normalizedTime of 0.5 on a 2 s state starts it at 1 s.
    r.current = {s, normalizedTime * runtime_->layers[size_t(l)].states[size_t(s)].length};
    r.inTransition = false;
    return;
  }
  reportOnce(runtime_->name + "\nstate\n" + std::string(state),
             fmt("Animator on '{}': no state '{}' to play in '{}'", owner, state, runtime_->name));
}

float Animator::getLayerWeight(int layer) const {
  return layer >= 0 && layer < layerCount() ? layers_[size_t(layer)].weight : 0.f;
}

void Animator::setLayerWeight(int layer, float weight) {
  if (layer < 0 || layer >= layerCount()) return;
  // Layer 0 stores the weight too, but applyBones() always counts the base layer fully.
  layers_[size_t(layer)].weight = clamp01(weight);
}

// ---- IK --------------------------------------------------------------------------------------

void Animator::setIKPosition(AvatarIKGoal g, Vec3 p) { goals_[int(g)].position = p; }
void Animator::setIKRotation(AvatarIKGoal g, Quat q) { goals_[int(g)].rotation = q; }
// Goals and weights persist from frame to frame: evaluate() does not clear them, so a callback
// that wants to let go must set the weight to 0.
void Animator::setIKPositionWeight(AvatarIKGoal g, float w) { goals_[int(g)].positionWeight = clamp01(w); }
void Animator::setIKRotationWeight(AvatarIKGoal g, float w) { goals_[int(g)].rotationWeight = clamp01(w); }

void Animator::setLookAtWeight(float weight, float body, float head, float eyes, float clampWeight) {
  lookAtWeight_ = clamp01(weight);
  lookAtBody_ = clamp01(body);
  lookAtHead_ = clamp01(head);
  lookAtEyes_ = clamp01(eyes);
  lookAtClamp_ = clamp01(clampWeight);
}

// ---- evaluation ------------------------------------------------------------------------------

float Animator::stateSpeed(const AnimatorState& s) const {
  float k = s.speed;
  // A speed parameter multiplies the state's own speed, so at 0 the state stands still.
  if (s.speedParameter >= 0) k *= values_[size_t(s.speedParameter)].f;
  return k;
}

bool Animator::conditionsHold(const AnimatorTransition& t) const {
  // All conditions must hold, and an empty list does. Triggers are only read here, so one whose
  // transition is held back by another condition is not lost.
  for (const AnimatorCondition& c : t.conditions) {
    const ParamValue& v = values_[size_t(c.parameter)];
    const bool isInt = runtime_->parameters[size_t(c.parameter)].type == AnimatorParameterType::Int;
    const float x = isInt ? float(v.i) : v.f;
    bool ok = false;
    switch (c.mode) {
      case ConditionMode::IfTrue:
      case ConditionMode::Trigger:
        ok = v.b;
        break;
      case ConditionMode::IfFalse:
        ok = !v.b;
        break;
      case ConditionMode::Greater:
        ok = x > c.value;
        break;
      case ConditionMode::Less:
        ok = x < c.value;
        break;
      case ConditionMode::Equals:
        ok = x == c.value;
        break;
      case ConditionMode::NotEqual:
        ok = x != c.value;
        break;
    }
    if (!ok) return false;
  }
  return true;
}

bool Animator::exitTimeReached(const AnimatorTransition& t, const AnimatorState& s, float prevTime, float time) const {
  if (!t.hasExitTime) return true;
  // With exit time 0.75, a frame going from 0.70 to 1.02 has a fraction of only 0.02, but
  // floor(0.27) = 0 exceeds floor(-0.05) = -1, so the pass over 0.75 is still seen.
  const float e = t.exitTime, now = time / s.length, before = prevTime / s.length;
  // On a looping state an exit time below 1 opens the transition from that point of every
  // pass (and in a frame that wraps past it).
  if (s.loop && e < 1) return fract(now) >= e || std::floor(now - e) > std::floor(before - e);
  // Otherwise time counts from the state's start: an exit time of 2.5 on a loop asks for two and a
  // half passes.
  return now >= e;
}

void Animator::startTransition(int layer, const AnimatorTransition& t) {
  // Triggers are used up only now that the transition is really taken, so that one set trigger
  // opens one transition.
  for (const AnimatorCondition& c : t.conditions)
    if (c.mode == ConditionMode::Trigger) values_[size_t(c.parameter)].b = false;
  LayerRuntime& r = layers_[size_t(layer)];
  const AnimatorState& dest = runtime_->layers[size_t(layer)].states[size_t(t.to)];
  // The offset is a fraction of the destination: 0.25 of a 2 s state enters it at 0.5 s.
  Playing next{t.to, t.offset * dest.length};
  // An instant switch never enters the blending path, which divides by the duration.
  if (t.duration <= 0) {
    r.current = next;
    r.inTransition = false;
    return;
  }
  r.next = next;
  r.inTransition = true;
  r.transitionTime = 0;
  r.transitionDuration = t.duration;
}

void Animator::motionOf(const AnimatorState& s, float seconds, Vec3& pos, float& yaw) const {
  pos = Vec3(0);
  yaw = 0;
  // `seconds` already includes the state's speed, so a term's own parameter scales on top of it.
  for (const MotionTerm& m : s.motion) {
    float k = m.scaleBy >= 0 ? values_[size_t(m.scaleBy)].f : 1.f;
    pos += m.velocity * (k * seconds);
    yaw += m.angularVelocity * k * seconds;
  }
}

void Animator::fireEvents(const AnimatorState& s, float prevTime, float time) {
  // A state that stands still or runs backward fires nothing.
  if (s.events.empty() || time <= prevTime) return;
  // For an event at 0.5, going from 0.4 to 0.6 gives ceil(0.1) - ceil(-0.1) = 1. The next step
  // from 0.6 to 0.9 gives 1 - 1 = 0, so it does not fire twice.
  const float a = prevTime / s.length, b = time / s.length;
  for (const StateEvent& e : s.events) {
    // Each pass fires the event once as its time enters [a, b).
    int times = s.loop ? int(std::ceil(b - e.time) - std::ceil(a - e.time)) : (a <= e.time && e.time < b ? 1 : 0);
    // At most four firings per event and step, which bounds the queue after a long frame. They are
    // queued, not called, so no handler runs while the layers are advancing.
    for (int k = 0; k < times && k < 4; ++k) pendingEvents_.push_back({e.function, e.arg});
  }
}

void Animator::advanceLayer(int li, float dt) {
  const AnimatorLayer& def = runtime_->layers[size_t(li)];
  LayerRuntime& r = layers_[size_t(li)];
  const AnimatorState& cs = def.states[size_t(r.current.state)];
  const float csAdvance = dt * stateSpeed(cs);
  // Kept for the event and exit time tests, which look at the span covered in this step.
  const float prev = r.current.time;
  r.current.time += csAdvance;
  fireEvents(cs, prev, r.current.time);

  Vec3 pos{0};
  float yaw = 0;
  // Only the base layer moves the object; other layers contribute pose and events.
  if (li == 0) motionOf(cs, csAdvance, pos, yaw);

  // While a transition runs both states advance and no other transition is tested, so it cannot be
  // interrupted except by play() or a new controller.
  if (r.inTransition) {
    const AnimatorState& ns = def.states[size_t(r.next.state)];
    const float nsAdvance = dt * stateSpeed(ns);
    const float nprev = r.next.time;
    r.next.time += nsAdvance;
    fireEvents(ns, nprev, r.next.time);
    // Runs on the animator's time, not on the speed of either state.
    r.transitionTime += dt;
    const float w = clamp01(r.transitionTime / r.transitionDuration);
    if (li == 0) {
      Vec3 npos;
      float nyaw;
      motionOf(ns, nsAdvance, npos, nyaw);
      pos = lerp(pos, npos, w);
      yaw = yaw + (nyaw - yaw) * w;
    }
    if (r.transitionTime >= r.transitionDuration) {
      // The new state keeps the time it gained during the blend, so the pose does not jump.
      r.current = r.next;
      r.inTransition = false;
    }
  } else {
    auto tryFire = [&](int index) {
      const AnimatorTransition& t = def.transitions[size_t(index)];
      // An any-state transition would otherwise restart the state it leads to for as long as its
      // conditions hold.
      if (t.from < 0 && t.to == r.current.state && !t.canTransitionToSelf) return false;
      if (!exitTimeReached(t, cs, prev, r.current.time) || !conditionsHold(t)) return false;
      startTransition(li, t);
      return true;
    };
    bool fired = false;
    // Any-state transitions go first, then the state's own in list order. The first that opens
    // wins, so at most one starts per step.
    for (int index : def.anyStateTransitions)
      if ((fired = tryFire(index))) break;
    if (!fired)
      for (int index : cs.transitions)
        if (tryFire(index)) break;
  }

  if (li == 0) {
    // A clip without root motion moves by +0 on every axis, and any rotation turns that into
    // +0 again: the object's world rotation is not needed for it.
    const bool still = pos.x == 0 && pos.y == 0 && pos.z == 0 && !std::signbit(pos.x) && !std::signbit(pos.y) &&
                       !std::signbit(pos.z);
    deltaPosition_ = still ? Vec3(0) : transform().rotation() * pos;
    deltaRotation_ = angleAxis(yaw, vup());
  }
}

Vec3 Animator::bodyPosition() const { return bodyFromPose_ ? transform().position() : bodyPosition_; }
Quat Animator::bodyRotation() const { return bodyFromPose_ ? transform().rotation() : bodyRotation_; }

void Animator::setBodyPosition(Vec3 p) {
  // Read before bodyFromPose_ is cleared; afterwards bodyRotation() would return the stored value,
  // not the object's current rotation.
  bodyRotation_ = bodyRotation();
  bodyPosition_ = p;
  bodyFromPose_ = false;
}

void Animator::setBodyRotation(Quat q) {
  bodyPosition_ = bodyPosition();
  bodyRotation_ = q;
  bodyFromPose_ = false;
}

void Animator::applyBuiltinRootMotion() {
  Transform& t = transform();
  t.setPosition(t.position() + deltaPosition_);
  // Multiplied on the right, so the turn is about the object's own axis, while deltaPosition_ is
  // already in world space.
  t.setRotation(t.rotation() * deltaRotation_);
}

void Animator::bind() {
  // Indexed by layer, state and bone track. A bone that is not found still takes its place as
  // null, or the tracks after it would drive the wrong nodes.
  bindings_.assign(runtime_->layers.size(), {});
  for (size_t l = 0; l < runtime_->layers.size(); ++l) {
    const auto& states = runtime_->layers[l].states;
    bindings_[l].resize(states.size());
    for (size_t s = 0; s < states.size(); ++s)
      for (const BoneTrack& b : states[s].bones) bindings_[l][s].push_back(transform().find(b.path));
  }
  // Chains are indexed by AvatarIKGoal, so the controller must hold four entries, valid or not.
  for (int g = 0; g < 4; ++g) {
    const IKChain& c = runtime_->ikChains[size_t(g)];
    chainNodes_[g][0] = c.valid() ? transform().find(c.upper) : nullptr;
    chainNodes_[g][1] = c.valid() ? transform().find(c.middle) : nullptr;
    chainNodes_[g][2] = c.valid() ? transform().find(c.end) : nullptr;
  }
  auto bone = [&](const std::string& path) { return path.empty() ? nullptr : transform().find(path); };
  bodyNode_ = bone(runtime_->bodyBone);
  lookAtNodes_[0] = bone(runtime_->lookAtBody);
  lookAtNodes_[1] = bone(runtime_->lookAtHead);
  bindingsDirty_ = false;
}

void Animator::solveLimbs() {
  if (bindingsDirty_) bind();
  for (int g = 0; g < 4; ++g) {
    const Goal& goal = goals_[g];
    Transform* a = chainNodes_[g][0].get();
    Transform* b = chainNodes_[g][1].get();
    Transform* c = chainNodes_[g][2].get();
    if (!a || !b || !c) continue;
    // Position before rotation: bending the chain also turns its end, which would undo a rotation
    // set earlier.
    if (goal.positionWeight > 0) TwoBoneIK::solve(*a, *b, *c, goal.position, goal.positionWeight);
    if (goal.rotationWeight > 0) c->setRotation(slerp(c->rotation(), goal.rotation, goal.rotationWeight));
  }
}

// What the IK callbacks asked of the body: the body bone moved by the change of the body
// position, then the spine and head turned toward the look-at point by their weights, each
// turn at most (1 - clamp) x 180 degrees. The limbs are solved after, from the moved body.
void Animator::applyBodyAndLookAt() {
  if (bindingsDirty_) bind();
  // Only the change made since evaluate() noted bodyAtPose_ is applied, so the clip's own
  // placement of the body bone is kept.
  if (Transform* body = bodyNode_.get(); body && bodyPosition_ != bodyAtPose_)
    body->setPosition(body->position() + (bodyPosition_ - bodyAtPose_));
  if (lookAtWeight_ <= 0) return;
  const float maxTurn = (1 - clamp01(lookAtClamp_)) * 180;
  const float weights[2] = {lookAtBody_, lookAtHead_};
  // The body turns before the head. A head beneath it in the hierarchy then measures its angle
  // from the turned pose and takes only what remains.
  for (int i = 0; i < 2; ++i) {
    Transform* node = lookAtNodes_[i].get();
    const float w = clamp01(lookAtWeight_ * weights[i]);
    if (!node || w <= 0) continue;
    const Vec3 to = lookAtPosition_ - node->position();
    const Vec3 forward = node->forward();
    if (glm::length(to) < 1e-4f) continue;
    const Vec3 want = glm::normalize(to);
    const float full = angle(forward, want);
    // Already facing the target; this also keeps the division by `full` below from meeting zero.
    if (full < 1e-3f) continue;
    // The whole turn, limited by the clamp, then the part of it this weight takes.
    const Quat turn = fromToRotation(forward, want);
    // For a target 120 degrees away and a clamp of 0.5, maxTurn is 90 and `allowed` 0.75. A weight
    // of 0.5 then turns 0.375 of the way, 45 degrees.
    const float allowed = std::min(full, maxTurn) / full;
    node->setRotation(glm::normalize(slerp(identity(), turn, allowed * w) * node->rotation()));
  }
}

void Animator::applyBones() {
  if (bindingsDirty_) bind();
  auto sample = [](const BoneTrack& b, float seconds, Vec3& pos, bool& hasPos, Quat& rot) {
    // Finds the last key at or before `seconds`; keys must be sorted by time and not empty. Before
    // the first key and after the last, the nearest one holds.
    const auto& k = b.keys;
    size_t i = 0;
    while (i + 1 < k.size() && k[i + 1].time <= seconds) ++i;
    if (i + 1 >= k.size() || seconds <= k[i].time) {
      const BoneKey& key = seconds <= k.front().time ? k.front() : k[i];
      pos = key.position, hasPos = key.hasPosition, rot = key.rotation;
      return;
    }
    // Between keys at 0.2 and 0.6, a time of 0.3 gives u = 0.25. The lower bound avoids dividing
    // by zero.
    float u = (seconds - k[i].time) / std::max(k[i + 1].time - k[i].time, 1e-6f);
    pos = lerp(k[i].position, k[i + 1].position, u);
    hasPos = k[i].hasPosition && k[i + 1].hasPosition;
    rot = b.rotationBetween(i, u);
  };
  // Layers are written in order over the same bones, so a later layer blends over what the earlier
  // ones left.
  for (size_t l = 0; l < layers_.size(); ++l) {
    const LayerRuntime& r = layers_[l];
    const float layerWeight = l == 0 ? 1.f : r.weight;
    if (layerWeight <= 0) continue;
    auto applyState = [&](const Playing& p, float weight) {
      const AnimatorState& s = runtime_->layers[l].states[size_t(p.state)];
      // Loops wrap, so 2.3 s into a 1 s clip samples 0.3. Other states hold their last pose.
      float seconds = s.loop ? repeat(p.time, s.length) : clamp(p.time, 0.f, s.length);
      for (size_t b = 0; b < s.bones.size(); ++b) {
        Transform* node = bindings_[l][size_t(p.state)][b].get();
        if (!node) continue;
        Vec3 pos;
        bool hasPos;
        Quat rot;
        sample(s.bones[b], seconds, pos, hasPos, rot);
        // At full weight the bone takes the clip's rotation, on the same side of the sphere as
        // the one it holds (as a blend would end).
        const Quat held = node->localRotation();
        if (weight == 1.f)
          node->setLocalRotationUnit(glm::dot(held, rot) < 0.f ? -rot : rot);
        else
          node->setLocalRotation(slerp(held, rot, weight));
        if (hasPos) node->setLocalPosition(lerp(node->localPosition(), pos, weight));
      }
    };
    applyState(r.current, layerWeight);
    // The next state is blended over the current one already written: at a quarter of the
    // transition, bones end a quarter of the way to it.
    if (r.inTransition) applyState(r.next, layerWeight * clamp01(r.transitionTime / r.transitionDuration));
  }
}

void Animator::evaluate(float dt) {
  if (!runtime_) {
    deltaPosition_ = Vec3(0);
    velocity_ = Vec3(0);
    deltaRotation_ = identity();
    return;
  }
  const float scaled = dt * speed;
  for (int l = 0; l < layerCount(); ++l) advanceLayer(l, scaled);
  // Divided by the frame's own dt, not the scaled one, so it is the speed at which the object is
  // really moved.
  velocity_ = dt > 0 ? deltaPosition_ / dt : Vec3(0);
  if (hasBones_) applyBones();

  // Root motion: a component that overrides onAnimatorMove takes it; otherwise we apply it.
  GameObject& go = gameObject();
  // A component that has shown it does not handle a callback is passed over below; when every
  // other component has, neither pass can call anything and the snapshot is not taken.
  bool anyMove = false, anyIK = false;
  for (auto& c : go.components())
    if (c.get() != this) {
      anyMove = anyMove || !c->skips(Callback::OnAnimatorMove);
      anyIK = anyIK || !c->skips(Callback::OnAnimatorIK);
    }
  // Callbacks may add, remove or destroy components, so ids are kept instead of pointers, and each
  // is looked up again just before its call.
  std::vector<ObjectId> ids;
  if (anyMove || anyIK) {
    ids.reserve(go.components().size());
    for (auto& c : go.components())
      if (c.get() != this) ids.push_back(c->id());
  }
  bool handled = false;
  for (ObjectId id : ids) {
    auto* c = fastCast<Component>(Object::lookup(id));
    if (!c || c->isDestroyed() || !c->isActiveAndEnabled() || c->skips(Callback::OnAnimatorMove)) continue;
    c->onAnimatorMove();
    // Tested again after the call, since a component may only then have shown that it does not
    // handle the callback. Such a call does not hold back the built-in motion.
    if (!c->skips(Callback::OnAnimatorMove)) handled = true;
  }
  if (!handled && applyRootMotion) applyBuiltinRootMotion();

  // IK passes, one per layer that asks for it, after the pose is known. The body pose starts
  // from the object's; when no IK callback can run it is read only when asked.
  bool ikPasses = false;
  for (const AnimatorLayer& layer : runtime_->layers) ikPasses = ikPasses || layer.ikPass;
  bodyFromPose_ = !(anyIK && ikPasses);
  if (!bodyFromPose_) {
    bodyPosition_ = transform().position();
    bodyRotation_ = transform().rotation();
    // The reference from which applyBodyAndLookAt() measures what the callbacks changed, so it
    // must be taken before they run.
    bodyAtPose_ = bodyPosition_;
  }
  // A callback can swap or remove the controller, so runtime_ and the layer count are tested anew
  // on each round.
  for (int l = 0; l < layerCount() && runtime_; ++l) {
    if (!runtime_->layers[size_t(l)].ikPass) continue;
    for (ObjectId id : ids) {
      auto* c = fastCast<Component>(Object::lookup(id));
      if (!c || c->isDestroyed() || !c->isActiveAndEnabled() || c->skips(Callback::OnAnimatorIK)) continue;
      c->onAnimatorIK(l);
    }
  }
  if (!bodyFromPose_ && runtime_) applyBodyAndLookAt();
  if (hasChains_ && runtime_) solveLimbs();

  if (!pendingEvents_.empty()) {
    // Moved out first, because a handler may lead to new events being queued while this list is
    // being walked. Sent last, so handlers see the finished pose.
    auto events = std::move(pendingEvents_);
    pendingEvents_.clear();
    for (auto& [fn, arg] : events) sendMessage(go, fn, arg);
  }
}

namespace {
// Registers the enum names at program start; the comma chain lets one constant carry both calls.
const bool kEnumsDescribed =
    (describeEnum<AnimatorCullingMode>({{AnimatorCullingMode::AlwaysAnimate, "AlwaysAnimate"},
                                        {AnimatorCullingMode::CullUpdateTransforms, "CullUpdateTransforms"},
                                        {AnimatorCullingMode::CullCompletely, "CullCompletely"}}),
     describeEnum<AvatarIKGoal>({{AvatarIKGoal::LeftFoot, "LeftFoot"},
                                 {AvatarIKGoal::RightFoot, "RightFoot"},
                                 {AvatarIKGoal::LeftHand, "LeftHand"},
                                 {AvatarIKGoal::RightHand, "RightHand"}}),
     true);
}  // namespace

ENG_REGISTER(Animator);

}  // namespace eng
