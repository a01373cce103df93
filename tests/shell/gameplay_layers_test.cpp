/*
 * Loads the gameplay scene as level 1 and checks how its UI elements stack and where they sit on
 * screen. Tests name elements by their path, step the world so that changes take effect, then read
 * sorting orders from the draw list or rectangles from the layout. One test compares those orders
 * with the overlay's order, the other looks for overlaps at several window sizes.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/kit/minimap.h"
#include "engine/services/screen.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "state/game_manager.h"
#include "tests/shell/shell_fixture.h"

namespace game {
namespace {

class GameplayScreen : public test::Shell {
 protected:
  void SetUp() override {
    // Set before the load, so that the scene comes up with this level.
    GameManager::Instance().CurrentLevel = 1;
    loadScene(3);
  }
  // A wrong path records a failure but still returns the Canvas, since a reference must point at
  // something. Later failures in the same scope may then only follow from that one.
  eng::GameObject& at(const std::string& path) {
    eng::GameObject* g = eng::Ui::of(world).find(path);
    EXPECT_NE(g, nullptr) << path;
    return g ? *g : *world.find("Canvas");
  }
  eng::Rect rect(const std::string& path) { return at(path).get<eng::RectTransform>()->screenRect(); }
  // The sorting orders the draw list gives to the elements under `path`.
  std::set<int> ordersUnder(const std::string& path) {
    // Collects the ids of the whole subtree, inactive children included, because draw items name
    // their source object rather than its path.
    std::set<eng::ObjectId> ids;
    std::vector<const eng::Transform*> open{&at(path).transform()};
    while (!open.empty()) {
      const eng::Transform* t = open.back();
      open.pop_back();
      ids.insert(t->gameObject().id());
      for (const eng::Transform* c : t->children()) open.push_back(c);
    }
    std::set<int> out;
    for (const eng::UiDrawItem& d : eng::Ui::of(world).buildDrawList())
      if (ids.count(d.source)) out.insert(d.sortingOrder);
    return out;
  }
};

// Strict comparisons let edges touch: a rectangle ending at x = 100 does not overlap one starting
// there.
bool overlap(const eng::Rect& a, const eng::Rect& b) {
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

// The crosshair, the minimap and the hit markers are the overlay: every modal panel draws
// over it, the HUD and the tutorial hint under it.
TEST_F(GameplayScreen, ModalPanelsDrawOverTheOverlayAndTheHudUnderIt) {
  const char* modal[] = {"Canvas/InstructionPanel", "Canvas/PauseMenu",     "Canvas/PauseMenu/OptionsPanel",
                         "Canvas/LevelComplete",    "Canvas/FinalComplete", "Canvas/LevelFailed",
                         "Canvas/GameExit",         "Canvas/ScoreUploaded", "Canvas/ScoreUploadFailed",
                         "Canvas/LoadingScreen"};
  for (const char* path : modal) {
    SCOPED_TRACE(path);
    // Ancestors are switched on too, since a panel under an inactive parent, such as OptionsPanel
    // in PauseMenu, would not be drawn.
    for (eng::Transform* t = &at(path).transform(); t; t = t->parent()) t->gameObject().setActive(true);
    step();
    const std::set<int> orders = ordersUnder(path);
    ASSERT_FALSE(orders.empty()) << "drawn";
    // The set is sorted, so its first element is the lowest order: if that reaches the overlay,
    // the rest do.
    EXPECT_GE(*orders.begin(), eng::Canvas::kOverlayOrder);
  }
  for (const char* path : {"Canvas/CombatHud", "Canvas/TutorialHint", "Canvas/PauseButton", "Canvas/Timer"}) {
    SCOPED_TRACE(path);
    at(path).setActive(true);
    step();
    const std::set<int> orders = ordersUnder(path);
    ASSERT_FALSE(orders.empty());
    // Here the highest order counts, and it must stay strictly below.
    EXPECT_LT(*orders.rbegin(), eng::Canvas::kOverlayOrder);
  }
}

// The hint keeps clear of the HUD on a desktop window, a wide phone and a squarer tablet.
TEST_F(GameplayScreen, TheTutorialHintCoversNoPartOfTheHud) {
  const eng::Minimap* map = world.findObjectOfType<eng::Minimap>();
  ASSERT_NE(map, nullptr);
  for (auto [w, h] : {std::pair{1280, 720}, {1920, 1080}, {2340, 1080}, {1024, 768}}) {
    SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
    eng::Screen::set(w, h);
    // The layout needs a frame at the new size before its rectangles are read.
    step();
    const eng::Rect hint = rect("Canvas/TutorialHint/MsgPanel");
    // At 1280 pixels this asks for more than 512, so the hint cannot avoid the HUD just by
    // shrinking.
    EXPECT_GT(hint.width, 0.4f * float(w)) << "wide enough for its text";
    for (const char* hud : {"Canvas/CombatHud/Ammo", "Canvas/CombatHud/HealthBar", "Canvas/MapBackground",
                            "Canvas/Timer", "Canvas/PauseButton"})
      EXPECT_FALSE(overlap(hint, rect(hud))) << hud;
    EXPECT_FALSE(overlap(hint, map->screenRect())) << "the minimap";
  }
}

}  // namespace
}  // namespace game
