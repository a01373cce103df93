// The carrier: no launch beyond 700 m, then its jets one after another, 4 s apart, each under
// AI control 9 s after its own launch.
#include <gtest/gtest.h>

#include "enemies/ai_controller.h"
#include "enemies/flight_system.h"
#include "tests/support/world_fixture.h"
#include "vehicles/set_fly_f16_carrier.h"
#include "vehicles/set_fly_flag.h"

namespace {

using CarrierLaunch = eng::test::World;

// Follows three jets through the whole launch: nothing happens at 800 m, then each jet's launch
// and its handover to the AI are timed from the moment the player comes near.
TEST_F(CarrierLaunch, LaunchesOneJetAfterAnotherOnceThePlayerIsNear) {
  eng::GameObject& player = make("Player", {800, 100, 0});
  eng::GameObject& point = make("point", {0, 170, 600});
  eng::GameObject& carrier = make("carrier");
  // Kept inactive until f16_carrier is filled, so the carrier does not run with an incomplete
  // list.
  carrier.setActive(false);
  auto* flag = carrier.addComponent<game::SetFlyFlag>();
  std::vector<eng::GameObject*> jets;
  for (int i = 0; i < 3; ++i) {
    eng::GameObject& j = make("jet", {float(i) * 20, 15, 0});
    // Built inactive as well, so that flight and AI are already disabled and point is set when the
    // jet wakes.
    j.setActive(false);
    j.addComponent<game::FlightSystem>()->setEnabled(false);
    j.addComponent<game::AIController>()->setEnabled(false);
    j.addComponent<game::SetFlyF16_Carrier>()->point = &point.transform();
    j.setActive(true);
    flag->f16_carrier.push_back(&j);
    jets.push_back(&j);
  }
  carrier.setActive(true);
  stepSeconds(5);
  EXPECT_FALSE(flag->activeFlag) << "800 m away";
  for (auto* j : jets) EXPECT_FALSE(j->get<game::FlightSystem>()->enabled());

  player.transform().setPosition({600, 100, 0});
  const float t0 = world.time().time;
  std::vector<float> launched(3, -1), underAi(3, -1);
  player.transform().setPosition({600, 100, 0});
  // Long enough for the last event: jet 2 launches at 8 s and is under AI control at 17 s.
  while (world.time().time < t0 + 20) {
    step();
    if (world.time().time > t0 + 1) player.transform().setPosition({5000, 100, 0});  // leaving changes nothing
    for (int i = 0; i < 3; ++i) {
      // -1 means not seen yet, so only the first enabled frame is recorded; a jet that never
      // launches keeps -1 and fails the check below.
      if (launched[i] < 0 && jets[i]->get<game::FlightSystem>()->enabled()) {
        launched[i] = world.time().time - t0;
        EXPECT_TRUE(jets[i]->get<game::FlightSystem>()->Sangsung) << "straight flight first";
      }
      if (underAi[i] < 0 && jets[i]->get<game::AIController>()->enabled()) underAi[i] = world.time().time - t0;
    }
  }
  for (int i = 0; i < 3; ++i) {
    EXPECT_NEAR(launched[i], 4.f * i, 0.05f) << "jet " << i;
    EXPECT_NEAR(underAi[i] - launched[i], 9.f, 0.05f) << "jet " << i;
    EXPECT_EQ(jets[i]->get<game::SetFlyF16_Carrier>(), nullptr) << "removed once the AI flies";
  }
  EXPECT_TRUE(flag->activeFlag1);
}

// The carrier wakes when the player comes closer than 700 m, not at 700.5 m.
TEST_F(CarrierLaunch, ItWakesJustInside700MetresAndNotJustOutside) {
  for (auto [away, wakes] : {std::pair{699.5f, true}, std::pair{700.5f, false}}) {
    SCOPED_TRACE(away);
    world.clear();
    make("Player", {away, 0, 0});
    auto* flag = make("carrier").addComponent<game::SetFlyFlag>();
    step(3);
    EXPECT_EQ(flag->activeFlag, wakes);
  }
}

// The object named "Player" is looked up when the carrier measures, not only when it wakes:
// a jet that comes into play later still starts the launch.
TEST_F(CarrierLaunch, APlayerThatAppearsAfterTheCarrierWokeIsMeasured) {
  eng::GameObject& carrier = make("carrier");
  auto* flag = carrier.addComponent<game::SetFlyFlag>();
  stepSeconds(1);
  EXPECT_FALSE(flag->activeFlag) << "no player yet";
  make("Player", {1000, 100, 0});
  stepSeconds(1);
  EXPECT_FALSE(flag->activeFlag) << "1000 m away";
  world.find("Player")->transform().setPosition({650, 100, 0});
  step();
  EXPECT_TRUE(flag->activeFlag);
}

}  // namespace
