/*
 * Swaps robot and excavator in two stages. SwapModel flips IsRebot at once, places the marker and
 * starts the display, then hands over to a timed sequence that exchanges models, cameras and
 * controls after 1 s. Half a second later the sequence brings up the other swap button and moves
 * the minimap target and the tag.
 */
#include "vehicles/controller.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/physics/rigidbody.h"
#include "engine/ui/canvas_group.h"
#include "hero/hero_ctrl.h"

namespace game {

ENG_REGISTER(Controller);

namespace {

// Scene links are the designer's; a missing one is skipped rather than followed.
void show(const eng::Ref<eng::GameObject>& go, bool on) {
  if (go) go->setActive(on);
}

void setTag(const eng::Ref<eng::GameObject>& go, const char* tag) {
  if (go) go->tag = tag;
}

eng::Transform* firstChild(const eng::Ref<eng::GameObject>& go) {
  if (!go || go->transform().childCount() == 0) return nullptr;
  return go->transform().child(0);
}

}  // namespace

void Controller::describe(eng::Describe<Controller>& d) {
  d.field("swapbuttonrebot", &Controller::swapbuttonrebot)
      .field("swapbtncar", &Controller::swapbtncar)
      .field("transfomerModel", &Controller::transfomerModel)
      .field("CarModel", &Controller::CarModel)
      .field("OrgRobot", &Controller::OrgRobot)
      .field("newTransformation", &Controller::newTransformation)
      .field("roboTransformation", &Controller::roboTransformation)
      .field("PlayerCamera", &Controller::PlayerCamera)
      .field("CarCamera", &Controller::CarCamera)
      .field("PlayerControll", &Controller::PlayerControll)
      .field("CarControll", &Controller::CarControll)
      .field("map", &Controller::map)
      .field("IsRebot", &Controller::IsRebot)
      .method("SwapModel", &Controller::SwapModel);
}

void Controller::SetPanelVisible(bool on) {
  if (!PlayerControll) return;
  // The panel is made transparent and its object stays active, so input has to be switched off
  // along with it or the invisible panel could still catch clicks.
  if (auto* g = PlayerControll->get<eng::CanvasGroup>()) {
    g->alpha = on ? 1.f : 0.f;
    g->interactable = on;
    g->blocksRaycasts = on;
  }
}

void Controller::SwapModel() {
  eng::log("Swap Button press ");
  if (IsRebot) {
    // The pressed button goes at once and the opposite one appears only at the end of the
    // sequence, about 1.5 s later, which keeps a second swap from overlapping the first.
    show(swapbtncar, false);
    IsRebot = false;
    if (transfomerModel) {
      // The pose comes from the robot's first child, not its root. If there is none, the marker
      // stays where it was and the excavator is placed from there.
      if (eng::Transform* start = firstChild(OrgRobot)) {
        transfomerModel->transform().setPosition(start->position());
        transfomerModel->transform().setRotation(start->rotation());
      }
      if (CarModel) {
        eng::Transform& car = CarModel->transform();
        car.setPosition(transfomerModel->transform().position() + eng::Vec3(0, 5, 0));
        car.setRotation(transfomerModel->transform().rotation());
      }
    }
    SetPanelVisible(false);
    show(roboTransformation, true);
    startSequence(RobotModelOff());
  } else {
    show(swapbuttonrebot, false);
    IsRebot = true;
    if (transfomerModel && CarModel) {
      // The marker takes the excavator's pose now; RobotModelOn later reads the marker's first
      // child to place the robot.
      transfomerModel->transform().setPosition(CarModel->transform().position());
      transfomerModel->transform().setRotation(CarModel->transform().rotation());
    }
    show(newTransformation, true);
    show(CarControll, false);
    startSequence(RobotModelOn());
  }
}

eng::Sequence Controller::RobotModelOff() {
  co_await eng::wait(1);
  show(OrgRobot, false);
  show(roboTransformation, false);
  show(CarModel, true);
  // The new camera is switched on before the old one goes off, so there is no moment without one.
  // RobotModelOn keeps the same order.
  show(CarCamera, true);
  show(CarControll, true);
  show(transfomerModel, false);
  show(PlayerCamera, false);
  co_await eng::wait(0.5f);
  show(swapbuttonrebot, true);
  if (map) map->setTarget(CarModel.get());
  setTag(OrgRobot, "Untagged");
  setTag(CarModel, "Player");
}

eng::Sequence Controller::RobotModelOn() {
  co_await eng::wait(1);
  show(CarModel, false);
  show(newTransformation, false);
  SetPanelVisible(true);
  show(PlayerCamera, true);
  show(OrgRobot, true);
  if (OrgRobot) {
    if (auto* ctrl = OrgRobot->get<HeroCtrl>()) {
      ctrl->isstart = false;
      ctrl->count = -1;
    }
    if (eng::Transform* back = firstChild(transfomerModel)) {
      const eng::Vec3 e = back->eulerAngles();
      eng::Transform& robot = OrgRobot->transform();
      robot.setPosition(back->position());
      // The x angle is dropped so that the robot stands without pitch: (20, 90, 0) becomes (0, 90,
      // 0).
      robot.setEulerAngles({0, e.y, e.z});
    }
  }
  show(transfomerModel, false);
  // Physics takes hold of the robot again only after it has been put in its new place.
  if (OrgRobot)
    if (auto* body = OrgRobot->get<eng::Rigidbody>()) body->setIsKinematic(false);
  show(CarCamera, false);
  co_await eng::wait(0.5f);
  show(swapbtncar, true);
  if (map) map->setTarget(OrgRobot.get());
  setTag(OrgRobot, "Player");
  setTag(CarModel, "Untagged");
}

}  // namespace game
