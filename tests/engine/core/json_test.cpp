// The one JSON read: values, and the errors every reader of the game's files reports.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/json_tree.h"

namespace eng {
namespace {

TEST(ParseJson, ReadsValuesAsNlohmannWould) {
  auto j = parseJson(R"({"a": [1, -2.5, "x\u00e9", true, null], "b": {"c": 9007199254740993}})", "t.json");
  ASSERT_TRUE(j.ok()) << j.error();
  EXPECT_EQ(j.value(), Json::parse(R"({"a": [1, -2.5, "x\u00e9", true, null], "b": {"c": 9007199254740993}})"));
  // 9007199254740993 is 2^53 + 1, which a double cannot hold, so the number has to stay an integer
  // on its way through the parser.
  EXPECT_TRUE(j.value()["b"]["c"].is_number_integer());
  // Still within a double, whose largest value is about 1.8e308.
  EXPECT_EQ(parseJson("1e308", "t.json").value(), 1e308);
}

TEST(ParseJson, RefusesWhatNoReaderShouldKeepWithFileLineAndColumn) {
  struct Case {
    const char* name;
    // Columns count from 1, and a text that ends early is reported one past its last character:
    // the eleven characters of the cut short case give column 12, the empty text column 1.
    std::string text, error;
  } cases[] = {
      {"too big", "{\n  \"v\": 1e400}", "f.json: line 2, column 8: number out of range"},
      {"too big, negative", "[-1e400]", "f.json: line 1, column 2: number out of range"},
      {"too small to keep", "[1e-400]", "f.json: line 1, column 2: number out of range"},
      {"key twice", "{\"a\": 1,\n \"a\": 2}", "f.json: line 2, column 2: the key \"a\" is given twice"},
      {"too deep", std::string(300000, '[') + std::string(300000, ']'),
       "f.json: line 1, column 257: nested deeper than 256 levels"},
      {"too deep in objects",
       [] {
         std::string s;
         // Each level adds five characters, so the 257th brace, the first one past 256 levels,
         // stands at column 256 * 5 + 1 = 1281. The bare brackets above take one column each.
         for (int i = 0; i < 300; ++i) s += "{\"a\":";
         return s + "1" + std::string(300, '}');
       }(),
       "f.json: line 1, column 1281: nested deeper than 256 levels"},
      {"cut short", "{\"a\": [1, 2", "f.json: line 1, column 12: unexpected end of the text; expected ',' or ']'"},
      {"text after", "{} x", "f.json: line 1, column 4: unexpected text after the end of the document"},
      {"bad UTF-8", "[\"\xff\"]", "f.json: line 1, column 3: invalid UTF-8 in a string"},
      {"empty", "", "f.json: line 1, column 1: unexpected end of the text; expected a value"},
  };
  for (auto& c : cases) {
    auto r = parseJson(c.text, "f.json");
    ASSERT_FALSE(r.ok()) << c.name;
    EXPECT_EQ(r.error(), c.error) << c.name;
  }
}

}  // namespace
}  // namespace eng
