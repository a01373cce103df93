#include <gtest/gtest.h>

#include <string>

#include "engine/core/log.h"
#include "engine/platform/machine_settings.h"
#include "tests/support/temp_dir.h"

namespace eng {
namespace {

// The 3D view's render scale is kept in the machine settings between runs and read back
// within 0.5..1: a file cannot make the view vanish or be drawn larger than the window.
TEST(RenderScaleSetting, IsSavedAndReadBackWithinItsRange) {
  Log::setEcho(false);
  eng::test::TempDir dir;
  const std::string path = (dir / "settings.json").string();
  MachineSettings s;
  EXPECT_FLOAT_EQ(s.renderScale, 1) << "full size unless the player asks";
  s.renderScale = 0.75f;
  ASSERT_TRUE(s.save(path));
  EXPECT_FLOAT_EQ(MachineSettings::load(path).renderScale, 0.75f);

  struct Case {
    const char* value;
    float expected;
  } cases[] = {{"0.5", 0.5f}, {"0.2", 0.5f}, {"0", 0.5f}, {"-3", 0.5f}, {"4", 1}, {"1e300", 1}, {"\"half\"", 1}};
  for (const Case& c : cases) {
    dir.write("settings.json", std::string(R"({"uiScale": 1.25, "renderScale": )") + c.value + "}");
    const MachineSettings back = MachineSettings::load(path);
    EXPECT_FLOAT_EQ(back.renderScale, c.expected) << c.value;
    EXPECT_FLOAT_EQ(back.uiScale, 1.25f) << c.value << ": the other fields are kept";
  }
}

}  // namespace
}  // namespace eng
