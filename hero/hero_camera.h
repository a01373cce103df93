// The walking robot's camera rig: sits on the robot beside HeroCtrl and, every frame after
// animation, places a separate camera node in a first-person, chase or orbit view. The player
// zooms with the wheel; blocking geometry pulls the camera in; standing still drops into the
// orbit view and moving again swings the robot toward the camera's heading.
#pragma once

#include <cstdint>

#include "engine/core/behaviour.h"
#include "engine/core/math.h"
#include "engine/core/reflect.h"

namespace game {

class HeroCtrl;

/// Camera rig of the robot.
class HeroCamera : public eng::Behaviour {
 public:
  /// This frame's camera input.
  struct CamInput {
    float mX = 0, mY = 0, mSW = 0;  ///< horizontal look, vertical look, wheel zoom
    bool doFPS = false, do3rdP = false, doOrbit = false, doLShift = false;
    static void describe(eng::Describe<CamInput>& d);
  };
  /// The three views.
  enum class CameraState : int32_t { FirstPerson = 0, ThirdPerson = 1, Orbit = 2 };

  int32_t collisionLayers = -1;                     ///< geometry that blocks the camera (bit n = layer n; -1 all)
  float heroHeight = 2;                             ///< look-at height above the robot's origin, m
  float heroDistance = 5;                           ///< starting camera distance, m
  float minDistance = 2;                            ///< nearest zoom, m
  float maxDistance = 10;                           ///< farthest zoom, m
  int zoomRate = 200;                               ///< zoom speed factor
  float zoomDampening = 5;                          ///< rate the distance follows the wanted one, 1/s
  float xSpeed = 200;                               ///< horizontal look speed (orbit)
  float ySpeed = 200;                               ///< vertical look speed
  bool invertMouseY = false;                        ///< reverses the vertical look
  float rotationDampening = 3;                      ///< rate the chase view swings behind the robot, 1/s
  float offsetFromWall = 0.1f;                      ///< gap kept in front of blocking geometry, m
  float fpsCamDist = -0.15f;                        ///< first-person distance behind the head, m (negative: in front)
  bool useIdleOrbit = true;                         ///< orbit automatically while the robot stands still
  CameraState camState = CameraState::ThirdPerson;  ///< current view
  eng::Vec3 camerOffset{0};                         ///< world offset in the first-person and chase views
  eng::Ref<eng::Transform> cam;                     ///< the camera node moved (carries the Camera)
  eng::Ref<eng::Transform> headBone;                ///< head bone of the first-person view
  int minAngleY = -50;                              ///< lowest pitch, degrees
  int maxAngleY = 60;                               ///< highest pitch, degrees
  CamInput camInput;                                ///< this frame's input

  /// Adds or subtracts 360 once when beyond ±360, then clamps to [min, max].
  static float ClampAngle(float angle, float min, float max);

  void start() override;
  void lateUpdate() override;
  static void describe(eng::Describe<HeroCamera>& d);

  /// The per-view steps the late step runs.
  void FirstPerson();
  void ThirdPerson();
  void Orbit();
  void IdleOrbit();

  float yaw() const { return xAngl; }
  float pitch() const { return yAngl; }
  float currentDistance() const { return curDist; }
  float wantedDistance() const { return desDist; }

 private:
  void Zoom();
  /// Wall test and the camera position for view rotation `r`; `chase` picks the end point.
  eng::Vec3 PlaceBehind(eng::Quat r, bool chase);
  void VerticalLook();
  void SetFieldOfView(float deg);

  eng::Ref<eng::Transform> hero;
  float xAngl = 0, yAngl = 0;
  float curDist = 0, desDist = 0, finalDist = 0;
  eng::Ref<HeroCtrl> hCtrl;
};

}  // namespace game
