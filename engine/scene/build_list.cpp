/*
 * Turns the build list document into entries that can be looked up by index or name. load()
 * fetches the text through AssetDatabase, parses it and hands the tree to fromJson(), which stops
 * at the first problem and names the file and the JSON pointer of the spot. A caller therefore
 * gets a complete list or an error, not a partial list.
 */
#include "engine/scene/build_list.h"

#include "engine/core/json_tree.h"
#include "engine/core/reflect.h"
#include "engine/scene/asset_database.h"
#include "engine/scene/scene_loader.h"

namespace eng {

Result<BuildList> BuildList::fromJson(const Json& doc, const std::string& file) {
  auto fail = [&](const std::string& ptr, const std::string& what) -> Result<BuildList> {
    return Error{file + ": " + ptr + ": " + what};
  };
  if (!doc.is_object()) return fail("/", "expected an object with \"scenes\"");
  // Unknown keys are errors, so a misspelt key is reported instead of being silently ignored.
  for (auto& [k, v] : doc.items())
    if (k != "scenes") return fail("/" + k, "unknown key \"" + k + "\" (expected \"scenes\")");
  auto it = doc.find("scenes");
  if (it == doc.end() || !it->is_array()) return fail("/scenes", "expected a list of scenes");
  BuildList list;
  for (size_t i = 0; i < it->size(); ++i) {
    const Json& e = (*it)[i];
    std::string p = "/scenes/" + std::to_string(i);
    if (!e.is_object()) return fail(p, "expected {\"index\", \"name\", \"file\"}");
    for (auto& [k, v] : e.items())
      if (k != "index" && k != "name" && k != "file") return fail(p + "/" + k, "unknown key \"" + k + "\"");
    BuildEntry b;
    auto idx = e.find("index");
    // 1.0 is refused as a float and -1 as negative. The sign test is skipped for unsigned values,
    // since one too large for int64_t could turn negative in the conversion.
    if (idx == e.end() || !idx->is_number_integer() || (!idx->is_number_unsigned() && idx->get<int64_t>() < 0))
      return fail(p + "/index", "expected a whole number of 0 or more");
    if (Status s = detail::readValue(*idx, b.index, p + "/index"); !s) return Error{file + ": " + s.error()};
    auto name = e.find("name");
    if (name == e.end() || !name->is_string() || name->get<std::string>().empty())
      return fail(p + "/name", "expected the scene's name");
    b.name = name->get<std::string>();
    auto f = e.find("file");
    if (f == e.end() || !f->is_string()) return fail(p + "/file", "expected the scene file's path");
    b.file = f->get<std::string>();
    // The entry is not in the list yet, so a match is an earlier one and the error points at the
    // second of the two.
    if (list.find(b.index)) return fail(p + "/index", "index " + std::to_string(b.index) + " is listed twice");
    if (list.find(b.name)) return fail(p + "/name", "name \"" + b.name + "\" is listed twice");
    list.entries_.push_back(std::move(b));
  }
  return list;
}

Result<BuildList> BuildList::load(const std::string& assetPath) {
  auto text = AssetDatabase::readText(assetPath);
  if (!text) return Error{text.error()};
  auto doc = parseJson(std::move(text.value()), assetPath);
  if (!doc) return Error{doc.error()};
  return fromJson(doc.value(), assetPath);
}

// The pointer leads into entries_, so it is valid only while this list lives and is unchanged.
const BuildEntry* BuildList::find(int index) const {
  for (auto& e : entries_)
    if (e.index == index) return &e;
  return nullptr;
}

const BuildEntry* BuildList::find(const std::string& name) const {
  for (auto& e : entries_)
    if (e.name == name) return &e;
  return nullptr;
}

}  // namespace eng
