// The swap between the player's two machines: the walking robot and the excavator. The swap
// buttons call SwapModel, which hides the current form's controls, shows a transformation
// display where the machine stands and, after fixed waits in game time, shows the other form
// with its camera and controls, moves the minimap's target and the "Player" tag to it.
#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/reflect.h"
#include "engine/core/sequence.h"
#include "engine/kit/minimap.h"

namespace game {

/// Robot/excavator transformation controller (one per gameplay scene).
class Controller : public eng::Behaviour {
 public:
  eng::Ref<eng::GameObject> swapbuttonrebot;     ///< swap button shown while the excavator is in use
  eng::Ref<eng::GameObject> swapbtncar;          ///< swap button shown while the robot is in use
  eng::Ref<eng::GameObject> transfomerModel;     ///< placement marker; its first child: where the robot returns
  eng::Ref<eng::GameObject> CarModel;            ///< the excavator
  eng::Ref<eng::GameObject> OrgRobot;            ///< the robot (HeroCtrl, Rigidbody); first child: swap start pose
  eng::Ref<eng::GameObject> newTransformation;   ///< excavator-to-robot display
  eng::Ref<eng::GameObject> roboTransformation;  ///< robot-to-excavator display
  eng::Ref<eng::GameObject> PlayerCamera;        ///< camera while the robot is in use
  eng::Ref<eng::GameObject> CarCamera;           ///< camera while the excavator is in use
  eng::Ref<eng::GameObject> PlayerControll;      ///< robot control panel (carries a CanvasGroup)
  eng::Ref<eng::GameObject> CarControll;         ///< excavator controls
  eng::Ref<eng::Minimap> map;                    ///< the minimap whose target follows the form in use
  bool IsRebot = false;                          ///< the robot is (or is becoming) the form in use

  /// Click handler of both swap buttons.
  void SwapModel();
  /// The second halves of the swap (timed sequences).
  eng::Sequence RobotModelOff();
  eng::Sequence RobotModelOn();

  static void describe(eng::Describe<Controller>& d);

 private:
  void SetPanelVisible(bool on);
};

}  // namespace game
