/*
 * Runs the tutorial as a small state machine: x is the current message's number and nextMsg tells
 * whether it is open. The button (ShowInstruction) or the conditions in update lead to
 * acknowledge, which closes the message and starts ShowNextMsg to open the following one after a
 * pause. Each opening must be followed by opened, which resets the timer and the step's progress.
 * closeForGood ends the cycle from any state.
 */
#include "shell/game_tutorial.h"

#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/kit/minimap_marker.h"
#include "engine/physics/physics.h"
#include "engine/render/camera.h"
#include "engine/services/screen.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui.h"
#include "state/level_manager.h"
#include "state/player_form.h"

namespace game {

ENG_REGISTER(GameTutorial);

void GameTutorial::show(int message, bool on) {
  // Numbers outside the list and empty entries are ignored, so callers need not check.
  if (message >= 1 && message <= int(Instruction.size()) && Instruction[size_t(message - 1)])
    Instruction[size_t(message - 1)]->setActive(on);
}

void GameTutorial::opened() {
  openFor = 0;
  stepSeen = false;
  eng::GameObject* form = activePlayerForm(world());
  // 0 stands for no active form, so a form that appears later counts as a swap in stepDone.
  formAtOpen = form ? form->id() : 0;
}

void GameTutorial::start() {
  if (btn) btn->setEnabled(true);
  if (MsgPanel) MsgPanel->setActive(true);
  show(1, true);
  nextMsg = true;
  // From the default 0 this gives 1, the number of the message just shown.
  x = x + 1;
  opened();
}

void GameTutorial::ShowInstruction(int count) {
  // Both tests are needed: in the pause after message 1, x is already 2 but nothing is open, so a
  // call with 2 is refused as well.
  if (!nextMsg || count != x) return;
  // The pause before the next message runs on game time, so a game left frozen would hold it back.
  world().time().timeScale = 1;
  acknowledge(count);
}

void GameTutorial::acknowledge(int count) {
  // Moves on at once, although the next message opens later; after the last one x stays at the
  // list's size plus one.
  x = count + 1;
  if (MsgPanel) MsgPanel->setActive(false);
  show(count, false);
  nextMsg = false;
  startSequence(ShowNextMsg(count));
}

bool GameTutorial::stepDone(int message) const {
  if (message < 1 || message > int(Steps.size())) return false;
  const TutorialStep& s = Steps[size_t(message - 1)];
  const eng::Input& in = world().input();
  // One match among the inputs, the controls or the form swap is enough; an axis counts while it
  // is held, a button only when it goes down.
  for (const std::string& name : s.inputs)
    if (in.getAxisRaw(name) != 0 || in.getButtonDown(name)) return true;
  if (auto* ui = world().findModule<eng::Ui>())
    for (const auto& c : s.controls)
      if (c && ui->isPressed(*c)) return true;
  if (s.formSwap) {
    eng::GameObject* form = activePlayerForm(world());
    if (form && form->id() != formAtOpen) return true;
  }
  return false;
}

void GameTutorial::closeForGood() {
  closed = true;
  // A ShowNextMsg still in its pause would otherwise reopen the panel after the end.
  stopAllSequences();
  if (MsgPanel) MsgPanel->setActive(false);
  for (int k = 1; k <= int(Instruction.size()); ++k) show(k, false);
  nextMsg = false;
}

void GameTutorial::keepMarkedInSight() {
  if (!panelGroup) return;
  bool covered = false;
  const eng::Camera* cam = eng::Camera::rendering(world());
  const eng::RectTransform* rt = panelGroup->gameObject().get<eng::RectTransform>();
  if (cam && rt && panelGroup->gameObject().activeInHierarchy()) {
    const eng::Rect r = rt->screenRect();
    const float h = float(eng::Screen::height());
    const eng::Vec3 eye = cam->transform().position();
    for (const eng::MinimapMarker* m : world().findObjectsOfType<eng::MinimapMarker>()) {
      const eng::Transform& body = m->transform();
      const eng::Vec3 at = body.position();
      // Three points stand for the whole object: with markHeight 2 they lie 0, 1 and 2 m above its
      // origin, and one in sight is enough.
      for (eng::Vec3 p : {at, at + eng::Vec3(0, markHeight * 0.5f, 0), at + eng::Vec3(0, markHeight, 0)}) {
        const eng::Vec3 s = cam->worldToScreenPoint(p);
        // Points behind the camera are dropped first. The y is flipped to match the panel's
        // rectangle: on a screen 480 high, 100 becomes 380.
        if (s.z <= 0 || !r.contains({s.x, h - s.y})) continue;
        // Behind a wall it is not seen anyway, and the hint may stay readable over it.
        eng::RaycastHit hit;
        // A hit on the marked object itself or its children does not block the view of it.
        const bool blocked = eng::Physics::of(world()).linecast(eye, p, hit) && hit.transform &&
                             hit.transform != &body && !hit.transform->isChildOf(body);
        if (!blocked) covered = true;
      }
      if (covered) break;
    }
  }
  panelGroup->alpha = covered ? coveredAlpha : 1.f;
}

void GameTutorial::update() {
  if (closed) return;
  // Comes before the frozen-game check, so the opacity is kept up to date in a pause too.
  keepMarkedInSight();
  // The result panel never shows over a hint: the tutorial ends with the level.
  if (auto* lm = world().findObjectOfType<LevelManager>(); lm && lm->decided()) {
    closeForGood();
    return;
  }
  // Behind the pause menu or the mission panel the game is frozen: keys steer the menus
  // there, and nothing counts toward a step or the time limit.
  if (!nextMsg || world().time().timeScale <= 0) return;
  openFor += world().time().deltaTime;
  // A step done while the message is still being read closes it once `readTime` is up.
  stepSeen = stepSeen || stepDone(x);
  // With readTime 1.5 and hideAfter 8, a step done at 0.4 s closes the message at 1.5 s, one done
  // at 3 s closes it at once, and without a step it closes at 8 s.
  if ((openFor >= readTime && stepSeen) || (hideAfter > 0 && openFor >= hideAfter)) acknowledge(x);
}

eng::Sequence GameTutorial::ShowNextMsg(int acknowledged) {
  if (btn) {
    // The animator goes off first, so that it cannot write over the scale set next.
    btn->setEnabled(false);
    btn->gameObject().transform().setLocalScale({0.8476393f, 0.8476393f, 1});
  }
  co_await eng::wait(3);
  // After the last message nothing opens and nextMsg stays false, so update has nothing more to
  // time.
  if (acknowledged != int(Instruction.size())) {
    if (MsgPanel) MsgPanel->setActive(true);
    show(acknowledged + 1, true);
    nextMsg = true;
    opened();
  }
}

void GameTutorial::describe(eng::Describe<GameTutorial>& d) {
  d.field("Instruction", &GameTutorial::Instruction)
      .field("MsgPanel", &GameTutorial::MsgPanel)
      .field("btn", &GameTutorial::btn)
      .field("Steps", &GameTutorial::Steps)
      .field("hideAfter", &GameTutorial::hideAfter)
      .field("readTime", &GameTutorial::readTime)
      .field("panelGroup", &GameTutorial::panelGroup)
      .field("coveredAlpha", &GameTutorial::coveredAlpha)
      .field("markHeight", &GameTutorial::markHeight)
      .field("nextMsg", &GameTutorial::nextMsg)
      .field("x", &GameTutorial::x)
      .method("ShowInstruction", &GameTutorial::ShowInstruction);
}

}  // namespace game
