/*
 * Drives a separate camera node around the robot in one of three views. Each lateUpdate samples
 * input, settles camState from the view keys or from IdleOrbit, then runs that view's method,
 * which writes the node's rotation and position. The chase and orbit views call Zoom before
 * PlaceBehind, since the wall test starts from the wanted distance Zoom sets. Yaw, pitch and the
 * distances persist between frames and are shared by the views, so a switch carries on from the
 * values the last view left.
 */
#include "hero/hero_camera.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/physics/physics.h"
#include "engine/render/camera.h"
#include "engine/services/cursor.h"
#include "hero/hero_ctrl.h"

namespace game {

ENG_REGISTER(HeroCamera);

void HeroCamera::CamInput::describe(eng::Describe<CamInput>& d) {
  d.field("mX", &CamInput::mX)
      .field("mY", &CamInput::mY)
      .field("mSW", &CamInput::mSW)
      .field("doFPS", &CamInput::doFPS)
      .field("do3rdP", &CamInput::do3rdP)
      .field("doOrbit", &CamInput::doOrbit)
      .field("doLShift", &CamInput::doLShift);
}

void HeroCamera::describe(eng::Describe<HeroCamera>& d) {
  eng::describeEnum<CameraState>({{CameraState::FirstPerson, "FirstPerson"},
                                  {CameraState::ThirdPerson, "ThirdPerson"},
                                  {CameraState::Orbit, "Orbit"}});
  d.field("collisionLayers", &HeroCamera::collisionLayers)
      .field("heroHeight", &HeroCamera::heroHeight)
      .field("heroDistance", &HeroCamera::heroDistance)
      .field("minDistance", &HeroCamera::minDistance)
      .field("maxDistance", &HeroCamera::maxDistance)
      .field("zoomRate", &HeroCamera::zoomRate)
      .field("zoomDampening", &HeroCamera::zoomDampening)
      .field("xSpeed", &HeroCamera::xSpeed)
      .field("ySpeed", &HeroCamera::ySpeed)
      .field("invertMouseY", &HeroCamera::invertMouseY)
      .field("rotationDampening", &HeroCamera::rotationDampening)
      .field("offsetFromWall", &HeroCamera::offsetFromWall)
      .field("fpsCamDist", &HeroCamera::fpsCamDist)
      .field("useIdleOrbit", &HeroCamera::useIdleOrbit)
      .field("camState", &HeroCamera::camState)
      .field("camerOffset", &HeroCamera::camerOffset)
      .field("cam", &HeroCamera::cam)
      .field("headBone", &HeroCamera::headBone)
      .field("minAngleY", &HeroCamera::minAngleY)
      .field("maxAngleY", &HeroCamera::maxAngleY)
      .field("camInput", &HeroCamera::camInput);
}

float HeroCamera::ClampAngle(float angle, float min, float max) {
  if (angle < -360) angle += 360;
  if (angle > 360) angle -= 360;
  return eng::clamp(angle, min, max);
}

void HeroCamera::start() {
  hero = &transform();
  // May be absent; IdleOrbit then does nothing and the view changes only by key.
  hCtrl = gameObject().get<HeroCtrl>();
  // Starts from the node's placed orientation: yaw is the rotation about y, pitch the one about x.
  if (cam) {
    const eng::Vec3 e = cam->eulerAngles();
    xAngl = e.y;
    yAngl = e.x;
  }
  // With all three equal, the first frame has no easing to do unless the wheel or a wall changes
  // the distance.
  curDist = desDist = finalDist = heroDistance;
  eng::Cursor::setVisible(false);
  // Searches the hierarchy only when no bone was assigned. The walk doesn't stop at a match, so
  // the last "head" visited wins.
  if (!headBone) {
    std::vector<eng::Transform*> todo{&transform()};
    while (!todo.empty()) {
      eng::Transform* t = todo.back();
      todo.pop_back();
      if (t->gameObject().name == "head") headBone = t;
      // Pushed in reverse so that the stack pops the children first to last.
      for (auto it = t->children().rbegin(); it != t->children().rend(); ++it) todo.push_back(*it);
    }
  }
}

void HeroCamera::SetFieldOfView(float deg) {
  if (!cam) return;
  if (auto* c = cam->gameObject().get<eng::Camera>()) c->fieldOfView = deg;
}

void HeroCamera::lateUpdate() {
  if (!cam) return;
  const eng::Input& in = world().input();
  camInput.doFPS = in.getKeyDown(eng::Key::Alpha1);
  camInput.doOrbit = in.getKeyDown(eng::Key::Alpha2);
  camInput.do3rdP = in.getKeyDown(eng::Key::Alpha3);
  camInput.doLShift = in.getKey(eng::Key::LeftShift);
  camInput.mX = in.getAxis("Mouse X");
  camInput.mY = in.getAxis("Mouse Y");
  camInput.mSW = in.getAxis("Mouse ScrollWheel");

  // One view key counts per frame, in the order 1, 2, 3. Idle switching waits for a frame without
  // a view key, and the chosen view already runs this frame.
  if (camInput.doFPS) {
    SetFieldOfView(80);
    camState = CameraState::FirstPerson;
  } else if (camInput.doOrbit) {
    SetFieldOfView(70);
    camState = CameraState::Orbit;
  } else if (camInput.do3rdP) {
    SetFieldOfView(70);
    camState = CameraState::ThirdPerson;
  } else if (useIdleOrbit) {
    IdleOrbit();
  }
  switch (camState) {
    case CameraState::FirstPerson:
      FirstPerson();
      break;
    case CameraState::ThirdPerson:
      ThirdPerson();
      break;
    case CameraState::Orbit:
      Orbit();
      break;
  }
}

void HeroCamera::Zoom() {
  const float dt = world().time().deltaTime;
  // The step scales with the current distance, so zooming is finer close in. At 5 m, a wheel value
  // of 0.1, a rate of 200 and dt 1/60 move it by about 1.67 m, to 3.33 m. The absolute value keeps
  // the wheel's direction when first person has left desDist negative.
  desDist -= camInput.mSW * dt * float(zoomRate) * std::abs(desDist);
  // Also recovers from first person: a desDist of -0.15 becomes minDistance here.
  desDist = eng::clamp(desDist, minDistance, maxDistance);
  // Drops the distance a wall imposed last frame; PlaceBehind shortens it again if the wall is
  // still in the way.
  finalDist = desDist;
}

// Updates curDist as well as returning a position, so it is to be called once per frame.
eng::Vec3 HeroCamera::PlaceBehind(eng::Quat r, bool chase) {
  const float dt = world().time().deltaTime;
  const eng::Vec3 fwd(0, 0, 1), up(0, 1, 0);
  const eng::Vec3 p = hero->position();
  const eng::Vec3 lift(0, heroHeight / 1.2f, 0);
  const eng::Vec3 wanted = p - (r * fwd) * desDist + lift;
  const eng::Vec3 look = p + eng::Vec3(0, heroHeight, 0);
  const eng::Vec3 end = chase ? wanted - up + fwd : wanted;
  eng::RaycastHit hit;
  if (eng::Physics::of(world()).linecast(look, end, hit, uint32_t(collisionLayers))) {
    finalDist = glm::length(hit.point - look) - offsetFromWall;
    // Pulls in at once but eases out. With a hit 3 m from the look point and a gap of 0.1, a
    // curDist of 5 snaps to 2.9; once the view is clear it moves back toward 5 by dt *
    // zoomDampening of the difference, about 0.18 m in the first 1/60 s frame.
    if (finalDist <= curDist)
      curDist = finalDist;
    else
      curDist = eng::lerp(curDist, finalDist, dt * zoomDampening);
  } else {
    curDist = eng::lerp(curDist, finalDist, dt * zoomDampening);
  }
  return p - (r * fwd) * curDist + lift;
}

// At a ySpeed of 200, one unit of mY turns the pitch by 4 degrees. The result isn't limited here;
// each view clamps yAngl before using it.
void HeroCamera::VerticalLook() { yAngl += camInput.mY * ySpeed * (invertMouseY ? 0.02f : -0.02f); }

void HeroCamera::ThirdPerson() {
  Zoom();
  const float dt = world().time().deltaTime;
  // Eases from the node's actual yaw rather than xAngl, so the swing starts wherever the previous
  // view left the camera.
  xAngl = eng::lerpAngle(cam->eulerAngles().y, hero->eulerAngles().y, dt * rotationDampening);
  yAngl = ClampAngle(yAngl, float(minAngleY), float(maxAngleY));
  const eng::Quat r = eng::euler(yAngl, xAngl, 0);
  const eng::Vec3 c = PlaceBehind(r, true);
  // Runs after r is built, so this frame's vertical input shows in the next frame. Holding left
  // shift freezes the pitch.
  if (!camInput.doLShift) VerticalLook();
  cam->setRotation(r);
  cam->setPosition(c + camerOffset);
}

void HeroCamera::Orbit() {
  Zoom();
  // Yaw follows the mouse alone here, independent of the robot's heading; at an xSpeed of 200 one
  // unit of mX is 4 degrees.
  xAngl += camInput.mX * xSpeed * 0.02f;
  yAngl = ClampAngle(yAngl, float(minAngleY), float(maxAngleY));
  const eng::Quat r = eng::euler(yAngl, xAngl, 0);
  const eng::Vec3 c = PlaceBehind(r, false);
  if (!camInput.doLShift) VerticalLook();
  cam->setRotation(r);
  cam->setPosition(c);
}

void HeroCamera::FirstPerson() {
  xAngl = hero->eulerAngles().y;
  // Narrower limits than the other views: -50 and 60 become about -33.3 and 54.5 degrees.
  yAngl = ClampAngle(yAngl, float(minAngleY) / 1.5f, float(maxAngleY) / 1.1f);
  // Overwrites the zoom distance but leaves curDist alone, so a later chase or orbit view eases
  // from its old distance.
  desDist = fpsCamDist;
  const eng::Quat r = eng::euler(yAngl, xAngl, 0);
  const eng::Vec3 head = headBone ? headBone->position() : hero->position() + eng::Vec3(0, heroHeight, 0);
  // Uses the node's axes from before setRotation below. A negative desDist moves the camera
  // forward of the head.
  const eng::Vec3 pos = head - cam->forward() * desDist + cam->up() * (heroHeight / 4);
  VerticalLook();
  cam->setRotation(r);
  cam->setPosition(pos + camerOffset);
}

void HeroCamera::IdleOrbit() {
  HeroCtrl* ctrl = hCtrl.get();
  if (!ctrl) return;
  // Standing still also stops HeroCtrl's rotation through canRotate, until movement resumes.
  if (ctrl->v == 0 && ctrl->h == 0) {
    ctrl->canRotate = false;
    camState = CameraState::Orbit;
  } else if (camState == CameraState::Orbit) {
    const float dt = world().time().deltaTime;
    const eng::Quat target = eng::euler(0, cam->eulerAngles().y, 0);
    // Happens on the single frame movement resumes, as camState leaves Orbit just below. At 1/60 s
    // the factor is about 0.58, so the robot turns over half way to the camera's yaw before
    // ThirdPerson reads its heading.
    hero->setRotation(eng::slerp(hero->rotation(), target, dt * 35));
    ctrl->canRotate = true;
    camState = CameraState::ThirdPerson;
  }
}

}  // namespace game
