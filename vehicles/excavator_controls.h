// Works the excavator's four joints from the four levers of its control panel: every frame
// the first joint whose lever is touched (body, elbow, arm, bucket, in that order) turns by a
// fixed step toward the side its lever is pushed, until it passes its limit. Sits on the
// excavator; nothing calls it: the levers' press and release go through ControlsResetter.
#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/reflect.h"
#include "engine/core/sequence.h"
#include "engine/ui/slider.h"

namespace game {

/// The excavator's arm and upper-body joints, driven by lever sliders.
///
/// The steps are per rendered frame, not per second: the game asks for 60 frames per second,
/// at which they come to 24, 18, 18 and 60 degrees per second.
class ExcavatorControls : public eng::Behaviour {
 public:
  eng::Ref<eng::Slider> Body;              ///< lever of the upper body; rest value 0.5
  eng::Ref<eng::Transform> Body_T;         ///< upper-body joint, turned about its local Y
  eng::Ref<eng::Slider> Elbow;             ///< lever of the boom
  eng::Ref<eng::Transform> Elbow_T;        ///< boom joint, turned about its local X
  eng::Ref<eng::Slider> Arm;               ///< lever of the stick
  eng::Ref<eng::Transform> Arm_T;          ///< stick joint, turned about its local X
  eng::Ref<eng::Slider> Hand;              ///< lever of the bucket
  eng::Ref<eng::Transform> Hand_T;         ///< bucket joint, turned about its local X
  float minBody = 0, maxBody = 0;          ///< body limits, signed degrees in (-180, 180]
  float minElbow = 0, maxElbow = 0;        ///< elbow limits, signed degrees
  float minArm = 0, maxArm = 0;            ///< arm limits, signed degrees
  float minHand = 0, maxHand = 0;          ///< bucket limits, signed degrees
  eng::Ref<eng::GameObject> Sound;         ///< movement sound; shown while a joint moves
  eng::Ref<eng::GameObject> SnowParticle;  ///< effect of the bucket emptying its load
  eng::Ref<eng::GameObject> SnowObject;    ///< the load shown in the bucket
  float angle = 0;                         ///< readout: signed angle of the joint handled last frame

  /// Degrees per frame of each joint.
  static constexpr float kBodyStep = 0.4f, kElbowStep = 0.3f, kArmStep = 0.3f, kHandStep = 1.0f;
  /// Seconds of real time between two "body" log lines while the body lever stays held.
  static constexpr double kBodyLogInterval = 1.0;

  void update() override;
  static void describe(eng::Describe<ExcavatorControls>& d);

 private:
  eng::Sequence hideSnowParticle();
  bool bodyHeld_ = false;      ///< the body lever was held last frame
  double bodyLoggedAt_ = 0;    ///< real time of the last "body" line, seconds
};

}  // namespace game
