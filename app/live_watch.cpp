/*
 * Ties a file watcher on the assets folder to a live reloader for one world; afterStep polls for
 * changed paths, passes them on and turns the result into a short message.
 */
#include "app/live_watch.h"

#include "engine/scene/asset_database.h"
#include "game/live_state.h"

namespace eng::app {

Result<std::unique_ptr<LiveWatch>> LiveWatch::open(World& world) {
  auto w = FileWatcher::open(AssetDatabase::root());
  if (!w) return Error{w.error()};
  return std::unique_ptr<LiveWatch>(new LiveWatch(std::move(w.value()), world));
}

LiveWatch::LiveWatch(std::unique_ptr<FileWatcher> watcher, World& world)
    : watcher_(std::move(watcher)), reload_(world, {game::keepLiveState, game::restoreLiveState}) {}

std::string LiveWatch::afterStep() {
  reload_.afterStep();
  const std::vector<std::string> changed = watcher_->poll();
  // Without this return, an error still held by reload_ could be reported again every frame.
  if (changed.empty()) return {};
  // Comparing the counter before and after keeps the message empty when nothing was applied.
  const int before = reload_.applied();
  reload_.changed(changed);
  if (!reload_.lastError().empty()) return "Not applied: " + reload_.lastError();
  if (reload_.applied() != before) return "Reloaded " + changed.front() + (changed.size() > 1 ? " and more" : "");
  return {};
}

}  // namespace eng::app
