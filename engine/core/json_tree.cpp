/*
 * A recursive-descent parser turns JSON text into a flat vector of nodes linked by index, and the
 * tree's methods then walk those links or copy nodes into Json values. JsonTree::parse puts the
 * text on the heap, runs a JsonTreeParser over it and turns a failure's byte offset into a line
 * and column. The parser moves one cursor; value() picks a method by the first character, and
 * array() and object() call value() again for their children. Node strings are views into the text
 * or into decoded_, so both must live as long as the nodes.
 */
#include "engine/core/json_tree.h"

#include <algorithm>
#include <charconv>
#include <unordered_set>

namespace eng {

namespace {
constexpr int kMaxDepth = 256;
}

// Fills nodes_ and decoded_ of one tree, whose text_ must already be set. A method that succeeds
// leaves p_ just after what it read; the first failure is passed straight up to run().
class JsonTreeParser {
 public:
  JsonTreeParser(JsonTree& t) : t_(t), s_(*t.text_), n_(s_.size()) {}

  Status run() {
    // Guesses one node per 12 bytes to save regrowth: 1200 bytes reserve 104 nodes. The cap of
    // 1048576 limits what a huge text reserves up front; the vector can still grow past it.
    t_.nodes_.reserve(std::min<size_t>(n_ / 12 + 4, size_t(1) << 20));
    // The root has to be node 0 because root() returns the front of the vector.
    t_.nodes_.emplace_back();
    skipSpace();
    if (Status st = value(0, 0); !st) return st;
    skipSpace();
    if (p_ < n_) return fail("unexpected text after the end of the document");
    return {};
  }

  size_t errorAt() const { return errorPos_; }

 private:
  // Takes the cursor as the error position, so a caller that wants to blame an earlier byte moves
  // p_ back first.
  Status fail(const std::string& why) {
    errorPos_ = std::min(p_, n_);
    return Error{why};
  }

  void skipSpace() {
    while (p_ < n_ && (s_[p_] == ' ' || s_[p_] == '\n' || s_[p_] == '\r' || s_[p_] == '\t')) ++p_;
  }

  bool literal(std::string_view word) {
    // compare() clips the range at the end of the text, so a cut-off "tru" simply differs. What
    // follows the word is left to the caller: "truex" matches here and fails at the x.
    if (s_.compare(p_, word.size(), word) != 0) return false;
    p_ += word.size();
    return true;
  }

  // Fills node idx, which the caller has already added with kind Null; that is why the null case
  // sets nothing. Nodes are passed by index because adding children may move the vector's storage.
  Status value(uint32_t idx, int depth) {
    if (p_ >= n_) return fail("unexpected end of the text; expected a value");
    char c = s_[p_];
    // Used only by the literal cases, which add no nodes, so the reference stays valid there.
    JsonTree::Node& node = t_.nodes_[idx];
    switch (c) {
      case '{':
        return object(idx, depth);
      case '[':
        return array(idx, depth);
      case '"': {
        std::string_view v;
        if (Status st = string(v); !st) return st;
        t_.nodes_[idx].kind = JsonTree::Kind::String;
        t_.nodes_[idx].string = v;
        return {};
      }
      case 't':
        if (!literal("true")) return fail("invalid literal; expected true");
        node.kind = JsonTree::Kind::Bool;
        node.boolean = true;
        return {};
      case 'f':
        if (!literal("false")) return fail("invalid literal; expected false");
        node.kind = JsonTree::Kind::Bool;
        return {};
      case 'n':
        if (!literal("null")) return fail("invalid literal; expected null");
        return {};
      default:
        if (c == '-' || (c >= '0' && c <= '9')) return number(idx);
        return fail(std::string("unexpected '") + c + "'; expected a value");
    }
  }

