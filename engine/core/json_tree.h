// The one JSON reader of the game. Every file the game reads (scenes, prefabs, settings,
// preferences, replays, animator controllers, clip metadata, the leaderboard, the build list)
// goes through parseJson or, for big scene files, the JsonTree it builds on: a read-only tree
// made in one pass over the text, several times faster than nlohmann::json, whose strings stay
// views into the text. Syntax errors give the file, line and column; a key given twice in one
// object, invalid UTF-8, a number that does not fit a double (1e400) and nesting past 256
// levels are errors too, so no file can make a reader overflow the stack or keep infinity.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/reflect_json.h"
#include "engine/core/result.h"

namespace eng {

/// Parsed JSON text whose nodes point into it.
class JsonTree {
 public:
  enum class Kind : uint8_t { Null, Bool, Int, Float, String, Array, Object };
  struct Node {
    Kind kind = Kind::Null;
    bool boolean = false;
    int64_t integer = 0;
    double number = 0;
    std::string_view string;  ///< value of a string
    std::string_view key;     ///< key of a member of an object
    uint32_t first = 0;       ///< first child + 1 (0: none)
    uint32_t next = 0;        ///< next sibling + 1 (0: none)
    uint32_t count = 0;       ///< children of an array or object
  };

  /// Parses `text`; errors read "<file>: line L, column C: <reason>".
  static Result<JsonTree> parse(std::string text, const std::string& file);
  /// The tree of an nlohmann document.
  static JsonTree fromJson(const Json& doc);

  const Node& root() const { return nodes_.front(); }
  /// Member `key` of an object, or nullptr.
  const Node* find(const Node& object, std::string_view key) const;
  /// Children in order: `for (auto* c = tree.firstChild(n); c; c = tree.nextSibling(*c))`.
  const Node* firstChild(const Node& n) const { return n.first ? &nodes_[n.first - 1] : nullptr; }
  const Node* nextSibling(const Node& n) const { return n.next ? &nodes_[n.next - 1] : nullptr; }
  /// The value as nlohmann JSON (for the reflection codecs).
  Json toJson(const Node& n) const;
  /// "a string", "a list", ... for error messages, as the codecs say it.
  static const char* kindName(const Node& n);

 private:
  std::unique_ptr<std::string> text_;
  std::vector<Node> nodes_;
  std::deque<std::string> decoded_;  // strings that held escapes
  friend class JsonTreeParser;
};

/// Parses `text` into a value; errors read "<file>: line L, column C: <reason>".
Result<Json> parseJson(std::string text, const std::string& file);

}  // namespace eng
