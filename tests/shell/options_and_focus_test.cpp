#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>

#include "engine/audio/audio.h"
#include "engine/input/input_bindings.h"
#include "engine/services/cursor.h"
#include "engine/services/player_settings.h"
#include "engine/services/screen.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_event.h"
#include "shell/game_controls.h"
#include "shell/key_hints.h"
#include "shell/menu_navigator.h"
#include "shell/options_menu.h"
#include "state/game_manager.h"
#include "tests/shell/shell_fixture.h"

namespace game {
namespace {

class Options : public test::Shell {
 protected:
  // The main menu with its options panel open.
  OptionsMenu& open() {
    // The game's controls, as the program applies them at start.
    auto b = GameControls::load();
    EXPECT_TRUE(b) << b.error();
    if (b) b.value().applyTo(world.input());
    loadScene(1);
    EXPECT_TRUE(click("Canvas/Menu/OptionsButton"));
    step();
    OptionsMenu* m = world.findObjectOfType<OptionsMenu>();
    EXPECT_NE(m, nullptr);
    return *m;
  }
  int row(OptionsMenu& m, const std::string& id) {
    for (size_t i = 0; i < m.entries().size(); ++i)
      if (m.entries()[i].id == id) return int(i);
    ADD_FAILURE() << "no row " << id;
    return -1;
  }
  void tap(eng::Key k) {
    pressKey(k);
    step();
    releaseKey(k);
    step();
  }
};

// Players read the game's words, never a binding's name: no "Jet Side+", "Gun1", "WeaponFire".
TEST_F(Options, EveryControlIsNamedInThePlayersWords) {
  OptionsMenu& m = open();
  ASSERT_GE(m.entries().size(), 20u);
  for (const auto& e : m.entries()) {
    std::string raw = e.id.substr(e.id.find(' ') + 1);
    if (raw.back() == '+' || raw.back() == '-') raw.pop_back();
    const bool codeName =
        std::any_of(raw.begin() + 1, raw.end(), [](char c) { return std::isupper(c) || std::isdigit(c); });
    EXPECT_TRUE(!codeName || e.label.find(raw) == std::string::npos) << e.id << " reads " << e.label;
    EXPECT_EQ(e.label.find_first_of("+-"), std::string::npos) << e.id << " reads " << e.label;
  }
  EXPECT_EQ(OptionsMenu::labelOf("button WeaponFire"), "Fire");
  EXPECT_EQ(OptionsMenu::labelOf("button Gun3"), "Weapon 3");
  EXPECT_EQ(OptionsMenu::labelOf("axis Jet Side-"), "Jet roll left");
  EXPECT_EQ(OptionsMenu::labelOf("axis ExcElbow-"), "Boom up");
}

// One row goes through refusal, remapping, cancelling and reset in turn; each stage starts from
// the binding the stage before it left.
TEST_F(Options, ControlsAreListedAndRemappedUnlessTheKeyIsTaken) {
  OptionsMenu& m = open();
  for (const char* id : {"axis Vertical+", "axis Vertical-", "axis Horizontal-", "axis Horizontal+", "button Jump",
                         "button Fire", "button Diagnostics"})
    row(m, id);
  // Counted by hand, because the row helper would report a failure for an id that is meant to be
  // absent.
  EXPECT_EQ(std::count_if(m.entries().begin(), m.entries().end(), [](auto& e) { return e.id == "button Submit"; }), 0)
      << "the menu keys stay fixed";

  const int jump = row(m, "button Jump");
  ASSERT_TRUE(click("Canvas/OptionsPanel/Box/BindingList/Row" + std::to_string(jump) + "/Key"));
  EXPECT_EQ(m.capturing(), jump);
  tap(eng::Key::W);  // walks forward already
  // A refused key leaves the row waiting, which is why H below is taken without a second click.
  EXPECT_EQ(m.capturing(), jump) << "a taken key is refused";
  EXPECT_NE(m.Message->text.find("Move forward"), std::string::npos) << m.Message->text;
  EXPECT_EQ(eng::InputBindings::of(world.input()).buttons.at("Jump").front(), eng::Key::Space);
  tap(eng::Key::H);
  // -1 means that no row is waiting for a key.
  EXPECT_EQ(m.capturing(), -1);
  EXPECT_EQ(eng::InputBindings::of(world.input()).buttons.at("Jump").front(), eng::Key::H);
  const nlohmann::json& saved = eng::PlayerSettings::values().bindings;
  ASSERT_TRUE(saved.is_object());
  EXPECT_EQ(saved["buttons"]["Jump"][0], "H") << "handed over for the settings file";

  ASSERT_TRUE(click("Canvas/OptionsPanel/Box/BindingList/Row" + std::to_string(jump) + "/Key"));
  // Escape ends the capture and is not bound itself, so Jump must still be on H from the stage
  // before.
  tap(eng::Key::Escape);
  EXPECT_EQ(m.capturing(), -1);
  EXPECT_EQ(eng::InputBindings::of(world.input()).buttons.at("Jump").front(), eng::Key::H) << "Escape cancels";

  ASSERT_TRUE(click("Canvas/OptionsPanel/Box/ResetControls"));
  EXPECT_EQ(eng::InputBindings::of(world.input()).buttons.at("Jump").front(), eng::Key::Space);
  // After a reset the settings hold null instead of a copy of the default controls.
  EXPECT_TRUE(eng::PlayerSettings::values().bindings.is_null());
}

TEST_F(Options, VolumesFullscreenScaleAndGraphicsReachTheSettingsAndTheMixer) {
  eng::PlayerSettingsValues seen;
  int changes = 0;
  eng::PlayerSettings::setListener([&](const eng::PlayerSettingsValues& v) { seen = v, ++changes; });
  OptionsMenu& m = open();
  m.MusicSlider->setValue(0.25f);
  m.EffectsSlider->setValue(0.5f);
  EXPECT_FLOAT_EQ(eng::Audio::musicVolume(), 0.25f);
  EXPECT_FLOAT_EQ(eng::Audio::effectsVolume(), 0.5f);
  const bool full = eng::PlayerSettings::values().fullscreen;
  ASSERT_TRUE(click("Canvas/OptionsPanel/Box/Fullscreen"));
  EXPECT_EQ(seen.fullscreen, !full);
  for (int i = 0; i < 10; ++i) ASSERT_TRUE(click("Canvas/OptionsPanel/Box/ScaleUp"));
  EXPECT_FLOAT_EQ(seen.uiScale, eng::PlayerSettings::kMaxUiScale) << "held to its range";
  EXPECT_EQ(m.UiScaleText->text, "150%");
  EXPECT_FLOAT_EQ(seen.musicVolume, 0.25f);
  const bool high = eng::PlayerSettings::values().highQuality;
  ASSERT_TRUE(click("Canvas/OptionsPanel/Box/Graphics"));
  EXPECT_EQ(seen.highQuality, !high);
  EXPECT_EQ(m.GraphicsText->text, high ? "Graphics: Low" : "Graphics: High");
  ASSERT_TRUE(click("Canvas/OptionsPanel/Box/Graphics"));
  EXPECT_EQ(seen.highQuality, high);
  EXPECT_EQ(m.GraphicsText->text, high ? "Graphics: High" : "Graphics: Low");
  EXPECT_GE(changes, 6);
  eng::PlayerSettings::setListener({});
}

// The 3D view's scale steps down from full size to three quarters and a half and back, shown
// beside the quality and handed on to be applied and saved; a scale between the steps (from
// the file) goes to the step below it.
TEST_F(Options, TheRenderScaleStepsDownAndWrapsToFullSize) {
  std::vector<float> seen;
  eng::PlayerSettings::setListener([&](const eng::PlayerSettingsValues& v) { seen.push_back(v.renderScale); });
  OptionsMenu& m = open();
  EXPECT_EQ(m.RenderScaleText->text, "3D view: 100%");
  for (const char* shown : {"3D view: 75%", "3D view: 50%", "3D view: 100%"}) {
    ASSERT_TRUE(click("Canvas/OptionsPanel/Box/RenderScale"));
    EXPECT_EQ(m.RenderScaleText->text, shown);
  }
  EXPECT_EQ(seen, (std::vector<float>{0.75f, 0.5f, 1.f}));
  eng::PlayerSettingsValues v = eng::PlayerSettings::values();
  v.renderScale = 0.9f;
  eng::PlayerSettings::load(v);
  ASSERT_TRUE(click("Canvas/OptionsPanel/Box/RenderScale"));
  EXPECT_FLOAT_EQ(seen.back(), 0.75f);
  v.renderScale = 1;
  eng::PlayerSettings::load(v);
  eng::PlayerSettings::setListener({});
}

TEST_F(Options, ArrowsMoveTheFocusEnterPressesAndEscapeGoesBack) {
  loadScene(1);
  auto* nav = world.findObjectOfType<MenuNavigator>();
  ASSERT_NE(nav, nullptr);
  step();
  ASSERT_NE(nav->focused(), nullptr);
  EXPECT_EQ(nav->focused()->name, "PlayButton");
  EXPECT_TRUE(shown("Canvas/FocusFrame"));
  tap(eng::Key::DownArrow);
  EXPECT_EQ(nav->focused()->name, "StoreButton");
  tap(eng::Key::Return);
  EXPECT_TRUE(shown("Canvas/StorePanel"));
  // Inside the store only its own buttons take part; back closes it.
  for (eng::GameObject* go : nav->candidates())
    EXPECT_NE(eng::uiPath(*go).find("StorePanel"), std::string::npos) << eng::uiPath(*go);
  tap(eng::Key::Escape);
  EXPECT_FALSE(shown("Canvas/StorePanel"));
  EXPECT_EQ(nav->focused()->name, "StoreButton") << "a closed panel gives the focus back to its opener";
  // On the menu itself back opens the exit dialog on its safe choice, and back again closes it.
  tap(eng::Key::Escape);
  EXPECT_TRUE(shown("Canvas/ExitDialog"));
  EXPECT_EQ(eng::uiPath(*nav->focused()), "Canvas/ExitDialog/Box/Back");
  tap(eng::Key::Escape);
  EXPECT_FALSE(shown("Canvas/ExitDialog"));
  EXPECT_EQ(nav->focused()->name, "StoreButton");
  // The gamepad: stick up, then down, and the south button (Submit) reach the same buttons.
  for (float v : {1.f, -1.f}) {
    world.input().setAxis("Vertical", v);
    step();
    world.input().setAxis("Vertical", 0);
    step();
    EXPECT_EQ(nav->focused()->name, v > 0 ? "PlayButton" : "StoreButton");
  }
  // The direction pad moves it too.
  tap(eng::Key::JoystickDpadUp);
  EXPECT_EQ(nav->focused()->name, "PlayButton");
  tap(eng::Key::JoystickDpadDown);
  EXPECT_EQ(nav->focused()->name, "StoreButton");
  world.input().buttonDown("Submit");
  step();
  world.input().buttonUp("Submit");
  step();
  EXPECT_TRUE(shown("Canvas/StorePanel"));
}

// Presses a key and lets go of it before the next frame, as a quick finger on a fast keyboard does.
TEST_F(Options, EveryPressMovesTheFocusAndThePointerTakesItToo) {
  loadScene(1);
  auto* nav = world.findObjectOfType<MenuNavigator>();
  ASSERT_NE(nav, nullptr);
  step();
  ASSERT_EQ(nav->focused()->name, "PlayButton");
  for (eng::Key k : {eng::Key::DownArrow, eng::Key::S}) {
    world.input().keyDown(k);
    world.input().keyUp(k);
    step();
  }
  EXPECT_EQ(nav->focused()->name, "OptionsButton") << "two quick presses, two moves";
  world.input().keyDown(eng::Key::UpArrow);
  step(3);
  EXPECT_EQ(nav->focused()->name, "StoreButton") << "a held key moves once before it repeats";
  world.input().keyUp(eng::Key::UpArrow);
  step();

  // The mouse moving over a button focuses it, so Enter presses what the pointer shows.
  eng::GameObject* play = eng::Ui::of(world).find("Canvas/Menu/PlayButton");
  ASSERT_NE(play, nullptr);
  const eng::Rect r = play->get<eng::RectTransform>()->screenRect();
  world.input().pointerMove({r.x + r.width / 2, float(eng::Screen::height()) - (r.y + r.height / 2)});
  step();
  EXPECT_EQ(nav->focused(), play);
}

}  // namespace
}  // namespace game