  // Checks the JSON grammar by hand before converting, because from_chars alone would also accept
  // forms such as 01 or "1.".
  Status number(uint32_t idx) {
    size_t start = p_;
    bool isFloat = false;
    if (s_[p_] == '-') ++p_;
    if (p_ >= n_ || !isdigit(s_[p_])) return fail("invalid number");
    // A leading zero ends the integer part: in 01 the number is 0, and the caller then rejects the
    // 1.
    if (s_[p_] == '0')
      ++p_;
    else
      while (p_ < n_ && isdigit(s_[p_])) ++p_;
    if (p_ < n_ && s_[p_] == '.') {
      isFloat = true;
      ++p_;
      if (p_ >= n_ || !isdigit(s_[p_])) return fail("invalid number; expected a digit after '.'");
      while (p_ < n_ && isdigit(s_[p_])) ++p_;
    }
    if (p_ < n_ && (s_[p_] == 'e' || s_[p_] == 'E')) {
      isFloat = true;
      ++p_;
      if (p_ < n_ && (s_[p_] == '+' || s_[p_] == '-')) ++p_;
      if (p_ >= n_ || !isdigit(s_[p_])) return fail("invalid number; expected a digit in the exponent");
      while (p_ < n_ && isdigit(s_[p_])) ++p_;
    }
    JsonTree::Node& node = t_.nodes_[idx];
    const char* b = s_.data() + start;
    const char* e = s_.data() + p_;
    if (!isFloat) {
      // Whole numbers outside int64 fall through to the double below: 9223372036854775808 becomes
      // a Float, while 9223372036854775807 stays an Int.
      auto r = std::from_chars(b, e, node.integer);
      if (r.ec == std::errc() && r.ptr == e) {
        node.kind = JsonTree::Kind::Int;
        return {};
      }
    }
    auto r = std::from_chars(b, e, node.number);
    if (r.ptr != e || r.ec == std::errc::invalid_argument) {
      p_ = start;
      return fail("invalid number");
    }
    if (r.ec == std::errc::result_out_of_range) {
      p_ = start;
      return fail("number out of range");
    }
    node.kind = JsonTree::Kind::Float;
    return {};
  }

  static bool isdigit(char c) { return c >= '0' && c <= '9'; }

  // Length of a valid UTF-8 sequence at `i`, or 0.
  size_t utf8(size_t i) const {
    auto u = [&](size_t k) { return static_cast<unsigned char>(s_[k]); };
    unsigned char c = u(i);
    // Picks the length from the lead byte. Values below 0xC2 are continuation bytes or would start
    // an overlong two-byte form; ASCII never gets here, as string() handles it itself.
    size_t len = c < 0xC2 ? 0 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : c < 0xF5 ? 4 : 0;
    // The length check must come before the loop, which reads the following bytes.
    if (len == 0 || i + len > n_) return 0;
    for (size_t k = 1; k < len; ++k)
      if ((u(i + k) & 0xC0) != 0x80) return 0;
    if (c == 0xE0 && u(i + 1) < 0xA0) return 0;  // overlong
    if (c == 0xED && u(i + 1) > 0x9F) return 0;  // surrogates
    if (c == 0xF0 && u(i + 1) < 0x90) return 0;  // overlong
    if (c == 0xF4 && u(i + 1) > 0x8F) return 0;  // past U+10FFFF
    return len;
  }

