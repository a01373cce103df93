// The enemy aircraft's flight model: every physics step it steers the rigid body toward a
// smoothed steering point (PositionTarget, chosen by the AIController), leaning into the turn,
// and flies at Speed + MoveSpeed. In straight-flight mode (Sangsung: take-off run and pull-up)
// the body sleeps and the object moves straight along its nose at 40 m/s.
#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/math.h"
#include "engine/core/process.h"
#include "engine/core/reflect.h"

namespace eng {
class Rigidbody;
}

namespace game {

class DamageManager;
class WeaponController;

/// Physics flight model of an enemy jet.
class FlightSystem : public eng::Behaviour {
 public:
  float Speed = 50;                          ///< cruise speed component, metres per second
  float SpeedMax = 1000;                     ///< value SpeedUp drives MoveSpeed toward
  float MoveSpeed = 100;                     ///< extra speed; relaxes toward Speed (run-time)
  float RotationSpeed = 0.2f;                ///< turn rate factor (per second)
  float SpeedYaw = 1;                        ///< not read by the flight model
  float DampingTarget = 10;                  ///< smoothing rate of the steering point (per second)
  bool Sangsung = false;                     ///< straight-flight mode: 40 m/s along the nose, body asleep
  bool FollowTarget = false;                 ///< steer toward PositionTarget
  eng::Vec3 PositionTarget{0};               ///< steering point set by the AI, world metres
  eng::Ref<DamageManager> DamageManage;      ///< hit points on this object (taken at creation)
  eng::Ref<WeaponController> WeaponControl;  ///< weapon holder on this object (taken at creation)
  float yaw = 0;                             ///< relaxes toward 0; not read
  float rspeed = 0;                          ///< set by the AI when it breaks off; not read
  float rely = 1;                            ///< pitch lean gain
  float relx = 10;                           ///< roll lean gain

  /// The storage of the class-wide fields: one per process (listed by --inspect as
  /// "FlightSystem"), back to these values at every reset.
  struct ClassFields {
    float speed = 2000;  ///< metres per second; not read by the flight model

    static constexpr const char* kProcessName = "FlightSystem";
    static void describe(eng::Describe<ClassFields>& d);
  };
  static ClassFields& classFields() { return eng::processObject<ClassFields>(); }
  static inline float& speed = classFields().speed;  ///< class-wide; not read by the flight model

  /// MoveSpeed moves toward SpeedMax with factor 10 x frame time.
  void SpeedUp();
  /// The smoothed steering point (run-time).
  eng::Vec3 smoothedTarget() const { return positionTarget; }

  void awake() override;
  void fixedUpdate() override;
  static void describe(eng::Describe<FlightSystem>& d);

 private:
  eng::Vec3 positionTarget{0};
  eng::Quat mainRot{1, 0, 0, 0};
  eng::Transform* myTransform = nullptr;
  eng::Ref<eng::Rigidbody> myRigidbody;
  float rotx = 0, roty = 0, rotz = 0;
};

}  // namespace game
