/*
 * Checks that key bindings read from JSON take effect in an Input and can be read back from it
 * unchanged, and that malformed JSON is refused with an error naming the entry. fromJson yields
 * either bindings or an error, so each test checks which before taking one.
 */
#include "engine/input/input_bindings.h"

#include <gtest/gtest.h>

namespace eng {
namespace {

TEST(InputBindings, ReadApplyAndWriteBack) {
  auto j = nlohmann::json::parse(R"({"axes": {"Throttle": {"negative": ["S"], "positive": ["W", "UpArrow"]}},
                                     "buttons": {"Jump": ["J"]}})");
  auto read = InputBindings::fromJson(j, "input.json");
  ASSERT_TRUE(read) << read.error();
  InputBindings b = read.value();
  Input in;
  b.applyTo(in);
  in.keyDown(Key::J);
  in.keyDown(Key::UpArrow);
  in.sample(1.f / 60);
  EXPECT_TRUE(in.getButtonDown("Jump"));
  EXPECT_EQ(in.getAxisRaw("Throttle"), 1.f);
  // Space no longer jumps; other buttons keep their keys.
  EXPECT_EQ(InputBindings::of(in).buttons.at("Jump"), std::vector<Key>{Key::J});
  EXPECT_FALSE(InputBindings::of(in).buttons.at("Fire").empty());

  auto back = InputBindings::fromJson(InputBindings::of(in).toJson(), "x");
  ASSERT_TRUE(back) << back.error();
  InputBindings again = back.value();
  EXPECT_EQ(again.toJson(), InputBindings::of(in).toJson());
  // UpArrow has two users because the JSON gave it to Throttle, while Vertical, which the JSON
  // does not mention, still has it.
  EXPECT_EQ(again.usersOf(Key::UpArrow), (std::vector<std::string>{"axis Throttle+", "axis Vertical+"}));
}

TEST(InputBindings, BadDataNamesTheEntry) {
  struct Case {
    const char* json;
    const char* where;
  };
  const Case cases[] = {
      {R"([1])", "input.json: expected an object"},
      {R"({"keys": {}})", "input.json/keys: unknown entry"},
      {R"({"buttons": {"Jump": "Space"}})", "input.json/buttons/Jump: expected a list"},
      {R"({"buttons": {"Jump": ["Spacebar"]}})", "input.json/buttons/Jump/0: expected a key name"},
      {R"({"axes": {"Horizontal": {"left": ["A"]}}})", "input.json/axes/Horizontal/left: unknown entry"},
      {R"({"axes": {"Horizontal": ["A"]}})", "input.json/axes/Horizontal: expected {"},
  };
  for (const Case& c : cases) {
    auto b = InputBindings::fromJson(nlohmann::json::parse(c.json), "input.json");
    ASSERT_FALSE(b) << c.json;
    // rfind from position 0 matches only at the start, so the message must begin with the entry's
    // path; its ending is free.
    EXPECT_EQ(b.error().rfind(c.where, 0), 0u) << b.error();
  }
}

}  // namespace
}  // namespace eng
