/*
 * Checks the process-wide services for the application, screen, cursor, system information and
 * quality level. Their state is static, so what a test sets outlives the call that set it, and
 * eng::resetProcess() brings back the defaults that three of the tests read again. The
 * application, cursor and quality services also keep a list of calls, which shows what was asked
 * for without a real window.
 */
#include <gtest/gtest.h>

#include "engine/services/application.h"
#include "engine/services/cursor.h"
#include "engine/services/quality_settings.h"
#include "engine/services/screen.h"
#include "engine/services/system_info.h"
#include "tests/support/world_fixture.h"

namespace {

using Device = eng::test::World;

TEST_F(Device, ApplicationRecordsRequestsAndResetRestoresThem) {
  eng::Application::setTargetFrameRate(60);
  eng::Application::quit();
  eng::Application::setPlatform(eng::RuntimePlatform::Android);
  EXPECT_EQ(eng::Application::targetFrameRate(), 60);
  // quit records a request and returns; the process goes on, so the test can look at the flag.
  EXPECT_TRUE(eng::Application::quitRequested());
  EXPECT_TRUE(eng::Application::isMobilePlatform());
  EXPECT_EQ(eng::Application::calls(),
            (std::vector<std::string>{"setTargetFrameRate 60", "quit", "setPlatform Android"}));
  EXPECT_EQ(eng::Application::productName(), "RoboDig");

  eng::resetProcess();
  EXPECT_EQ(eng::Application::targetFrameRate(), -1);
  EXPECT_FALSE(eng::Application::quitRequested());
  EXPECT_EQ(eng::Application::platform(), eng::RuntimePlatform::Desktop);
  EXPECT_TRUE(eng::Application::calls().empty());
  EXPECT_TRUE(eng::Application::isHeadless());
}

TEST_F(Device, ScreenDefaultsAndPlatformSizes) {
  EXPECT_EQ(eng::Screen::width(), 1280);
  EXPECT_EQ(eng::Screen::height(), 720);
  EXPECT_EQ(eng::Screen::currentResolutionText(), "1280 x 720 @ 60Hz");
  // The last two arguments are the refresh rate and the dpi, as the checks below show.
  eng::Screen::set(1600, 960, 144, 120);
  EXPECT_EQ(eng::Screen::currentResolutionText(), "1600 x 960 @ 144Hz");
  EXPECT_FLOAT_EQ(eng::Screen::dpi(), 120);
  // A minimised window must not give layouts a zero size to divide by.
  eng::Screen::set(0, 0, 0, 0);
  EXPECT_EQ(eng::Screen::width(), 1);
  EXPECT_EQ(eng::Screen::height(), 1);
  eng::resetProcess();
  EXPECT_EQ(eng::Screen::width(), 1280);
}

TEST_F(Device, CursorHideAndLockAreRecorded) {
  eng::Cursor::setVisible(false);
  eng::Cursor::setLockState(eng::CursorLockMode::Locked);
  EXPECT_FALSE(eng::Cursor::visible());
  EXPECT_EQ(eng::Cursor::lockState(), eng::CursorLockMode::Locked);
  EXPECT_EQ(eng::Cursor::calls(), (std::vector<std::string>{"setVisible false", "setLockState Locked"}));
}

TEST_F(Device, SystemInfoReadsProcTexts) {
  struct Case {
    const char* cpuinfo;
    const char* expected;
  };
  // The name comes from the model name line or, where there is none, from Hardware, without the
  // blanks around it. A model name with nothing after the colon and an empty text both give an
  // empty string.
  const Case cases[] = {
      {"processor\t: 0\nvendor_id\t: GenuineIntel\nmodel name\t: Intel(R) Core(TM) i7-8700 CPU @ 3.20GHz\n",
       "Intel(R) Core(TM) i7-8700 CPU @ 3.20GHz"},
      {"processor\t: 0\nBogoMIPS\t: 108.00\n\nHardware\t: BCM2835\n", "BCM2835"},
      {"processor : 0\nmodel name :\n", ""},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(eng::SystemInfo::parseProcessorType(c.cpuinfo), c.expected) << c.cpuinfo;
  // 16303428 kB / 1024 is about 15921.3, and the fraction is dropped.
  EXPECT_EQ(eng::SystemInfo::parseMemoryMB("MemTotal:       16303428 kB\nMemFree: 1 kB\n"), 15921);
  EXPECT_EQ(eng::SystemInfo::parseMemoryMB("MemFree: 1 kB\n"), 0);

  // These two read the machine that runs the test, so they are checked loosely.
  EXPECT_FALSE(eng::SystemInfo::processorType().empty());
  EXPECT_GE(eng::SystemInfo::processorCount(), 1);
  EXPECT_EQ(eng::SystemInfo::graphicsDeviceName(), "Null Device");
  EXPECT_EQ(eng::SystemInfo::graphicsMemorySize(), 0);
  eng::SystemInfo::setGraphicsDevice("llvmpipe", 256);
  EXPECT_EQ(eng::SystemInfo::graphicsDeviceName(), "llvmpipe");
  eng::resetProcess();
  EXPECT_EQ(eng::SystemInfo::graphicsDeviceName(), "Null Device");
}

TEST_F(Device, QualityLevelIsClampedWithAnError) {
  EXPECT_EQ(eng::QualitySettings::currentLevelName(), "High");
  eng::QualitySettings::setQualityLevel(1);
  EXPECT_EQ(eng::QualitySettings::currentLevelName(), "Low");
  eng::QualitySettings::setQualityLevel(17);
  // The expected level is worked out from the list of names, so adding a level does not break the
  // test as long as 17 stays past the end.
  EXPECT_EQ(eng::QualitySettings::qualityLevel(), int(eng::QualitySettings::names().size()) - 1);
  ASSERT_FALSE(eng::Log::lines().empty());
  EXPECT_TRUE(eng::Log::lines().back().error);
  // The list keeps the level that was asked for, 17, and not the one it was clamped to.
  EXPECT_EQ(eng::QualitySettings::calls(), (std::vector<std::string>{"setQualityLevel 1", "setQualityLevel 17"}));
}

}  // namespace
