#include "engine/core/round_trip.h"

#include <gtest/gtest.h>

namespace {

// Every UI and kit component survives a save and reload of its described fields.
TEST(UiAndKitTypes, SurviveWriteAndRead) {
  const char* names[] = {"Canvas",  "RectTransform", "Text",        "Image",           "Button",
                         "Slider",  "EventTrigger",  "CanvasGroup", "GUITexture",      "GUIText",
                         "Minimap", "MinimapMarker", "Tween",       "TouchController", "WeaponProjectile"};
  for (const char* n : names) {
    const eng::TypeInfo* t = eng::Registry::find(n);
    ASSERT_NE(t, nullptr) << n << " is not registered";
    eng::Status s = eng::checkRoundTrip(*t);
    EXPECT_TRUE(s) << n << ": " << s.error();
  }
}

}  // namespace
