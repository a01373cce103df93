// Texts are broken into lines at '\n' and wrapped at their box's width, so that a long mission
// text reads inside its panel instead of running off both sides of the screen.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/text_layout.h"

namespace {
using namespace eng;

// Half the font size per character: 10 px at the base size of 20.
float measure(std::string_view text, float px) { return float(text.size()) * px * 0.5f; }

std::vector<std::string> texts(const std::vector<TextLine>& lines) {
  std::vector<std::string> out;
  for (const TextLine& l : lines) {
    std::string s;
    for (const TextRun& r : l.runs) s += r.text;
    out.push_back(s);
  }
  return out;
}

TEST(TextLayout, WrapsBetweenWordsAtTheBoxWidth) {
  struct Case {
    const char* text;
    float width;
    std::vector<std::string> lines;
    std::vector<float> widths;
  } cases[] = {
      {"Destroy the three guards", 100, {"Destroy", "the three", "guards"}, {70, 90, 60}},
      {"Destroy the three guards", 0, {"Destroy the three guards"}, {240}},  // no box: one line
      {"Destroy the three guards", 240, {"Destroy the three guards"}, {240}},  // fits exactly
      {"a verylongword b", 50, {"a", "verylongword", "b"}, {10, 120, 10}},   // a long word alone
      {"aaa   bbb", 50, {"aaa", "bbb"}, {30, 30}},                           // spaces at a break go
      {"  indented\nnext line", 0, {"  indented", "next line"}, {100, 90}},  // kept at a line start
      {"one\n\ntwo ", 0, {"one", "", "two"}, {30, 0, 30}},                   // trailing spaces not counted
      {"", 100, {""}, {0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.text) + " in " + std::to_string(c.width));
    const auto lines = TextLayout::lines({{c.text, Color{1, 1, 1, 1}}}, 20, c.width, measure);
    EXPECT_EQ(texts(lines), c.lines);
    std::vector<float> widths;
    for (const TextLine& l : lines) widths.push_back(l.width);
    EXPECT_EQ(widths, c.widths);
  }
}

TEST(TextLayout, KeepsEachRunsStyleAndTheLargestSizeSetsTheLineHeight) {
  const Color red{1, 0, 0, 1}, white{1, 1, 1, 1};
  std::vector<TextRun> runs = {{"Hit the ", red}, {"radar post", white, false, false, 40}, {" now", red}};
  // "Hit the " is 80 wide, "radar " 120 at size 40: the second word of the big run goes down.
  const auto lines = TextLayout::lines(runs, 20, 260, measure);
  ASSERT_EQ(texts(lines), (std::vector<std::string>{"Hit the radar", "post now"}));
  ASSERT_EQ(lines[0].runs.size(), 2u);
  EXPECT_EQ(lines[0].runs[0].color, red);
  EXPECT_EQ(lines[0].runs[0].size, 20);
  EXPECT_EQ(lines[0].runs[1].size, 40);
  EXPECT_EQ(lines[0].height, 40);
  EXPECT_EQ(lines[0].width, 180);
  EXPECT_EQ(lines[0].advances, (std::vector<float>{80, 120})) << "a run moves the pen by its whole width";
  ASSERT_EQ(lines[1].runs.size(), 2u);
  EXPECT_EQ(lines[1].runs[1].text, " now");
  EXPECT_EQ(lines[1].height, 40);
  EXPECT_EQ(lines[1].width, 120);
}

}  // namespace
