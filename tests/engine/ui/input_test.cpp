/*
 * Exercises canvas UI events from end to end: a test builds elements, presses them, and reads what
 * the probe recorded in its calls list. Presses come in three ways: ui().click with a path,
 * pointer events at a screen point, and events queued on world.input() that take effect at the
 * next step. Points given to ui() have their origin top-left and those given to Input bottom-left,
 * which is why some y values are written as 720 minus a canvas height. The calls list grows
 * through a test unless it is cleared, so the expected sizes are running totals.
 */
#include "engine/input/input.h"

#include <gtest/gtest.h>

#include "engine/ui/canvas_group.h"
#include "engine/ui/event_trigger.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "tests/engine/ui/ui_fixture.h"

namespace {

using Pointer = eng::test::UiWorld;
using eng::Vec2;

TEST_F(Pointer, BindingsReachTheMethodWithTheirArgument) {
  auto& p = probe();
  auto& root = canvas();
  auto& b = button("Button", root, {100, 100}, {80, 40});
  struct Case {
    const char* method;
    eng::BindingArgKind kind;
  };
  const Case cases[] = {{"Hit", eng::BindingArgKind::None},
                        {"TakeInt", eng::BindingArgKind::Int},
                        {"TakeFloat", eng::BindingArgKind::Float},
                        {"TakeString", eng::BindingArgKind::String},
                        {"TakeBool", eng::BindingArgKind::Bool}};
  for (const Case& c : cases) {
    // The this-> is needed: the local variable bind already hides the fixture's method inside its
    // own initializer.
    eng::UiBinding bind = this->bind(p, c.method);
    bind.argKind = c.kind;
    // Every binding carries all four arguments, so argKind alone decides which one arrives, and a
    // wrong choice would show in the recorded text.
    bind.intArg = 3;
    bind.floatArg = 2.5f;
    bind.stringArg = "later";
    bind.boolArg = true;
    b.onClick.bindings.push_back(bind);
  }
  int listened = 0;
  // The size check inside the listener proves the order, since it sees 5 calls only when all five
  // bindings have run. Counting in listened guards against the listener never running, which would
  // skip that check.
  b.onClick.addListener([&] {
    ++listened;
    EXPECT_EQ(p.calls.size(), 5u) << "code listeners run after the bindings";
  });
  EXPECT_TRUE(ui().click("Canvas/Button"));
  EXPECT_EQ(p.calls,
            (std::vector<std::string>{"Hit", "TakeInt 3", "TakeFloat 2.500000", "TakeString later", "TakeBool true"}));
  EXPECT_EQ(listened, 1);
}

TEST_F(Pointer, BrokenBindingsAreLoggedAndTheRestStillRun) {
  auto& p = probe();
  auto& root = canvas();
  auto& b = button("Button", root, {100, 100}, {80, 40});
  auto& hidden = panel("Panel", root, {300, 300}, {50, 50});
  // Three bindings broken in different ways: an unknown method, a null target, and a component the
  // target does not have.
  eng::UiBinding noMethod = bind(p, "Missing");
  eng::UiBinding noTarget = bind(p, "Hit");
  noTarget.target = nullptr;
  eng::UiBinding wrongType = bind(p, "Hit");
  wrongType.component = "Slider";
  // SetActive is bound to the GameObject itself rather than to a component. boolArg keeps its
  // default, and the check that the panel ends up inactive depends on that default being false.
  eng::UiBinding setActive;
  setActive.target = &hidden;
  setActive.component = "GameObject";
  setActive.method = "SetActive";
  setActive.argKind = eng::BindingArgKind::Bool;
  // The working bindings come after the broken ones, so they run only if a failure does not end
  // the whole event.
  b.onClick.bindings = {noMethod, noTarget, wrongType, setActive, bind(p, "Hit")};
  EXPECT_TRUE(ui().click("Canvas/Button"));
  EXPECT_EQ(p.calls, std::vector<std::string>{"Hit"});
  EXPECT_FALSE(hidden.activeSelf());
  int errors = 0;
  // Each error must name the element's path and the event, so that the binding can be found from
  // the log. One line is expected for each of the three broken bindings and none for the two
  // working ones.
  for (auto& l : eng::Log::lines())
    if (l.error) {
      ++errors;
      EXPECT_NE(l.text.find("Canvas/Button onClick"), std::string::npos) << l.text;
    }
  EXPECT_EQ(errors, 3);
}

TEST_F(Pointer, FrontElementsCatchThePointerUnlessTheyLetItThrough) {
  auto& p = probe();
  auto& back = button("Back", canvas(), {100, 100}, {100, 100}, &p).gameObject();
  auto& root = back.transform().parent()->gameObject();
  // A later sibling covering the button is in front of it.
  auto& cover = panel("Cover", root, {100, 100}, {100, 100});
  // The cover has no button yet, but its panel alone takes the pointer.
  EXPECT_FALSE(ui().click("Canvas/Back"));
  EXPECT_TRUE(p.calls.empty());

  auto* group = cover.addComponent<eng::CanvasGroup>();
  group->blocksRaycasts = false;
  EXPECT_TRUE(ui().click("Canvas/Back")) << "a group that does not block lets the pointer through";
  EXPECT_EQ(p.calls.size(), 1u);

  // Blocking is switched back on, so the pass-through that follows can only come from the inert
  // button.
  group->blocksRaycasts = true;
  auto* front = cover.addComponent<eng::Button>();
  front->interactable = false;
  EXPECT_TRUE(ui().click("Canvas/Back")) << "an inert button lets the pointer through";
  EXPECT_EQ(p.calls.size(), 2u);

  // The front button has no bindings, so a total that stays at 2 shows that Back was not reached.
  front->interactable = true;
  EXPECT_FALSE(ui().click("Canvas/Back")) << "a live button in front takes the click";
  EXPECT_EQ(p.calls.size(), 2u);
}

TEST_F(Pointer, NonInteractableGroupsAndButtonsStopClicks) {
  auto& p = probe();
  auto& root = canvas();
  auto& pause = element("Pause", root, {200, 200}, {300, 300});
  auto& b = button("Resume", pause, {150, 150}, {100, 40}, &p);
  // A label over the button passes its clicks to the button.
  auto& label = element("Text", b.gameObject(), {50, 20}, {100, 40});
  label.addComponent<eng::Text>()->text = "Resume";
  EXPECT_TRUE(ui().click("Canvas/Pause/Resume/Text"));
  EXPECT_EQ(p.calls.size(), 1u);

  auto* g = pause.addComponent<eng::CanvasGroup>();
  // The group sits on the parent and still stops the button below it. Each switch is put back
  // before the next is tried, so every refusal has a single cause, and the total stays at 1 from
  // the click on the label.
  g->interactable = false;
  EXPECT_FALSE(ui().click("Canvas/Pause/Resume"));
  g->interactable = true;
  b.interactable = false;
  EXPECT_FALSE(ui().click("Canvas/Pause/Resume"));
  b.interactable = true;
  pause.setActive(false);
  EXPECT_FALSE(ui().click("Canvas/Pause/Resume"));
  EXPECT_EQ(p.calls.size(), 1u);
}

TEST_F(Pointer, AClickNeedsPressAndReleaseOnTheSameElement) {
  auto& p = probe();
  auto& root = canvas();
  auto& a = button("A", root, {100, 100}, {100, 100}, &p);
  // B is live and bound to the same probe, so a Hit from either button would show in the calls.
  button("B", root, {400, 100}, {100, 100}, &p);
  auto* trigger = a.gameObject().addComponent<eng::EventTrigger>();
  trigger->pointerDown.bindings.push_back(bind(p, "TakeString"));
  trigger->pointerDown.bindings.back().argKind = eng::BindingArgKind::String;
  trigger->pointerDown.bindings.back().stringArg = "down";
  trigger->pointerUp.bindings.push_back(trigger->pointerDown.bindings.back());
  trigger->pointerUp.bindings.back().stringArg = "up";

  // Screen points, origin top-left: the canvas is the 1280 x 720 screen.
  ui().pointerDownAt({100, 720 - 100});
  EXPECT_TRUE(ui().isPressed(a.gameObject()));
  EXPECT_EQ(ui().pointerUpAt({400, 720 - 100}), 0u);
  EXPECT_EQ(p.calls, (std::vector<std::string>{"TakeString down", "TakeString up"}))
      << "the release goes to the pressed element";

  // Through Input: a finger that goes down and up within one frame is a click.
  p.calls.clear();
  // Input points start at the bottom-left, so A's centre is (100, 100) without flipping y. Both
  // events wait for the same step and neither may be lost. Hit comes last because the click
  // follows the release handlers.
  world.input().pointerDown({100, 100});
  world.input().pointerUp({100, 100});
  step();
  EXPECT_EQ(p.calls, (std::vector<std::string>{"TakeString down", "TakeString up", "Hit"}));
  // Held over two frames and released elsewhere: no click.
  p.calls.clear();
  world.input().pointerDown({100, 100});
  step();
  world.input().pointerMove({400, 100});
  world.input().pointerUp({400, 100});
  step();
  EXPECT_EQ(p.calls, (std::vector<std::string>{"TakeString down", "TakeString up"}));
}

TEST_F(Pointer, SliderValueChangesFireTheirBindings) {
  auto& p = probe();
  auto& root = canvas();
  auto& go = element("Lever", root, {300, 300}, {200, 20});
  auto* s = go.addComponent<eng::Slider>();
  auto& fill = element("Fill", go, {0, 0}, {0, 0});
  s->fillRect = fill.get<eng::RectTransform>();
  s->onValueChanged.bindings.push_back(bind(p, "TakeFloat"));  // receives the value
  eng::UiBinding fixed = bind(p, "TakeInt");
  fixed.argKind = eng::BindingArgKind::Int;
  fixed.intArg = 7;
  s->onValueChanged.bindings.push_back(fixed);  // a fixed argument wins over the value
  std::vector<float> heard;
  s->onValueChanged.addValueListener([&](float v) { heard.push_back(v); });

  s->setValue(0.75f);
  EXPECT_EQ(p.calls, (std::vector<std::string>{"TakeFloat 0.750000", "TakeInt 7"}));
  EXPECT_FLOAT_EQ(fill.get<eng::RectTransform>()->anchorMax.x, 0.75f);
  // Setting the value it already has fires nothing, and the silent set moves it to 0.2 without an
  // event, so heard still holds one entry.
  s->setValue(0.75f);
  s->setValueWithoutNotify(0.2f);
  EXPECT_EQ(heard, std::vector<float>{0.75f}) << "no change, no event";
  s->setValue(3);
  EXPECT_FLOAT_EQ(s->value(), 1) << "clamped to the range";

  s->maxValue = 10;
  s->wholeNumbers = true;
  s->setValue(4.4f);
  EXPECT_FLOAT_EQ(s->value(), 4);

  // Pressing a quarter of the way along sets a quarter of the range.
  s->wholeNumbers = false;
  heard.clear();
  // The lever is 200 wide and centred on x = 300, so it runs from 200 to 400. Pressing at 250
  // gives 50 / 200 * 10 = 2.5 and dragging to 350 gives 7.5. The release at the same point adds no
  // event.
  ui().pointerDownAt({200 + 50, 720 - 300});
  ui().pointerMoveAt({200 + 150, 720 - 300});
  ui().pointerUpAt({200 + 150, 720 - 300});
  EXPECT_EQ(heard, (std::vector<float>{2.5f, 7.5f}));

  s->interactable = false;
  // A live slider would jump to 10 / 200 * 10 = 0.5 here.
  ui().pointerDownAt({200 + 10, 720 - 300});
  ui().pointerUpAt({200 + 10, 720 - 300});
  EXPECT_FLOAT_EQ(s->value(), 7.5f);
}

}  // namespace

