// Drives a wheeled body on Bullet's raycast vehicle: throttle, brake and steering from the
// virtual axes and button of the input layer (keys WASD or arrows and Space, a gamepad's left
// stick and A button) or from the setters its on-screen driving buttons call. Sits beside a
// Rigidbody on the excavator; the game code never calls it. It reads nothing while its
// object is inactive, so it drives only while the excavator is the form in use.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"

class btRaycastVehicle;

namespace eng {

template <class T>
class Describe;
class Physics;
class Rigidbody;
class Transform;

/// Car physics for the Rigidbody on the same object.
class VehicleController final : public Component {
 public:
  VehicleController();
  ~VehicleController() override;

  float motorForce = 2000;             ///< newtons per driven wheel at full throttle, >= 0
  float brakeForce = 80;               ///< brake per wheel at full brake (impulse units), >= 0
  float maxSteerAngle = 30;            ///< degrees, 0-60
  float steerSpeed = 120;              ///< degrees per second the front wheels turn toward the input
  /// degrees per second the wheels turn back toward straight when the input is let go or
  /// reversed; 0 uses steerSpeed
  float steerReturnSpeed = 0;
  float wheelRadius = 0.4f;            ///< metres
  float suspensionRestLength = 0.3f;   ///< metres
  float suspensionStiffness = 20;      ///< per metre of compression, 10 (soft) to 200 (stiff)
  float suspensionDamping = 2.3f;      ///< relaxation damping
  float suspensionCompression = 4.4f;  ///< compression damping
  float frictionSlip = 2.5f;           ///< tyre grip, 1 (slippery) to 10
  float rollInfluence = 0.1f;          ///< 0 (no roll) to 1
  float maxSuspensionForce = 6000;     ///< newtons one wheel's spring can push; a heavy body needs more
  /// Wheel mounting points in the object's local space, metres; the first two steer.
  std::vector<Vec3> wheelPositions{{-0.9f, 0, 1.3f}, {0.9f, 0, 1.3f}, {-0.9f, 0, -1.3f}, {0.9f, 0, -1.3f}};
  bool driveFront = false;                ///< the steering wheels are driven
  bool driveRear = true;                  ///< the other wheels are driven
  bool useKeys = true;                    ///< read the axes and the brake button below
  std::string throttleAxis = "Vertical";  ///< virtual axis for throttle (+) and reverse (-)
  std::string steerAxis = "Horizontal";   ///< virtual axis for steering, + to the right
  std::string brakeButton = "Jump";       ///< virtual button that brakes while held
  /// Rear wheels steer against the front by this share of the front angle, 0-1: a long
  /// machine then turns in a tight circle.
  float rearSteer = 0;
  /// Holding the on-screen brake (setBrake) at a standstill (under 0.5 m/s forward) backs the
  /// vehicle up, so a player with only "Go" and "Stop" buttons can reverse; the brake key
  /// only brakes, as the keyboard has its own reverse.
  bool reverseOnBrake = false;
  int groundLayers = -1;  ///< layer mask the wheels stand on
  /// Optional visual wheel nodes, one per wheel position, moved to the simulated wheels.
  std::vector<Ref<Transform>> wheels;

  /// -1 (full reverse) to 1 (full forward); on-screen buttons call these.
  void setThrottle(float t);
  /// 0 (off) to 1 (full).
  void setBrake(float b);
  /// -1 (full left) to 1 (full right).
  void setSteer(float s);
  float throttle() const { return throttle_; }
  float brake() const { return brake_; }
  float steer() const { return steer_; }
  /// Current front wheel angle, degrees (positive to the right).
  float steeringAngle() const { return steerAngle_; }
  /// Signed speed along the body's forward, metres per second.
  float forwardSpeed() const;
  /// True when wheel i touches the ground.
  bool wheelGrounded(int i) const;

  void onEnable() override;
  void onDisable() override;
  void update() override;

  static void describe(Describe<VehicleController>& d);

  // ---- used by the physics module ----
  /// Before each step: builds the vehicle when its body is ready and applies the controls.
  void prepareStep();
  void bodyGone(Rigidbody& rb);
  void physicsGone();

 private:
  void destroyVehicle();
  float throttle_ = 0, brake_ = 0, steer_ = 0, steerAngle_ = 0;
  Physics* physics_ = nullptr;
  Rigidbody* body_ = nullptr;
  struct Raycaster;
  std::unique_ptr<Raycaster> raycaster_;
  std::unique_ptr<btRaycastVehicle> vehicle_;
};

}  // namespace eng
