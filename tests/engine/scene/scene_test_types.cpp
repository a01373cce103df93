/*
 * Gives the scene tests their reflected components, an asset loader and a temporary asset root.
 * The describe functions tie field names to members, and the registrations let scene files create
 * the components by type name. Probe's callbacks append to the vector its static pointer names and
 * log nothing while it is null.
 */
#include "tests/engine/scene/scene_test_types.h"

#include <cstdlib>
#include <fstream>

#include "engine/core/game_object.h"
#include "engine/scene/asset_database.h"

namespace scenetest {
using namespace eng;

int Tune::loads = 0;
std::vector<std::string>* Probe::events = nullptr;

void Stats::describe(Describe<Stats>& d) { d.field("level", &Stats::level).field("weight", &Stats::weight); }

void Probe::describe(Describe<Probe>& d) {
  d.field("speed", &Probe::speed)
      .field("count", &Probe::count)
      .field("flag", &Probe::flag)
      .field("label", &Probe::label)
      .field("offset", &Probe::offset)
      .field("turn", &Probe::turn)
      .field("tint", &Probe::tint)
      .field("mood", &Probe::mood)
      .field("stats", &Probe::stats)
      .field("numbers", &Probe::numbers)
      .field("target", &Probe::target)
      .field("anchor", &Probe::anchor)
      .field("buddy", &Probe::buddy)
      .field("group", &Probe::group)
      .field("tune", &Probe::tune);
}

void Probe::awake() {
  speedAtAwake = speed;
  // -2 tells a null link at awake apart from the field's default of -1, which means awake has not
  // run.
  buddyValueAtAwake = buddy ? buddy->value : -2;
  if (events) events->push_back("awake " + gameObject().name);
}
void Probe::onEnable() {
  if (events) events->push_back("enable " + gameObject().name);
}
void Probe::onDisable() {
  if (events) events->push_back("disable " + gameObject().name);
}
void Probe::onDestroy() {
  if (events) events->push_back("destroy " + gameObject().name);
}

void Buddy::describe(Describe<Buddy>& d) { d.field("value", &Buddy::value); }

void Shape::describe(Describe<Shape>& d) { d.field("type", &Shape::type); }

ENG_REGISTER(Probe);
ENG_REGISTER(Shape);
ENG_REGISTER(Buddy);

namespace {
// Initialising this constant runs the lambda during static initialisation, so no test has to
// register the enum names or the Tune loader.
const bool registered = [] {
  describeEnum<Mood>({{Mood::Calm, "Calm"}, {Mood::Angry, "Angry"}});
  AssetLoaders::set(typeid(Tune), [](const std::string& path) -> Result<std::shared_ptr<void>> {
    auto text = AssetDatabase::readText(path);
    if (!text) return Error{text.error()};
    // Counted after the read succeeds, so a missing file does not raise it.
    ++Tune::loads;
    auto t = std::make_shared<Tune>();
    t->text = text.value();
    return std::shared_ptr<void>(t);
  });
  return true;
}();
}  // namespace

Assets::Assets() {
  AssetDatabase::setRoot(dir.string());
  Probe::events = nullptr;
  Tune::loads = 0;
}

Assets::~Assets() {
  // A derived fixture's event vector is already destroyed here, so the pointer must be null before
  // clearing the world can set off Probe callbacks.
  Probe::events = nullptr;
  world.clear();
  AssetDatabase::setRoot(ROBODIG_SOURCE_ASSETS);
}

void Assets::write(const std::string& assetPath, const std::string& text) {
  auto p = dir / assetPath;
  std::filesystem::create_directories(p.parent_path());
  // The unnamed stream closes at the end of the statement, so the text is on disk when write
  // returns.
  std::ofstream(p, std::ios::binary) << text;
}

void Assets::remove(const std::string& assetPath) { std::filesystem::remove(dir / assetPath); }

}  // namespace scenetest
