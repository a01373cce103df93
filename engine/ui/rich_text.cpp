/*
 * Turns tagged text into styled runs, or into text without its tags. Both parse() and plain() go
 * through walk(), which looks for '<', asks readTag() whether a tag starts there, and hands over
 * the text between tags with the style in force. Open tags form a stack, so closing one brings
 * back the style around it. Whatever is not accepted as a tag stays in the text as ordinary
 * characters.
 */
#include "engine/ui/rich_text.h"

#include <cctype>
#include <optional>

namespace eng {
namespace {

// Gives 0 to 15, or -1 for any other character, which parseColor() takes as a failed read.
int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

struct Style {
  Color color;
  bool bold = false, italic = false;
  float size = 0;
  bool operator==(const Style&) const = default;
};

enum class TagKind { Color, Bold, Italic, Size };

struct Tag {
  TagKind kind;
  bool closing = false;
  Color color;
  float size = 0;
  size_t length = 0;  // characters of the tag, brackets included
};

// Reads a tag at text[pos] == '<'; nothing if it is not one we know.
std::optional<Tag> readTag(std::string_view text, size_t pos) {
  size_t end = text.find('>', pos);
  if (end == std::string_view::npos) return std::nullopt;
  std::string_view body = text.substr(pos + 1, end - pos - 1);
  Tag t;
  t.length = end - pos + 1;
  if (!body.empty() && body.front() == '/') {
    t.closing = true;
    body.remove_prefix(1);
    if (body == "color")
      t.kind = TagKind::Color;
    else if (body == "b")
      t.kind = TagKind::Bold;
    else if (body == "i")
      t.kind = TagKind::Italic;
    else if (body == "size")
      t.kind = TagKind::Size;
    else
      return std::nullopt;
    return t;
  }
  if (body == "b") return t.kind = TagKind::Bold, t;
  if (body == "i") return t.kind = TagKind::Italic, t;
  if (body.substr(0, 6) == "color=") {
    std::string_view v = body.substr(6);
    // Quotes are optional but must be a matching pair of either sort; a lone quote stays in the
    // value and makes the colour unreadable.
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
      v = v.substr(1, v.size() - 2);
    if (!RichText::parseColor(v, t.color)) return std::nullopt;
    t.kind = TagKind::Color;
    return t;
  }
  if (body.substr(0, 5) == "size=") {
    std::string_view v = body.substr(5);
    // Four digits at most keep n at 9999 or below, so the sum cannot overflow.
    if (v.empty() || v.size() > 4) return std::nullopt;
    int n = 0;
    for (char c : v) {
      if (!std::isdigit(static_cast<unsigned char>(c))) return std::nullopt;
      n = n * 10 + (c - '0');
    }
    t.kind = TagKind::Size;
    t.size = float(n);
    return t;
  }
  return std::nullopt;
}

template <class OnText, class OnStyle>
void walk(std::string_view text, Color base, OnText onText, OnStyle onStyle) {
  // The stack holds one style more than there are open tags, with the base style at the bottom, so
  // back() stays valid after the last tag closes.
  std::vector<Style> stack{{base}};
  std::vector<TagKind> open;
  size_t i = 0, runStart = 0;
  while (i < text.size()) {
    if (text[i] != '<') {
      ++i;
      continue;
    }
    auto tag = readTag(text, i);
    // A closing tag only counts when it closes the innermost open tag of its kind.
    if (tag && tag->closing && (open.empty() || open.back() != tag->kind)) tag.reset();
    if (!tag) {
      // Only the '<' is stepped over, so a known tag further on, even before the same '>', is
      // still found.
      ++i;
      continue;
    }
    // The piece is empty where two tags touch; parse() drops it and plain() appends nothing.
    onText(text.substr(runStart, i - runStart), stack.back());
    if (tag->closing) {
      stack.pop_back();
      open.pop_back();
    } else {
      // Starting from a copy of the surrounding style makes nested tags add up: italic inside bold
      // is both.
      Style s = stack.back();
      if (tag->kind == TagKind::Color) s.color = tag->color;
      if (tag->kind == TagKind::Bold) s.bold = true;
      if (tag->kind == TagKind::Italic) s.italic = true;
      if (tag->kind == TagKind::Size) s.size = tag->size;
      stack.push_back(s);
      open.push_back(tag->kind);
    }
    onStyle();
    i += tag->length;
    runStart = i;
  }
  onText(text.substr(runStart), stack.back());
}

}  // namespace

// Writes to out only on success, so a failed read leaves the caller's colour as it was. Names
// match in lower case only.
bool RichText::parseColor(std::string_view s, Color& out) {
  struct Named {
    const char* name;
    Color c;
  };
  static const Named names[] = {
      {"red", {1, 0, 0, 1}},           {"green", {0, 0.5f, 0, 1}},      {"lime", {0, 1, 0, 1}},
      {"blue", {0, 0, 1, 1}},          {"white", {1, 1, 1, 1}},         {"black", {0, 0, 0, 1}},
      {"yellow", {1, 1, 0, 1}},        {"cyan", {0, 1, 1, 1}},          {"magenta", {1, 0, 1, 1}},
      {"grey", {0.5f, 0.5f, 0.5f, 1}}, {"gray", {0.5f, 0.5f, 0.5f, 1}}, {"orange", {1, 0.65f, 0, 1}},
  };
  if (s.empty()) return false;
  if (s.front() != '#') {
    for (auto& n : names)
      if (s == n.name) return out = n.c, true;
    return false;
  }
  s.remove_prefix(1);
  // Alpha stays 1 unless the eight-digit form replaces it.
  float ch[4] = {1, 1, 1, 1};
  if (s.size() == 3) {
    for (int i = 0; i < 3; ++i) {
      int d = hexDigit(s[size_t(i)]);
      if (d < 0) return false;
      // A single digit counts as that digit twice: 8 gives 8 * 17 = 136, which is hex 88, and f
      // gives 255.
      ch[i] = float(d * 17) / 255.f;
    }
  } else if (s.size() == 6 || s.size() == 8) {
    for (size_t i = 0; i < s.size() / 2; ++i) {
      int hi = hexDigit(s[2 * i]), lo = hexDigit(s[2 * i + 1]);
      if (hi < 0 || lo < 0) return false;
      ch[i] = float(hi * 16 + lo) / 255.f;
    }
  } else {
    return false;
  }
  out = {ch[0], ch[1], ch[2], ch[3]};
  return true;
}

std::vector<TextRun> RichText::parse(std::string_view text, Color base) {
  std::vector<TextRun> runs;
  walk(
      text, base,
      [&](std::string_view piece, const Style& s) {
        if (piece.empty()) return;
        if (!runs.empty()) {
          TextRun& last = runs.back();
          // Bold closed and opened again at once leaves two pieces of equal style, since the empty
          // piece between them was dropped; they become one run here.
          if (last.color == s.color && last.bold == s.bold && last.italic == s.italic && last.size == s.size) {
            last.text += piece;
            return;
          }
        }
        runs.push_back({std::string(piece), s.color, s.bold, s.italic, s.size});
      },
      [] {});
  return runs;
}

std::string RichText::plain(std::string_view text) {
  std::string out;
  walk(
      text, Color{}, [&](std::string_view piece, const Style&) { out += piece; }, [] {});
  return out;
}

}  // namespace eng