namespace game {
namespace {

using Cursor = test::Shell;

// The robot's camera hides and locks the mouse; the pause menu must give it back and play
// must get it the way it was.
TEST_F(Cursor, AMenuFreesTheMouseAndPlayGetsItBackAsItWas) {
  GameManager::Instance().CurrentLevel = 2;
  loadScene(3);
  // The instruction panel is closed first, because the check that play keeps the mouse needs no
  // panel open.
  ASSERT_TRUE(click("Canvas/InstructionPanel/CloseButton"));
  // Sets by hand the hidden, locked cursor of play; these are the two values that must come back
  // after the pause.
  eng::Cursor::setVisible(false);
  eng::Cursor::setLockState(eng::CursorLockMode::Locked);
  step();
  EXPECT_FALSE(eng::Cursor::visible()) << "nothing open: play keeps it";
  ASSERT_TRUE(click("Canvas/PauseButton"));
  step();
  EXPECT_TRUE(eng::Cursor::visible());
  EXPECT_EQ(eng::Cursor::lockState(), eng::CursorLockMode::None);
  ASSERT_TRUE(click("Canvas/PauseMenu/ResumeButton"));
  step();
  // Both values must return, not just visibility: a hidden but unlocked cursor would fail on the
  // next line.
  EXPECT_FALSE(eng::Cursor::visible());
  EXPECT_EQ(eng::Cursor::lockState(), eng::CursorLockMode::Locked);
}

}  // namespace
}  // namespace game

namespace game {
namespace {

// The hint strip names the keys in use: a rebound key shows at once, an unknown control as "?".
TEST(KeyHintText, NamesTheFirstKeyOfEachControlInUse) {
  eng::Input in;
  in.bindButton("WeaponFire", {eng::Key::Mouse0, eng::Key::F});
  in.bindAxis("ExcElbow", {{eng::Key::I}, {eng::Key::K}});
  EXPECT_EQ(KeyHints::expand(in, "Fire {WeaponFire}   Boom {ExcElbow-} {ExcElbow+}   {Nothing}"),
            "Fire Left mouse   Boom I K   ?");
  in.bindButton("WeaponFire", {eng::Key::JoystickButton2});
  EXPECT_EQ(KeyHints::expand(in, "Fire {WeaponFire}"), "Fire Pad X");
  EXPECT_EQ(KeyHints::expand(in, "no braces {here"), "no braces {here");
}

}  // namespace
}  // namespace game