namespace {

// A left click on a UI element is the UI's: buttons bound to the mouse ("Fire") see nothing of
// it, press, hold or release, while a click on the open screen still fires.
TEST_F(Pointer, AClickOnTheUiNeverReachesTheMouseBindings) {
  auto& root = canvas();
  button("Pause", root, {100, 100}, {80, 40});
  eng::Input& in = world.input();
  struct Seen {
    bool down = false, held = false, up = false;
  };
  // Plays one click over three steps: down and held are read on the press frame, up on the release
  // frame, and the last step lets the release pass before the next click.
  auto clickAt = [&](Vec2 screenTopLeft) {
    Seen s;
    const Vec2 p{screenTopLeft.x, float(eng::Screen::height()) - screenTopLeft.y};
    in.pointerDown(p);
    step();
    s.down = in.getButtonDown("Fire");
    s.held = in.getButton("Fire");
    EXPECT_TRUE(in.getKey(eng::Key::Mouse0)) << "the key itself is down";
    in.pointerUp(p);
    step();
    s.up = in.getButtonUp("Fire");
    step();
    return s;
  };
  // clickAt flips y back, so Input receives (100, 100), the middle of the button.
  const Vec2 onButton{100, float(eng::Screen::height()) - 100};  // the button's pivot, in screen pixels
  Seen ui = clickAt(onButton);
  EXPECT_FALSE(ui.down || ui.held || ui.up);
  Seen open = clickAt({900, 100});
  EXPECT_TRUE(open.down && open.held && open.up) << "the next click, on the open screen, fires";
}

}  // namespace
