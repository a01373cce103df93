/*
 * Finds patrol routes in scene and prefab files whose point list is empty or names something other
 * than a patrol point, and returns one line of text per problem. checkPatrolRoutes lists the files
 * and passes their text to checkPatrolRoutesIn, which goes over the object tree twice: gatherIds
 * records what each id carries, then checkObject looks the routes' references up in that map. The
 * first pass must finish before the second, since a route may name a point that comes later in the
 * file.
 */
#include "enemies/patrol_route_check.h"

#include <algorithm>
#include <filesystem>
#include <map>

#include "engine/core/json_tree.h"
#include "engine/scene/asset_database.h"

namespace game {

namespace {

struct FileObject {
  bool isPoint = false;     // carries a PatrolPoint
  bool isInstance = false;  // a prefab instance: its components live in the prefab
};

std::string nameOf(const eng::Json& o) {
  auto n = o.find("name");
  return n != o.end() && n->is_string() ? n->get<std::string>() : std::string("(unnamed)");
}

bool hasComponent(const eng::Json& o, const char* type) {
  auto cs = o.find("components");
  if (cs == o.end() || !cs->is_array()) return false;
  // The type is read only after contains has found it, so a malformed component counts as no
  // match.
  return std::any_of(cs->begin(), cs->end(), [&](const eng::Json& c) {
    return c.is_object() && c.contains("type") && c["type"].is_string() && c["type"] == type;
  });
}

void gatherIds(const eng::Json& o, std::map<std::string, FileObject>& ids) {
  if (!o.is_object()) return;
  // An id that is not a string is stored as its JSON text, so the number 12 matches the reference
  // #12.
  if (auto id = o.find("id"); id != o.end())
    ids[id->is_string() ? id->get<std::string>() : id->dump()] = {hasComponent(o, "PatrolPoint"), o.contains("prefab")};
  if (auto ch = o.find("children"); ch != o.end() && ch->is_array())
    for (const eng::Json& c : *ch) gatherIds(c, ids);
}

// ptr is the path of o in the document, such as /objects/2/children/0, and goes into each message
// so that the entry can be found.
void checkObject(const eng::Json& o, const std::string& ptr, const std::map<std::string, FileObject>& ids,
                 const std::string& file, std::vector<std::string>& out) {
  if (!o.is_object()) return;
  if (auto cs = o.find("components"); cs != o.end() && cs->is_array()) {
    for (size_t k = 0; k < cs->size(); ++k) {
      const eng::Json& c = (*cs)[k];
      if (!c.is_object() || !c.contains("type") || c["type"] != "PatrolRoute") continue;
      const std::string at = ptr + "/components/" + std::to_string(k);
      const std::string route = "patrol route '" + nameOf(o) + "'";
      auto points = c.find("patrolPoints");
      if (points == c.end() || !points->is_array() || points->empty()) {
        out.push_back(file + ": " + at + ": " + route + " has no points");
        continue;
      }
      for (size_t j = 0; j < points->size(); ++j) {
        const eng::Json& p = (*points)[j];
        std::string ref = p.is_string() ? p.get<std::string>() : p.dump();
        // #12 and #12/PatrolPoint both give 12; #12/Other, or a reference without #, ends as an
        // empty id and is reported.
        std::string id = ref.rfind('#', 0) == 0 ? ref.substr(1) : std::string();
        if (auto slash = id.find('/'); slash != std::string::npos) {
          if (id.substr(slash + 1) != "PatrolPoint")
            id.clear();
          else
            id.resize(slash);
        }
        auto it = ids.find(id);
        // A prefab instance is accepted on its id alone: whether it carries a PatrolPoint cannot
        // be told from this file.
        if (id.empty() || it == ids.end() || (!it->second.isPoint && !it->second.isInstance))
          out.push_back(file + ": " + at + "/patrolPoints/" + std::to_string(j) + ": point " + std::to_string(j) +
                        " of " + route + " (" + ref + ") names no patrol point of this file");
      }
    }
  }
  if (auto ch = o.find("children"); ch != o.end() && ch->is_array())
    for (size_t i = 0; i < ch->size(); ++i)
      checkObject((*ch)[i], ptr + "/children/" + std::to_string(i), ids, file, out);
}

}  // namespace

std::vector<std::string> checkPatrolRoutesIn(const std::string& text, const std::string& file) {
  std::vector<std::string> out;
  auto doc = eng::parseJson(text, file);
  if (!doc) return out;  // the loader reports a file it cannot read
  const eng::Json& root = doc.value();
  std::map<std::string, FileObject> ids;
  if (auto objs = root.find("objects"); objs != root.end() && objs->is_array()) {
    for (const eng::Json& o : *objs) gatherIds(o, ids);
    for (size_t i = 0; i < objs->size(); ++i) checkObject((*objs)[i], "/objects/" + std::to_string(i), ids, file, out);
  } else {
    // Without an objects array the root itself is taken as the one top object, with an empty path.
    gatherIds(root, ids);
    checkObject(root, "", ids, file, out);
  }
  return out;
}

std::vector<std::string> checkPatrolRoutes() {
  namespace fs = std::filesystem;
  std::vector<std::string> files;
  const fs::path root(eng::AssetDatabase::root());
  std::error_code ec;
  // A folder that cannot be opened sets ec, which ends its loop without a report; the next folder
  // is still tried.
  for (const char* folder : {"scenes", "prefabs"})
    for (auto it = fs::recursive_directory_iterator(root / folder, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec))
      if (it->is_regular_file() && it->path().extension() == ".json")
        files.push_back(fs::relative(it->path(), root).generic_string());
  // Directory order is unspecified; sorting keeps the report in the same order from run to run.
  std::sort(files.begin(), files.end());
  std::vector<std::string> out;
  for (const std::string& f : files) {
    auto text = eng::AssetDatabase::readText(f);
    if (!text) continue;
    // Only files that mention a route are parsed a second time.
    if (text.value().find("\"PatrolRoute\"") == std::string::npos) continue;
    for (std::string& e : checkPatrolRoutesIn(text.value(), f)) out.push_back(std::move(e));
  }
  return out;
}

}  // namespace game
