// The player's health: hit sizes and the hits that end a level, the death sound and the
// lost level once, the bar of a form that joins mid-level; the hit splashes and their fade;
// the crosshair's place and aim point.
#include <gtest/gtest.h>

#include "engine/audio/audio.h"
#include "engine/services/screen.h"
#include "engine/ui/gui.h"
#include "state/game_manager.h"
#include "state/hit_flash.h"
#include "state/hitted_gui.h"
#include "state/indicator.h"
#include "state/player_health_manager.h"
#include "tests/state/level_rig.h"
#include "tests/state/saved_store.h"

namespace game {
namespace {

// Each test calls form() first, because the rig's level, `bar` and `death` don't exist until then.
class Health : public test::SavedStore {
 protected:
  /// Level 2 running, with a health component on a form named `name`.
  PlayerHealthManager& form(const std::string& name) {
    // The level has to be chosen before the step below, in which the manager starts.
    GameManager::Instance().CurrentLevel = 2;
    rig.build({{3, false, 90}, {4, false, 120}});
    step();
    rig.lm->HideInstruction();
    // Creates a new object even when the rig already has one of that name, as with "Player" and
    // "Tank". The name matters because the damage of a hit depends on it.
    eng::GameObject& go = world.create(name);
    bar = world.create("Bar").addComponent<eng::Image>();
    // A value other than 1, so that a full bar afterwards can only come from the component's
    // start.
    bar->fillAmount = 0.3f;
    death = go.addComponent<eng::AudioSource>();
    // Otherwise the clip could sound without a death and be counted by deathsPlayed.
    death->playOnAwake = false;
    death->clip = test::LevelRig::clip("player_death");
    // The death source sits on the same object and no field links it to this component, so keep
    // the two together.
    PlayerHealthManager* h = go.addComponent<PlayerHealthManager>();
    h->PlayerHealth = bar;
    step();
    return *h;
  }
  int deathsPlayed() {
    int n = 0;
    // Each exact match adds 1. The text must agree with the clip name given in form().
    for (auto& c : eng::Audio::nullMixer()->calls) n += c == "play player_death";
    return n;
  }
  test::LevelRig rig{world};
  eng::Image* bar = nullptr;
  eng::AudioSource* death = nullptr;
};

// `hitsToDeath` includes the hit that kills.
struct HitCase {
  const char* form;
  bool bullet;
  int hitsToDeath;
};

class HitSizes : public Health, public ::testing::WithParamInterface<HitCase> {};

TEST_P(HitSizes, TheHitThatReachesZeroLosesTheLevelOnceWithOneDeathSound) {
  const HitCase c = GetParam();
  PlayerHealthManager& h = form(c.form);
  EXPECT_FLOAT_EQ(bar->fillAmount, 1) << "a new bar shows full health";
  auto hit = [&] { c.bullet ? h.OnDamageBullet() : h.OnDamage(); };
  // Starting at 1 leaves out the fatal hit: for 34 this makes 33 calls.
  for (int i = 1; i < c.hitsToDeath; ++i) hit();
  EXPECT_GT(GameManager::Instance().playerhealthamount, 0) << "one hit short of death";
  EXPECT_FALSE(h.dead());
  EXPECT_FALSE(rig.lm->decided());
  hit();
  EXPECT_LE(GameManager::Instance().playerhealthamount, 0);
  EXPECT_TRUE(h.dead());
  EXPECT_EQ(GameManager::Instance().GameStatus, "Loose");
  EXPECT_TRUE(rig.lm->decided());
  EXPECT_FALSE(rig.lm->won());
  hit();  // a hit after death lowers the value and the bar, and ends nothing again
  EXPECT_LT(bar->fillAmount, 0) << "the image clamps what it draws";
  EXPECT_EQ(bar->drawnFill(), 0);
  step();
  EXPECT_EQ(deathsPlayed(), 1);
  // The loss is decided at once but its panel comes after a delay, which is over by now.
  stepSeconds(2.1f);
  EXPECT_TRUE(rig.levelFailed->activeSelf());
}

// An excavator hit of 0.03 fits 34: 33 hits leave about 0.01 and the next goes below zero. Hits of
// 0.01 need 101, not 100, because float rounding leaves a tiny positive rest after the hundredth.
// Bullets of 0.0006 need 1667, as 1 / 0.0006 is about 1666.7.
INSTANTIATE_TEST_SUITE_P(Forms, HitSizes,
                         ::testing::Values(HitCase{"excavator", false, 34}, HitCase{"Player", false, 101},
                                           HitCase{"Tank", false, 101}, HitCase{"Player", true, 1667}));

TEST_F(Health, ABulletOnAlmostNoHealthLosesOnceAndTheFormsShareOneHealth) {
  PlayerHealthManager& robot = form("Player");
  // Less than one bullet's 0.0006, so a single bullet brings the health to about -0.0001.
  GameManager::Instance().playerhealthamount = 0.0005f;
  // A second form joining mid-level shows a full bar until its own first hit.
  eng::GameObject& car = world.create("excavator");
  eng::Image* carBar = world.create("CarBar").addComponent<eng::Image>();
  carBar->fillAmount = 0.2f;
  PlayerHealthManager* excavator = car.addComponent<PlayerHealthManager>();
  excavator->PlayerHealth = carBar;
  step();
  // The bar is full although the shared health is 0.0005, so a joining form neither copies that
  // value to its bar nor resets it; the bullet below still kills.
  EXPECT_FLOAT_EQ(carBar->fillAmount, 1);
  robot.OnDamageBullet();
  EXPECT_LT(GameManager::Instance().playerhealthamount, 0);
  EXPECT_TRUE(robot.dead());
  EXPECT_FLOAT_EQ(carBar->fillAmount, 1) << "only the form that was hit refreshes its bar";
  excavator->OnDamage();
  EXPECT_TRUE(excavator->dead()) << "each form keeps its own flag";
  EXPECT_FLOAT_EQ(carBar->fillAmount, GameManager::Instance().playerhealthamount);
  // Both forms are dead by now, yet the end is still pending. The single entry after the delay
  // shows that the second death did not end the level again.
  EXPECT_EQ(eng::Log::count("LevelManager: level 2 ended, showing LevelFailed"), 0);
  stepSeconds(2.1f);
  EXPECT_EQ(eng::Log::count("LevelManager: level 2 ended, showing LevelFailed"), 1);
}

TEST_F(Health, ARestartRestoresFullHealth) {
  PlayerHealthManager& h = form("Player");
  for (int i = 0; i < 10; ++i) h.OnDamage();
  // Ten hits of 0.01; the tolerance covers the rounding of repeated subtraction.
  EXPECT_NEAR(GameManager::Instance().playerhealthamount, 0.9f, 1e-5);
  world.clear();
  // The old rig's pointers and lists refer to cleared objects, so it is replaced whole. `h` must
  // not be used from here on, while form() sets `bar` and `death` anew.
  rig = test::LevelRig(world);
  PlayerHealthManager& again = form("Player");
  EXPECT_FLOAT_EQ(GameManager::Instance().playerhealthamount, 1);
  EXPECT_FLOAT_EQ(bar->fillAmount, 1);
  EXPECT_FALSE(again.dead());
}

// ---- hit splashes --------------------------------------------------------------------------

class Splashes : public eng::test::World {
 protected:
  Splashes() {
    gui = &makeWith<HittedGUI>("Hud");
    for (int i = 0; i < 6; ++i) {
      eng::Image* img = make("Hit" + std::to_string(i)).addComponent<eng::Image>();
      // Red and fully transparent, so the grey checked later shows that a hit sets the whole
      // colour and not just the alpha.
      img->color = eng::Color{1, 0, 0, 0};
      gui->hittedGUI.push_back(img);
    }
    step();
  }
  int lit() const {
    int n = 0;
    // Counts an overlay as lit at any alpha above zero, however faint.
    for (auto& i : gui->hittedGUI) n += i->color.a > 0;
    return n;
  }
  HittedGUI* gui;
};

TEST_F(Splashes, ABulletLightsOneOrTwoOfTheFirstFiveGreyAtHalfAndTheyFadeInTwoAndAHalfSeconds) {
  int once = 0, twice = 0;
  // If the two picks are even among five, they coincide one time in five, so 40 rounds without a
  // repeat have a chance of about 0.8^40, or 0.013 %.
  for (int round = 0; round < 40; ++round) {
    // No step runs inside the loop, so nothing fades and the overlays must be put out by hand
    // before each count.
    for (auto& i : gui->hittedGUI) i->color.a = 0;
    gui->HittedBullet();
    const int n = lit();
    ASSERT_TRUE(n == 1 || n == 2);
    (n == 1 ? once : twice)++;
    EXPECT_EQ(gui->hittedGUI[5]->color.a, 0) << "only the first five are picked";
  }
  EXPECT_GT(twice, 0);
  EXPECT_GT(once, 0) << "the same overlay drawn twice lights one only";
  for (auto& i : gui->hittedGUI) i->color.a = 0;
  gui->HittedMissile();
  EXPECT_EQ(lit(), 6);
  EXPECT_EQ(gui->hittedGUI[0]->color, (eng::Color{0.5f, 0.5f, 0.5f, 0.5f}));
  // A fade from 0.5 to 0 in 2.5 seconds loses 0.2 per second, so 0.5 - 0.48 = 0.02 is left here.
  // The further 0.15 seconds pass the end.
  stepSeconds(2.4f);
  EXPECT_EQ(lit(), 6);
  EXPECT_NEAR(gui->hittedGUI[3]->color.a, 0.02f, 0.01f);
  stepSeconds(0.15f);
  EXPECT_EQ(lit(), 0);
}

TEST_F(Splashes, TheGroundFormsFlashWhenTheHealthDropsByAStep) {
  GameManager::Instance().playerhealthamount = 1;
  HitFlash& flash = makeWith<HitFlash>("Flash");
  flash.gui = gui;
  // Lets the component see full health before the first drop.
  step();
  GameManager::Instance().playerhealthamount -= 0.0006f;  // a gunman's shot: too small alone
  step();
  EXPECT_EQ(lit(), 0);
  // The flash's threshold therefore lies above 0.0006 and no higher than about 0.0106, the sum of
  // both drops.
  GameManager::Instance().playerhealthamount -= 0.01f;
  step();
  EXPECT_GT(lit(), 0);
}

// ---- crosshair -----------------------------------------------------------------------------

struct ScreenCase {
  int W, H;
  // `drawn` is measured from the top of the screen, `focus` from the bottom.
  eng::Rect drawn;
  eng::Vec2 focus;
};

class Crosshair : public eng::test::World, public ::testing::WithParamInterface<ScreenCase> {};

TEST_P(Crosshair, PlacedByTheTextureSizedByTheScreenAndFocusIsItsCentreFromTheBottom) {
  const ScreenCase c = GetParam();
  // The size must be set before the step that draws, as the place and size of the crosshair follow
  // from it.
  eng::Screen::set(c.W, c.H);
  Indicator& ind = makeWith<Indicator>("Hud");
  ind.Crosshair = {"textures/hud/crosshair.png", eng::Texture::solid(64, 48, 0xffffffff)};
  step();
  auto drawn = eng::Gui::of(world).commandsOf(eng::GuiCommand::Kind::Texture);
  ASSERT_EQ(drawn.size(), 1u);
  // Position is compared exactly because the halves are truncated to whole numbers. The size is a
  // fifteenth of the screen height, 481 / 15 = 32.07, and needs a float comparison.
  EXPECT_EQ(drawn[0].rect.x, c.drawn.x);
  EXPECT_EQ(drawn[0].rect.y, c.drawn.y);
  EXPECT_FLOAT_EQ(drawn[0].rect.width, c.drawn.width);
  EXPECT_FLOAT_EQ(drawn[0].rect.height, c.drawn.height);
  EXPECT_FLOAT_EQ(ind.focus.x, c.focus.x);
  // For height 481 the expected value is 48 + 240 - 16.03 = 271.97, with half the height truncated
  // to 240.
  EXPECT_FLOAT_EQ(ind.focus.y, c.focus.y);
}

// 64 x 48 crosshair. 1280 x 720: left 640-32, top 360-48, size 48; focus (608+24, 48+360-24).
// 801 x 481 (odd sizes truncate): left 400-32, top 240-48, size 32.0667; focus x 368+16.0333.
INSTANTIATE_TEST_SUITE_P(
    Screens, Crosshair,
    ::testing::Values(ScreenCase{1280, 720, {608, 312, 48, 48}, {632, 384}},
                      ScreenCase{801, 481, {368, 192, 481 / 15.f, 481 / 15.f}, {368 + 481 / 30.f, 288 - 481 / 30.f}}));

}  // namespace
}  // namespace game