  // Encodes a code point as UTF-8, six bits per trailing byte: 0x20AC gives E2 82 AC. Surrogates
  // must be ruled out by the caller.
  static void append(std::string& out, uint32_t cp) {
    if (cp < 0x80) {
      out += char(cp);
    } else if (cp < 0x800) {
      out += char(0xC0 | (cp >> 6));
      out += char(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
      out += char(0xE0 | (cp >> 12));
      out += char(0x80 | ((cp >> 6) & 0x3F));
      out += char(0x80 | (cp & 0x3F));
    } else {
      out += char(0xF0 | (cp >> 18));
      out += char(0x80 | ((cp >> 12) & 0x3F));
      out += char(0x80 | ((cp >> 6) & 0x3F));
      out += char(0x80 | (cp & 0x3F));
    }
  }

  // Reads exactly four hex digits without moving the cursor, so a caller can look ahead. On
  // failure `out` may hold a partial value.
  bool hex4(size_t at, uint32_t& out) const {
    if (at + 4 > n_) return false;
    out = 0;
    for (size_t k = at; k < at + 4; ++k) {
      char c = s_[k];
      out <<= 4;
      if (c >= '0' && c <= '9')
        out |= uint32_t(c - '0');
      else if (c >= 'a' && c <= 'f')
        out |= uint32_t(c - 'a' + 10);
      else if (c >= 'A' && c <= 'F')
        out |= uint32_t(c - 'A' + 10);
      else
        return false;
    }
    return true;
  }

  // Reads a string or key with the cursor on its opening quote. Plain ASCII becomes a view into
  // the text with no copy; the first escape or non-ASCII byte switches to a loop that builds a
  // checked copy.
  Status string(std::string_view& out) {
    ++p_;  // opening quote
    size_t start = p_;
    // Fast path: no escapes, plain ASCII.
    while (p_ < n_) {
      unsigned char c = static_cast<unsigned char>(s_[p_]);
      if (c == '"') {
        out = std::string_view(s_.data() + start, p_ - start);
        ++p_;
        return {};
      }
      // A control character also leaves the fast path, so that the slow loop below reports it.
      if (c == '\\' || c < 0x20 || c >= 0x80) break;
      ++p_;
    }
    // Keeps the plain part already scanned; the cursor stays on the byte that stopped the fast
    // path.
    std::string buf(s_, start, p_ - start);
    while (p_ < n_) {
      unsigned char c = static_cast<unsigned char>(s_[p_]);
      if (c == '"') {
        ++p_;
        // The view is taken after the push, from the stored string. A deque keeps its elements in
        // place when it grows at the end, so earlier views stay valid even for short strings held
        // inside the string object.
        t_.decoded_.push_back(std::move(buf));
        out = t_.decoded_.back();
        return {};
      }
      if (c < 0x20) return fail("control character in a string; write it as an escape");
      if (c >= 0x80) {
        size_t len = utf8(p_);
        if (!len) return fail("invalid UTF-8 in a string");
        buf.append(s_, p_, len);
        p_ += len;
        continue;
      }
      if (c != '\\') {
        buf += char(c);
        ++p_;
        continue;
      }
      // A backslash as the last byte has no escape letter to read, so it ends as an unfinished
      // string.
      if (p_ + 1 >= n_) break;
      char e = s_[p_ + 1];
      p_ += 2;
      switch (e) {
        case '"':
          buf += '"';
          break;
        case '\\':
          buf += '\\';
          break;
        case '/':
          buf += '/';
          break;
        case 'b':
          buf += '\b';
          break;
        case 'f':
          buf += '\f';
          break;
        case 'n':
          buf += '\n';
          break;
        case 'r':
          buf += '\r';
          break;
        case 't':
          buf += '\t';
          break;
        case 'u': {
          uint32_t cp = 0;
          if (!hex4(p_, cp)) return fail("invalid \\u escape; expected four hex digits");
          p_ += 4;
          if (cp >= 0xD800 && cp <= 0xDBFF) {
            uint32_t lo = 0;
            if (p_ + 1 < n_ && s_[p_] == '\\' && s_[p_ + 1] == 'u' && hex4(p_ + 2, lo) && lo >= 0xDC00 &&
                lo <= 0xDFFF) {
              p_ += 6;
              cp = 0x10000 + ((cp - 0xD800) << 10) + (lo - 0xDC00);
            } else {
              return fail("unpaired surrogate in a \\u escape");
            }
          } else if (cp >= 0xDC00 && cp <= 0xDFFF) {
            return fail("unpaired surrogate in a \\u escape");
          }
          append(buf, cp);
          break;
        }
        default:
          // Puts the error on the escape letter rather than after it.
          p_ -= 1;
          return fail("invalid escape in a string");
      }
    }
    return fail("unexpected end of the text inside a string");
  }

  // Adds an empty node as the last child of `parent` and returns its index. Links hold index + 1
  // so that 0 can mean none: for [7, 8] at node 0, the children are nodes 1 and 2, with first = 2
  // on the root and next = 3 on node 1. `last` holds the previous child's link, starts at 0 and
  // makes appending constant time. References to nodes may dangle after this call.
  uint32_t addChild(uint32_t parent, uint32_t& last) {
    t_.nodes_.emplace_back();
    uint32_t id = uint32_t(t_.nodes_.size());  // index + 1
    if (last)
      t_.nodes_[last - 1].next = id;
    else
      t_.nodes_[parent].first = id;
    t_.nodes_[parent].count++;
    last = id;
    return id - 1;
  }

  Status array(uint32_t idx, int depth) {
    // The root has depth 0, so containers at depths 0 to 255 pass and the 257th level fails. This
    // bounds the recursion here and later in toJson().
    if (depth >= kMaxDepth) return fail("nested deeper than " + std::to_string(kMaxDepth) + " levels");
    t_.nodes_[idx].kind = JsonTree::Kind::Array;
    ++p_;
    skipSpace();
    if (p_ < n_ && s_[p_] == ']') {
      ++p_;
      return {};
    }
    uint32_t last = 0;
    while (true) {
      // After a comma a value is required, so [1,] fails in value() at the bracket.
      uint32_t c = addChild(idx, last);
      skipSpace();
      if (Status st = value(c, depth + 1); !st) return st;
      skipSpace();
      if (p_ >= n_) return fail("unexpected end of the text; expected ',' or ']'");
      if (s_[p_] == ',') {
        ++p_;
        continue;
      }
      if (s_[p_] == ']') {
        ++p_;
        return {};
      }
      return fail(std::string("unexpected '") + s_[p_] + "'; expected ',' or ']'");
    }
  }

  Status object(uint32_t idx, int depth) {
    if (depth >= kMaxDepth) return fail("nested deeper than " + std::to_string(kMaxDepth) + " levels");
    t_.nodes_[idx].kind = JsonTree::Kind::Object;
    ++p_;
    skipSpace();
    if (p_ < n_ && s_[p_] == '}') {
      ++p_;
      return {};
    }
    uint32_t last = 0;
    std::unordered_set<std::string_view> many;  // only for objects with many keys
    while (true) {
      skipSpace();
      // Also rejects a trailing comma, since a closing brace is no key.
      if (p_ >= n_ || s_[p_] != '"') {
        if (p_ >= n_) return fail("unexpected end of the text; expected a key");
        return fail(std::string("unexpected '") + s_[p_] + "'; expected a key in quotes");
      }
      size_t keyPos = p_;
      std::string_view key;
      if (Status st = string(key); !st) return st;
      // A key given twice is almost always a mistake that a last-one-wins reader would hide.
      const JsonTree::Node& parent = t_.nodes_[idx];
      bool dup = false;
      // With few members, comparing against each key avoids filling a hash set. From the 33rd key
      // on, the set is filled once from the 32 linked members, and each later insert both tests
      // and records its key.
      if (parent.count < 32) {
        for (uint32_t c = parent.first; c && !dup; c = t_.nodes_[c - 1].next) dup = t_.nodes_[c - 1].key == key;
      } else {
        if (many.empty())
          for (uint32_t c = parent.first; c; c = t_.nodes_[c - 1].next) many.insert(t_.nodes_[c - 1].key);
        dup = !many.insert(key).second;
      }
      if (dup) {
        // Moves the error back to the opening quote of the repeated key.
        p_ = keyPos;
        return fail("the key \"" + std::string(key) + "\" is given twice");
      }
      skipSpace();
      if (p_ >= n_ || s_[p_] != ':') return fail("expected ':' after a key");
      ++p_;
      // This may move the nodes, so `parent` must not be used from here on.
      uint32_t c = addChild(idx, last);
      t_.nodes_[c].key = key;
      skipSpace();
      if (Status st = value(c, depth + 1); !st) return st;
      skipSpace();
      if (p_ >= n_) return fail("unexpected end of the text; expected ',' or '}'");
      if (s_[p_] == ',') {
        ++p_;
        continue;
      }
      if (s_[p_] == '}') {
        ++p_;
        return {};
      }
      return fail(std::string("unexpected '") + s_[p_] + "'; expected ',' or '}'");
    }
  }

  JsonTree& t_;
  const std::string& s_;
  size_t n_;
  size_t p_ = 0;
  size_t errorPos_ = 0;
};

Result<JsonTree> JsonTree::parse(std::string text, const std::string& file) {
  JsonTree t;
  // The text lives behind a pointer so that moving the tree leaves its characters in place; a
  // short string moved by value would leave the views dangling.
  t.text_ = std::make_unique<std::string>(std::move(text));
  JsonTreeParser p(t);
  Status st = p.run();
  if (!st) {
    const std::string& s = *t.text_;
    size_t end = std::min(p.errorAt(), s.size());
    size_t line = 1, column = 1;
    for (size_t i = 0; i < end; ++i) {
      if (s[i] == '\n')
        ++line, column = 1;
      else
        ++column;
    }
    return Error{file + ": line " + std::to_string(line) + ", column " + std::to_string(column) + ": " + st.error()};
  }
  return t;
}

Result<Json> parseJson(std::string text, const std::string& file) {
  auto tree = JsonTree::parse(std::move(text), file);
  if (!tree) return Error{tree.error()};
  // toJson() copies every string, so the result outlives the tree.
  return tree.value().toJson(tree.value().root());
}

JsonTree JsonTree::fromJson(const Json& doc) {
  // Goes through text so that the nodes get something to point into. The `replace` handler swaps
  // invalid UTF-8 for U+FFFD, which the parser accepts; nlohmann writes NaN and infinity as null.
  auto r = parse(doc.dump(-1, ' ', false, Json::error_handler_t::replace), "");
  if (r) return std::move(r.value());
  JsonTree t;  // unreachable for a valid document; an empty null document stands in
  t.text_ = std::make_unique<std::string>();
  // root() needs at least one node.
  t.nodes_.emplace_back();
  return t;
}

// Scans the members in order, so a lookup costs time in proportion to their number. A node that is
// no object gives nullptr, the same as a missing key.
const JsonTree::Node* JsonTree::find(const Node& object, std::string_view key) const {
  if (object.kind != Kind::Object) return nullptr;
  for (const Node* c = firstChild(object); c; c = nextSibling(*c))
    if (c->key == key) return c;
  return nullptr;
}

// Copies a node and all below it, recursing once per level.
Json JsonTree::toJson(const Node& n) const {
  switch (n.kind) {
    case Kind::Null:
      return nullptr;
    case Kind::Bool:
      return n.boolean;
    case Kind::Int:
      return n.integer;
    case Kind::Float:
      return n.number;
    case Kind::String:
      return std::string(n.string);
    case Kind::Array: {
      Json a = Json::array();
      a.get_ref<Json::array_t&>().reserve(n.count);
      for (const Node* c = firstChild(n); c; c = nextSibling(*c)) a.push_back(toJson(*c));
      return a;
    }
    case Kind::Object: {
      Json o = Json::object();
      for (const Node* c = firstChild(n); c; c = nextSibling(*c)) o[std::string(c->key)] = toJson(*c);
      return o;
    }
  }
  return nullptr;
}

// Returns string literals, so the pointer stays valid without the tree.
const char* JsonTree::kindName(const Node& n) {
  switch (n.kind) {
    case Kind::Null:
      return "null";
    case Kind::Bool:
      return "a boolean";
    case Kind::Int:
      return "a whole number";
    case Kind::Float:
      return "a number";
    case Kind::String:
      return "a string";
    case Kind::Array:
      return "a list";
    case Kind::Object:
      return "an object";
  }
  return "something else";
}

}  // namespace eng
