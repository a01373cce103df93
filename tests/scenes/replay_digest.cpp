/*
 * Boils a headless run down to a digest of its trace lines and --inspect dumps, and compares that
 * with the digest stored beside the replay. The JSON is first made comparable: object ids give way
 * to name paths and floats are rounded. Trace lines then stay as text, while each root object,
 * each direct child of a root and each process entry gets a hash of its own, so a mismatch names
 * the part that changed. The digest is written as plain text and parsed back for the comparison,
 * so the writer and the parser must agree on the format.
 */
#include "tests/scenes/replay_digest.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>

#include "engine/core/file_io.h"
#include "engine/core/lines.h"
#include "tests/support/program_run.h"

namespace eng::test {

namespace {

// Gives 16 lowercase hex digits; the parser rejects a hash of any other length. Changing the
// algorithm or its constants makes every stored digest differ.
std::string hashOf(const Json& j) {
  // FNV-1a over the canonical text (nlohmann keeps object keys sorted).
  std::uint64_t h = 1469598103934665603ull;
  // Reading bytes as unsigned keeps those above 127 from being sign-extended into the upper bits
  // of the hash.
  for (unsigned char c : j.dump()) {
    h ^= c;
    h *= 1099511628211ull;
  }
  static const char* digits = "0123456789abcdef";
  std::string out(16, '0');
  // Fills from the right, four bits at a time, so leading zeros stay: 0x1f becomes fourteen zeros
  // and then "1f".
  for (int i = 15; i >= 0; i--, h >>= 4) out[static_cast<size_t>(i)] = digits[h & 15];
  return out;
}

// Objects of the same name under one parent are told apart by their place: "Enemy", "Enemy#2".
std::vector<std::pair<std::string, const Json*>> namedChildren(const Json& list, const std::string& prefix) {
  std::vector<std::pair<std::string, const Json*>> out;
  if (!list.is_array()) return out;
  std::map<std::string, int> seen;
  for (const Json& o : list) {
    // Entries without a name, or that are not objects, count as "?" and still take a place in the
    // numbering.
    const std::string name = o.is_object() ? o.value("name", std::string("?")) : std::string("?");
    const int n = ++seen[name];
    // The pointers lead into the caller's list, which must outlive the result.
    out.emplace_back(prefix + name + (n > 1 ? "#" + std::to_string(n) : ""), &o);
  }
  return out;
}

}  // namespace

namespace {

// Walks the whole tree and maps each id, as decimal text, to a path such as "Robot/head". An
// object without an integer id gets no entry, but its children are still visited.
void collectPaths(const Json& list, const std::string& prefix, Json& out) {
  for (const auto& [path, o] : namedChildren(list, prefix)) {
    if (o->is_object() && o->contains("id") && (*o)["id"].is_number_integer())
      out[std::to_string((*o)["id"].get<std::uint64_t>())] = path;
    if (o->is_object() && o->contains("children")) collectPaths((*o)["children"], path + "/", out);
  }
}

}  // namespace

Json ReplayDigest::pathsById(const Json& objects) {
  Json out = Json::object();
  collectPaths(objects, "", out);
  return out;
}

// Rewrites a value so that its text does not depend on the numbers used as object ids. The
// recursion handles strings, arrays and objects here; what is left goes to rounded().
Json ReplayDigest::canonical(const Json& j, const Json& ids) {
  if (j.is_string()) {
    const std::string& s = j.get_ref<const std::string&>();
    // "#id" names an object, "#id/Type" a component on it.
    const size_t end = s.size() > 1 && s[0] == '#' ? s.find_first_not_of("0123456789", 1) : 0;
    // For "#12/Rigidbody" end is 3, giving id "12" and rest "/Rigidbody"; for "#12" it is npos and
    // rest is empty. "#/x" (end 1) and "#12abc" (a letter at end) are ordinary strings and stay as
    // they are.
    if (end != 0 && end != 1 && (end == std::string::npos || s[end] == '/')) {
      const std::string id = s.substr(1, end == std::string::npos ? std::string::npos : end - 1);
      const std::string rest = end == std::string::npos ? "" : s.substr(end);
      const auto it = ids.find(id);
      // An id absent from the map becomes "#?", and any component suffix is kept.
      return Json("#" + (it != ids.end() ? it->get<std::string>() : std::string("?")) + rest);
    }
    return j;
  }
  if (j.is_array()) {
    Json out = Json::array();
    for (const Json& e : j) out.push_back(canonical(e, ids));
    return out;
  }
  if (j.is_object()) {
    Json out = Json::object();
    // Only integer "id" fields are dropped; an "id" of another type is data and stays in the hash.
    for (auto it = j.begin(); it != j.end(); ++it)
      if (!(it.key() == "id" && it.value().is_number_integer())) out[it.key()] = canonical(it.value(), ids);
    return out;
  }
  return rounded(j);
}

Json ReplayDigest::rounded(const Json& j) {
  if (j.is_number_float()) {
    const double steps = j.get<double>() / kPrecision;
    // llround has no defined result for values that do not fit, so infinities, NaN and huge
    // numbers are passed on unrounded.
    if (!std::isfinite(steps) || std::fabs(steps) > 1e15) return j;
    // Stores the count of steps as an integer, so no float formatting reaches the hash: at a
    // precision of 0.001, 1.2344 becomes 1234. Integers in the JSON are not scaled, so a field
    // that turns from 1 to 1.0 counts as a change.
    return static_cast<std::int64_t>(std::llround(steps));
  }
  if (j.is_array()) {
    Json out = Json::array();
    for (const Json& e : j) out.push_back(rounded(e));
    return out;
  }
  if (j.is_object()) {
    Json out = Json::object();
    for (auto it = j.begin(); it != j.end(); ++it) out[it.key()] = rounded(it.value());
    return out;
  }
  return j;
}

ReplayDigest ReplayDigest::of(const ProgramRun& run) { return of(run.trace, run.dumps); }

ReplayDigest ReplayDigest::of(const std::vector<Json>& trace, const std::vector<Json>& dumps) {
  ReplayDigest d;
  static const Json noIds = Json::object();
  // Trace lines have no object list to resolve ids against, so all their references become "#?".
  for (const Json& line : trace) d.trace.push_back(canonical(line, noIds).dump());
  for (const Json& dump : dumps) {
    if (!dump.is_object()) continue;
    const std::string frame = std::to_string(dump.value("frame", -1)) + ":";
    if (dump.contains("object")) {  // a dump of one object
      // Wrapped in an array so the same walk applies; references to objects outside this one
      // become "#?".
      const Json ids = pathsById(Json::array({dump["object"]}));
      d.parts.emplace_back(frame + dump["object"].value("name", std::string("?")),
                           hashOf(canonical(dump["object"], ids)));
      continue;
    }
    static const Json noList = Json::array();
    // Returns a reference, so the fallback for a missing key must be a static that outlives the
    // call.
    const auto listIn = [](const Json& o, const char* key) -> const Json& {
      return o.is_object() && o.contains(key) ? o[key] : noList;
    };
    const Json ids = pathsById(listIn(dump, "objects"));
    for (const auto& [path, root] : namedChildren(listIn(dump, "objects"), "")) {
      // A root's hash covers its whole subtree, so a change deep inside shows up both for the root
      // and for the direct child that holds it.
      d.parts.emplace_back(frame + path, hashOf(canonical(*root, ids)));
      for (const auto& [childPath, child] : namedChildren(listIn(*root, "children"), path + "/"))
        d.parts.emplace_back(frame + childPath, hashOf(canonical(*child, ids)));
    }
    const Json& process = dump.contains("process") ? dump["process"] : noList;
    for (auto it = process.begin(); it != process.end(); ++it)
      d.parts.emplace_back(frame + "process/" + it.key(), hashOf(canonical(it.value(), ids)));
  }
  return d;
}

std::string ReplayDigest::text(const std::string& header) const {
  std::string out;
  // Each header line gets its own "# ", because the parser would reject a bare second line.
  for (std::string_view line : splitLines(header)) out.append("# ").append(line).append("\n");
  for (const std::string& t : trace) out.append("trace ").append(t).append("\n");
  for (const auto& [part, hash] : parts) out.append("dump ").append(part).append(" ").append(hash).append("\n");
  return out;
}

Result<ReplayDigest> ReplayDigest::parse(const std::string& text, const std::string& file) {
  ReplayDigest d;
  int number = 0;
  for (std::string_view line : splitLines(text)) {
    // Comments and blank lines are counted too, so an error points at the real line in the file.
    number++;
    if (line.empty() || line.front() == '#') continue;
    const auto where = [&] { return file + ":" + std::to_string(number) + ": "; };
    if (line.substr(0, 6) == "trace ") {
      d.trace.emplace_back(line.substr(6));
    } else if (line.substr(0, 5) == "dump ") {
      const std::string_view rest = line.substr(5);
      // Object names may contain spaces, so the split is at the last one: "60:Big Crate" stays
      // whole in front of its hash.
      const size_t space = rest.rfind(' ');
      if (space == std::string_view::npos || space == 0 || rest.size() - space - 1 != 16)
        return Error{where() + "expected 'dump FRAME:PATH HASH' (a 16-digit hash), got '" + std::string(line) + "'"};
      d.parts.emplace_back(std::string(rest.substr(0, space)), std::string(rest.substr(space + 1)));
    } else {
      return Error{where() + "expected a 'trace' or 'dump' line, got '" + std::string(line) + "'"};
    }
  }
  return d;
}

// This digest is the new run and want is the stored one. An empty result means they match.
std::vector<std::string> ReplayDigest::differencesFrom(const ReplayDigest& want) const {
  std::vector<std::string> out;
  const size_t lines = std::max(trace.size(), want.trace.size());
  for (size_t i = 0; i < lines; i++) {
    const std::string got = i < trace.size() ? trace[i] : "(none)";
    const std::string was = i < want.trace.size() ? want.trace[i] : "(none)";
    if (got != was) {
      out.push_back("trace line " + std::to_string(i + 1) + ": was " + was + ", now " + got);
      break;  // the lines after a first difference usually all move
    }
  }
  // Parts are matched by name, so a mere change in their order is no difference.
  std::map<std::string, std::string> now(parts.begin(), parts.end());
  std::set<std::string> known;
  for (const auto& [part, hash] : want.parts) {
    known.insert(part);
    const auto it = now.find(part);
    if (it == now.end())
      out.push_back("dump " + part + ": gone");
    else if (it->second != hash)
      out.push_back("dump " + part + ": changed");
  }
  for (const auto& [part, hash] : parts)
    if (!known.count(part)) out.push_back("dump " + part + ": new");
  return out;
}

// Asks for dumps at one third, two thirds and the end: 3000 frames give 1000, 2000 and 3000. The
// middle dumps help show when a run began to differ.
std::string digestInspectArgs(int frames) {
  return " --inspect " + std::to_string(frames / 3) + " --inspect " + std::to_string(frames * 2 / 3) + " --inspect " +
         std::to_string(frames);
}

void expectSameDigest(const std::string& replay, const ProgramRun& run, const std::string& runArgs) {
  const std::string file = std::filesystem::path(replay).replace_extension(".digest").string();
  const ReplayDigest now = ReplayDigest::of(run);
  // Comes before the rewrite branch, so a run without dumps cannot replace a stored digest.
  ASSERT_FALSE(now.parts.empty()) << replay << ": the run printed no --inspect dump\n" << run.output;
  const char* rewrite = std::getenv("ROBODIG_REWRITE_DIGESTS");
  if (rewrite && std::string(rewrite) == "1") {
    // Binary mode keeps line ends as "\n" on every platform.
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << now.text("The end state of " + std::filesystem::path(replay).filename().string() +
                    " run headless with: " + runArgs +
                    "\nits trace lines and a hash of each object (roots and their children) and process entry"
                    "\nof each --inspect dump, floats rounded to 0.001. Rewrite: scripts/rewrite-replay-digests");
    ASSERT_TRUE(out.good()) << "could not write " << file;
    // In rewrite mode nothing is compared; the new file simply becomes the expectation.
    return;
  }
  const Result<std::string> text = readTextFile(file);
  ASSERT_TRUE(text.ok()) << replay << " has no digest beside it (" << text.error()
                         << "); write it with scripts/rewrite-replay-digests";
  const Result<ReplayDigest> want = ReplayDigest::parse(text.value(), file);
  ASSERT_TRUE(want.ok()) << want.error();
  const std::vector<std::string> diff = now.differencesFrom(want.value());
  std::string shown;
  // Lists at most 20 differences; with 25, the message ends in "and 5 more".
  for (size_t i = 0; i < diff.size() && i < 20; i++) shown += "  " + diff[i] + "\n";
  if (diff.size() > 20) shown += "  ... and " + std::to_string(diff.size() - 20) + " more\n";
  EXPECT_TRUE(diff.empty()) << replay << ": the outcome differs from " << file << " in " << diff.size() << " part(s):\n"
                            << shown
                            << "If the change of behaviour is meant, run scripts/rewrite-replay-digests and say why "
                               "in the commit.";
}

}  // namespace eng::test
