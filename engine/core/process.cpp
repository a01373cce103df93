#include "engine/core/process.h"

#include <utility>
#include <vector>

#include "engine/core/reflect_json.h"

namespace eng {
namespace {
// The helper's own lists are process objects of the same kind: made on first use (types list
// themselves before main) and never destroyed.
struct Lists {
  std::vector<std::function<void()>> resets;
  std::vector<std::pair<const char*, void (*)(Json&)>> inspected;
};
Lists& lists() {
  static Lists* l = new Lists();
  return *l;
}
}  // namespace

namespace detail {
void addProcessReset(std::function<void()> fn) { lists().resets.push_back(std::move(fn)); }
void addInspected(const char* name, void (*dump)(Json&)) { lists().inspected.emplace_back(name, dump); }
}  // namespace detail

void resetProcess() {
  // A copy: an object first made during a reset joins from the next reset on.
  auto copy = lists().resets;
  for (auto& fn : copy) fn();
}

Json processObjectsJson() {
  Json out = Json::object();
  // A copy: a dump may make another process object, which may list itself.
  auto copy = lists().inspected;
  for (auto& [name, dump] : copy) dump(out[name]);
  return out;
}

}  // namespace eng
