// Small effects: footsteps that do not restart a sounding step, the shared ground flag,
// propellers spinning about their own axis, splashes that clear away, and the demo driver
// (which sets the time scale, so it must live in the demo scene only).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "ambience/character_controller_demo.h"
#include "ambience/drone_propeller_rotate.h"
#include "ambience/foot_audio_play.h"
#include "ambience/groundtrigger.h"
#include "ambience/waterparticletime.h"
#include "engine/anim/animator_controller.h"
#include "engine/audio/audio.h"
#include "engine/core/game_object.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "engine/scene/asset_database.h"
#include "tests/support/world_fixture.h"
#include "weapons/damage.h"

namespace game {
namespace {

// Builds the two halves of a trigger contact: a moving ball with a rigidbody and a fixed trigger
// box. Tests start a ball five units above a zone, clear of it, and use moveTo to bring it in or
// take it out.
class Effects : public eng::test::World {
 protected:
  /// A kinematic ball that a test moves through triggers.
  eng::GameObject& ball(eng::Vec3 at) {
    eng::GameObject& b = make("Ball", at);
    b.addComponent<eng::SphereCollider>()->setRadius(0.2f);
    // Kinematic, so gravity does not pull the ball down between moves; only the test changes its
    // position.
    b.addComponent<eng::Rigidbody>()->setIsKinematic(true);
    return b;
  }
  eng::GameObject& zone(const std::string& name, eng::Vec3 at) {
    eng::GameObject& z = make(name, at);
    auto* box = z.addComponent<eng::BoxCollider>();
    // The unit box reaches 0.5 from its centre and the ball's radius is 0.2, so a ball 5 away is
    // well outside.
    box->setSize({1, 1, 1});
    box->setIsTrigger(true);
    return z;
  }
  void moveTo(eng::GameObject& g, eng::Vec3 p) {
    g.transform().setPosition(p);
    // A frame lasts 1/60 s and a physics step 0.02 s, so a single frame may run no physics at all.
    // Two frames span 0.033 s and hold at least one step, which is needed for the enter or exit to
    // be noticed.
    step(2);
  }
};

TEST_F(Effects, FootstepPlaysOnContactAndIsNotRestartedWhileItSounds) {
  // The roles are turned round here: the foot's trigger stays still and the ball stands in for the
  // ground that touches it.
  eng::GameObject& foot = zone("Foot", {0, 0, 0});
  auto* src = foot.addComponent<eng::AudioSource>();
  src->playOnAwake = false;
  // Half a second of mono samples, long enough to still be sounding when the second contact comes.
  src->clip = {"footstep", eng::AudioClip::fromSamples("step", 1, std::vector<int16_t>(eng::AudioClip::kSampleRate / 2, 50))};
  foot.addComponent<FootAudioPlay>();
  eng::GameObject& ground = ball({0, 5, 0});
  step();
  EXPECT_FALSE(src->isPlaying());
  moveTo(ground, {0, 0, 0});
  ASSERT_TRUE(src->isPlaying());
  // Later checks compare against this count, taken after the first contact.
  const int plays = eng::Audio::nullMixer()->plays;
  moveTo(ground, {0, 5, 0});
  moveTo(ground, {0, 0, 0});  // down again 0.07 s into a half-second step
  EXPECT_EQ(eng::Audio::nullMixer()->plays, plays) << "the sounding step is not restarted";
  // Four frames have passed since the first check, about 0.067 s. A clip restarted by the second
  // contact would be at most two frames in, about 0.033 s, and would fail this bound.
  EXPECT_GT(src->time(), 0.05f);
  moveTo(ground, {0, 5, 0});
  // Longer than the whole clip, so the next contact finds the source silent and may start it
  // again.
  stepSeconds(0.6f);
  EXPECT_FALSE(src->isPlaying());
  moveTo(ground, {0, 0, 0});
  EXPECT_TRUE(src->isPlaying());
  EXPECT_EQ(eng::Audio::nullMixer()->plays, plays + 1);
}

TEST_F(Effects, GroundFlagIsSharedAndTheLastEntryOrExitWins) {
  // The zones stand 10 apart, so a ball moved into one cannot touch the other, and any change of
  // the flag comes from the zone being tested.
  zone("Left", {0, 0, 0}).addComponent<groundtrigger>();
  zone("Right", {10, 0, 0}).addComponent<groundtrigger>();
  eng::GameObject& a = ball({0, 5, 0});
  eng::GameObject& b = ball({10, 5, 0});
  step();
  EXPECT_EQ(groundtrigger::triggered, 0);
  moveTo(a, {0, 0, 0});
  EXPECT_EQ(groundtrigger::triggered, 1);
  moveTo(b, {10, 0, 0});
  // Ball a is still inside Left at this point. The flag is a single value and not a count of
  // contacts, so this one exit is enough to bring it to 0.
  moveTo(b, {10, 5, 0});
  EXPECT_EQ(groundtrigger::triggered, 0) << "an exit at Right clears it though a ball still sits in Left";
  moveTo(b, {10, 0, 0});
  EXPECT_EQ(groundtrigger::triggered, 1);
}

TEST_F(Effects, PropellerSpinsBackwardAboutItsOwnForwardAt500DegreesPerSecond) {
  eng::GameObject& body = make("Drone");
  body.transform().setRotation(eng::euler({0, 90, 0}));  // its forward is the world's +x
  eng::GameObject& prop = make("Rotor", {0, 0, 0}, &body);
  prop.addComponent<DronePropellerRotate>();
  step(9);  // 0.15 s: 75 degrees
  // A turn about the rotor's own forward leaves that vector unchanged, so this catches a spin
  // about a wrong axis but not a wrong speed; the comparison below checks the angle, 500 * 0.15 =
  // 75 degrees.
  EXPECT_TRUE(eng::approximately(prop.transform().forward(), {1, 0, 0})) << "the axis stays put";
  // Its rotation is the body's, then -75 degrees about its own z.
  const eng::Quat want = body.transform().rotation() * glm::angleAxis(glm::radians(-75.f), eng::Vec3(0, 0, 1));
  // A quaternion and its negative describe the same rotation, so the dot product may be 1 or -1
  // for a match; abs accepts both.
  EXPECT_NEAR(std::abs(glm::dot(prop.transform().rotation(), want)), 1, 1e-5f);
}

TEST_F(Effects, SplashClearsAwayOneSecondAfterItAppears) {
  eng::GameObject& splash = make("Splash");
  splash.addComponent<waterparticletime>();
  // The reference turns false once the object is destroyed, so the test can ask about the splash
  // afterwards without touching a dead object.
  eng::Ref<eng::GameObject> alive = &splash;
  // The two waits bracket the one-second life: still there at 0.9 s, gone by 1.1 s.
  stepSeconds(0.9f);
  EXPECT_TRUE(alive) << "later requests do not delay it, nor bring it forward";
  stepSeconds(0.2f);
  EXPECT_FALSE(alive);
}

TEST_F(Effects, DemoDriverPassesTheAxesAndRunsTimeAgain) {
  eng::AssetDatabase::setRoot(ROBODIG_SOURCE_ASSETS);
  auto controller = eng::AnimatorController::load("anim/demo_character.json");
  ASSERT_TRUE(controller.ok());
  // Starts from a frozen world, so the 1 expected below can only come from the driver.
  world.time().timeScale = 0;
  eng::GameObject& hero = make("Demo character");
  hero.addComponent<eng::Animator>()->setController(controller.value());
  hero.addComponent<CharacterControllerDemo>();
  // Checked before any step: the driver sets the scale as soon as it is added.
  EXPECT_EQ(world.time().timeScale, 1);
  world.input().setAxis("Horizontal", -1);
  world.input().setAxis("Vertical", 0.5f);
  step();
  EXPECT_EQ(hero.get<eng::Animator>()->getFloat("x"), -1);
  EXPECT_EQ(hero.get<eng::Animator>()->getFloat("y"), 0.5f);
  // The driver also keeps the axis value in its own field, besides passing it to the animator.
  EXPECT_EQ(hero.get<CharacterControllerDemo>()->veritcal, 0.5f);
}

TEST(PositionalSound, EnginesGunsAndBlastsOfShippedPrefabsAreHeardFromWhereTheyAre) {
  eng::AssetDatabase::setRoot(ROBODIG_SOURCE_ASSETS);
  int sources = 0;
  for (const char* dir : {"enemies", "weapons", "vehicles"})
    for (const auto& e : std::filesystem::directory_iterator(std::string(ROBODIG_SOURCE_ASSETS) + "/prefabs/" + dir)) {
      const std::string path = std::string("prefabs/") + dir + "/" + e.path().filename().string();
      auto prefab = eng::AssetDatabase::prefab(path);
      ASSERT_TRUE(prefab.ok()) << path;
      // Looks through the whole prefab, since a source may sit on a child and not on the root.
      for (eng::AudioSource* s : prefab.value()->getAllInChildren<eng::AudioSource>(true)) {
        EXPECT_EQ(s->spatialBlend, 1) << path << ": " << s->gameObject().name;
        ++sources;
      }
    }
  // Guards against an empty pass: if the folders held no audio sources, the loop would check
  // nothing and the test would still succeed.
  EXPECT_GE(sources, 10);
}

TEST(Splashes, EveryRoundSplashesWhereItHitsTheSeaAndTheSplashClearsAway) {
  eng::AssetDatabase::setRoot(ROBODIG_SOURCE_ASSETS);
  int rounds = 0;
  for (const auto& e : std::filesystem::directory_iterator(std::string(ROBODIG_SOURCE_ASSETS) + "/prefabs/weapons")) {
    const std::string path = "prefabs/weapons/" + e.path().filename().string();
    auto prefab = eng::AssetDatabase::prefab(path);
    ASSERT_TRUE(prefab.ok()) << path;
    Damage* d = prefab.value()->get<Damage>();
    // A prefab without Damage on its root is not counted as a round.
    if (!d) continue;
    ++rounds;
    // Has to stop the test on failure, because the next line dereferences the effect.
    ASSERT_TRUE(d->waterEffecet) << path;
    EXPECT_TRUE(d->waterEffecet->get<waterparticletime>()) << path;
  }
  // Without this floor, prefabs that had lost their Damage component would all be skipped and the
  // test would pass unnoticed.
  EXPECT_GE(rounds, 8);
}

TEST(DemoDriver, OnlyTheDemoSceneCarriesIt) {
  // It sets the time scale to 1: in a level it would unfreeze the game behind a panel.
  for (const auto& e : std::filesystem::recursive_directory_iterator(ROBODIG_SOURCE_ASSETS)) {
    // Searches the subfolders too, so prefabs are covered as well as scenes; a file named
    // demo.json is exempt wherever it lies.
    if (e.path().extension() != ".json" || e.path().filename() == "demo.json") continue;
    std::ifstream in(e.path());
    std::stringstream text;
    text << in.rdbuf();
    // The quotes are part of the search, so only the exact name matches, not a longer one that
    // contains it.
    EXPECT_EQ(text.str().find("\"CharacterControllerDemo\""), std::string::npos) << e.path();
  }
}

}  // namespace
}  // namespace game
